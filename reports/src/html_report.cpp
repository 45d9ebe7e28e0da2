// HTML pages of reports: inline SVG for graphs, HTML tables for tables.

#include "tilma/reports/html_report.h"

#include "tilma/outview/page_export.h"
#include "tilma/outview/table_painter.h"

#include "tilma/host/report_files.h"
#include "tilma/platform/cp1252.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <cctype>
#include <set>

namespace tilma::reports {

namespace {

using outview::COutput;

// Sizes of a table in the page, in CSS pixels: one unit of the stored column positions, a row.
constexpr int kColumnUnitPixels = 10;

// Cells keep white-space pre and overflow visible, so texts run on over their neighbours; only
// td.clip hides the overflow. Borders are declared but set to none, and each edge class turns its
// own side solid. Fixed-font cells are bold unless italic, which drops them to normal weight.
constexpr const char* kStyle =
    R"(body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; margin: 16px; color: #000; }
h1 { font-size: 20px; }
nav a { margin-right: 8px; }
section.page { margin: 24px 0; }
h2 { font-size: 16px; border-bottom: 1px solid #888; }
.graphs { width: 960px; max-width: 100%; }
.graphs svg { display: block; width: 100%; height: auto; }
table.output { border-collapse: collapse; table-layout: fixed; margin: 12px 0; font-size: 13px; }
table.output caption { text-align: left; font-size: 20px; padding: 4px 0 8px 4px; }
table.output td { height: 18px; padding: 0 4px; white-space: pre; overflow: visible; border: 2px none #000; }
table.output td.l { border-left-style: solid; } table.output td.r { border-right-style: solid; }
table.output td.t { border-top-style: solid; } table.output td.b { border-bottom-style: solid; }
table.output td.bold { font-weight: 700; } table.output td.italic { font-style: italic; }
table.output td.heavy { font-weight: 900; font-style: italic; }
table.output td.right { text-align: right; } table.output td.centre { text-align: center; }
table.output td.fixed { font-family: "DejaVu Sans Mono", "Courier New", monospace; font-weight: 700; }
table.output td.fixed.italic { font-weight: 400; } table.output td.fixed.heavy { font-weight: 900; }
table.output td.opaque { background: #d0d0d0; }
table.output td.clip { overflow: hidden; }
p.links a { margin-right: 12px; }
table.index { border-collapse: collapse; }
table.index th, table.index td { border: 1px solid #888; padding: 2px 8px; text-align: left; }
)";

// The title is escaped here, once for the tab and once as the heading. The body goes in as it
// stands, so callers hand over HTML that is already escaped.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           htmlText(title) + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n<h1>" +
           htmlText(title) + "</h1>\n" + body + "</body>\n</html>\n";
}

// The classes of a cell's flags.
std::string cellClasses(int flags) {
    // Turns flags into the class names kStyle knows: a left edge with bold gives "l bold". Only
    // one font class is taken from the masked font bits, and centring wins over right alignment.
    std::string classes;
    const auto add = [&](const char* name) {
        if (!classes.empty())
            classes += ' ';
        classes += name;
    };
    using namespace outview;
    if (flags & kCellLeftEdge)
        add("l");
    if (flags & kCellRightEdge)
        add("r");
    if (flags & kCellTopEdge)
        add("t");
    if (flags & kCellBottomEdge)
        add("b");
    switch (flags & kCellFontMask) {
    case kCellBold:
        add("bold");
        break;
    case kCellItalic:
        add("italic");
        break;
    case kCellHeavyItalic:
        add("heavy");
        break;
    default:
        break;
    }
    if (flags & kCellCentred)
        add("centre");
    else if (flags & kCellAlignRight)
        add("right");
    if (flags & kCellFixedFont)
        add("fixed");
    if (flags & kCellOpaque)
        add("opaque");
    // Clipping is set only for cells that have a side edge and lack the no-clip flag; all other
    // cells let their text overflow.
    if ((flags & (kCellLeftEdge | kCellRightEdge)) != 0 && (flags & kCellNoClip) == 0)
        add("clip");
    return classes;
}

// Column positions are running right edges in units of 10 pixels. Positions 12 and 30 give columns
// of 120px and 180px and a table 300px wide; without positions the table is 0px wide.
std::string tableHtml(const COutput& table) {
    // A fixed layout keeps the stored widths; it needs the table's own width.
    const std::int64_t width =
        table.columnPositions.empty() ? 0 : table.columnPositions.back() * kColumnUnitPixels;
    std::string html = "<table class=\"output\" style=\"width:" + std::to_string(width) + "px\">\n<caption>" +
                       htmlText(table.title) + "</caption>\n<colgroup>";
    std::int64_t left = 0;
    for (const std::int64_t right : table.columnPositions) {
        // A position lower than the one before it gives a zero width, not a negative one.
        html += "<col style=\"width:" +
                std::to_string(std::max<std::int64_t>(right - left, 0) * kColumnUnitPixels) + "px\">";
        left = right;
    }
    html += "</colgroup>\n";
    // Each cell is looked up by row and column, from rowCount and columnCount.
    for (int row = 0; row < table.rowCount; ++row) {
        html += "<tr>";
        for (int column = 0; column < table.columnCount; ++column) {
            const std::string classes = cellClasses(table.cellFlag(row, column));
            html += classes.empty() ? "<td>" : "<td class=\"" + classes + "\">";
            html += htmlText(table.cellText(row, column)) + "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// The scheme of a link target as a browser reads it (blanks and control characters before it are
// skipped, tabs and line ends inside it dropped), in lower case; empty for a relative target.
std::string linkScheme(std::string_view target) {
    // For example, " JavaScript:x" gives "javascript", "ja<tab>vascript:x" gives "javascript" too,
    // and "pages/a:b" gives an empty scheme because a '/' comes before the ':'.
    std::string scheme;
    std::size_t at = 0;
    // Every byte up to and including the blank counts as leading, so control characters are
    // skipped as well.
    while (at < target.size() && static_cast<unsigned char>(target[at]) <= ' ')
        ++at;
    for (; at < target.size(); ++at) {
        const char c = target[at];
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c == ':')
            return scheme;
        if (c == '/' || c == '?' || c == '#')
            return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // A target with no ':' at all has no scheme and counts as relative.
    return {};
}

} // namespace

bool isSafeLinkTarget(std::string_view target) {
    const std::string scheme = linkScheme(target);
    // The scheme is compared in lower case, so "HTTP:" passes as well.
    return scheme.empty() || scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string linksHtml(const std::string& links) {
    // The items alternate label and target. The loop stops before an odd last label that has no
    // target, and a pair with an empty target is dropped entirely.
    const auto views = platform::splitTabList(links);
    const std::vector<std::string> items(views.begin(), views.end());
    std::string html;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const std::string& target = items[i + 1];
        if (target.empty())
            continue;
        if (isSafeLinkTarget(target))
            html += "<a href=\"" + htmlText(target) + "\">" + htmlText(items[i]) + "</a>";
        else
            html += "<span>" + htmlText(items[i]) + " (" + htmlText(target) + ")</span>";
    }
    // Empty when no pair was kept, so no empty paragraph appears in the page.
    return html.empty() ? html : "<p class=\"links\">" + html + "</p>\n";
}

namespace {

// The graphs of a page as one SVG element: the page drawn as a picture with its tables left out.
std::string graphsSvg(const outview::CViewerDoc& graphs, int page) {
    // The picture has the fixed page size, which kStyle then scales to the page width.
    outview::PageExportOptions options;
    options.width = kHtmlPageWidth;
    options.height = kHtmlPageHeight;
    const QByteArray svg = outview::renderPageSvg(graphs, page, options);
    // Anything before the svg element, such as an XML declaration, is dropped so that the element
    // can stand inside the HTML; with no element found the page gets no picture.
    const qsizetype start = svg.indexOf("<svg");
    return start < 0 ? std::string() : "<div class=\"graphs\">\n" + svg.mid(start).toStdString() + "</div>\n";
}

} // namespace

std::string htmlText(const std::string& text) {
    std::string html;
    // The text is converted first and escaped after. The bytes of a multi-byte UTF-8 character
    // never equal these four ASCII characters, so they pass through unchanged.
    for (const char c : platform::cp1252ToUtf8(text)) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        default:
            html += c;
        }
    }
    return html;
}

std::string htmlReport(const outview::CViewerDoc& document) {
    // The graphs alone, so that a page's picture is not covered by its tables.
    outview::CViewerDoc graphs;
    // Records which pages hold a graph, so that a page of tables alone gets no empty picture.
    std::set<int> graphPages;
    for (const COutput& output : document.outputs())
        if (output.isGraph() && !output.bad) {
            graphs.addOutput(output);
            graphPages.insert(output.page);
        }

    // Outputs count pages from 0, while the ids and the navigation count them from 1: output page
    // 0 is section "page1".
    const int pages = document.pageCount();
    std::string body = "<nav>Pages:";
    for (int p = 1; p <= pages; ++p)
        body += " <a href=\"#page" + std::to_string(p) + "\">" + std::to_string(p) + "</a>";
    body += "</nav>\n";
    for (int p = 0; p < pages; ++p) {
        body += "<section class=\"page\" id=\"page" + std::to_string(p + 1) + "\">\n<h2>Page " +
                std::to_string(p + 1) + "</h2>\n";
        if (graphPages.count(p))
            body += graphsSvg(graphs, p);
        // Tables and links follow the picture in document order; links are added for graphs as
        // well as tables, and damaged outputs are skipped.
        for (const COutput& output : document.outputs()) {
            if (output.page != p || output.bad)
                continue;
            if (output.isTable())
                body += tableHtml(output);
            body += linksHtml(output.links);
        }
        body += "</section>\n";
    }
    return page(document.title(), body);
}

std::string htmlReportIndex(const std::vector<ListedReport>& reports, const std::string& reportsFolder) {
    std::string body = "<table class=\"index\">\n<tr><th>Farm</th><th>Field</th><th>Model</th><th>Class</th>"
                       "<th>Report</th></tr>\n";
    for (const ListedReport& report : reports) {
        // The links are relative to the index page in reportsFolder, and each one appears only
        // when its file exists there, found without regard to case.
        const std::string number = host::reportNumberText(report.number);
        std::string links;
        if (platform::pathExistsNoCase(platform::joinPath(reportsFolder, number + "/INDEX.HTM")))
            links += "<a href=\"" + number + "/INDEX.HTM\">" + number + "</a> ";
        if (platform::pathExistsNoCase(platform::joinPath(reportsFolder, number + ".MPR")))
            links += "<a href=\"" + number + ".MPR\">" + number + ".MPR</a>";
        body += "<tr><td>" + htmlText(report.farm) + "</td><td>" + htmlText(report.field) + "</td><td>" +
                htmlText(report.model) + "</td><td>" + htmlText(report.crop) + "</td><td>" +
                (links.empty() ? number + " (not compiled)" : links) + "</td></tr>\n";
    }
    return page("All Reports", body + "</table>\n");
}

} // namespace tilma::reports
