// Keys of the codes on a report's graphs and tables.

#include "tilma/reports/code_keys.h"

#include "tilma/advice/report_codes.h"
#include "tilma/outview/annotations.h"
#include "tilma/outview/table_painter.h"

#include <string>
#include <vector>

namespace tilma::reports {

namespace {

using advice::Code;
using advice::CodeGroup;

// Table cell flags: bold, never clipped (a key's texts run on over the columns to their right).
constexpr int kBold = 0x10;
constexpr int kNoClip = 0x400;
constexpr int kKeyHeadingFlags = kBold | kNoClip;
// Texts over a graph: aligned by their top left corner, in black.
constexpr int kAlignTopLeft = 0;
constexpr std::uint32_t kKeyColour = 0x02000000;
// A table's row count and a graph's annotation bytes are 16-bit fields of the report file.
constexpr int kLargestRowCount = 0xFFFF;
constexpr std::size_t kLargestAnnotationBlock = 0xFFFF;

std::string shown(std::string_view code) {
    return code == " " ? "blank" : std::string(code);
}

// A text at the left end of the axis, a blank in from the axis line.
void addText(std::vector<std::uint8_t>& block, double y, int lineOffset, const std::string& text,
             std::uint32_t colour = kKeyColour) {
    outview::Annotation a;
    a.type = outview::kAnnotationText;
    a.x1 = outview::kAtAxisMinimum;
    a.y1 = y;
    a.alignment = kAlignTopLeft;
    a.textColour = colour;
    a.lineOffset = lineOffset;
    a.text = " " + text;
    outview::appendAnnotation(block, a);
}

// Each row named below its line (its codes stand on the line), and the codes in words in lines from
// the top of the axis down; sets named in their colours as the models' legends are, from the axes'
// origin, for the viewer to place where the data are not.
bool addGraphKey(outview::COutput& graph, const advice::OutputCodes& codes) {
    std::vector<std::uint8_t> key;
    for (std::size_t set = 0; set < codes.sets.size() && set < graph.columns.size(); ++set)
        addText(key, outview::kAtAxisMinimum, static_cast<int>(set), std::string(codes.sets[set]),
                graph.columns[set].colour);
    for (const CodeGroup& group : codes.groups)
        addText(key, group.row, 0, std::string(group.place));
    std::vector<std::string> lines;
    for (const Code& code : advice::distinctCodes(codes)) {
        const std::string entry = shown(code.code) + " " + std::string(code.meaning);
        if (lines.empty())
            lines.emplace_back("Codes:");
        if (lines.back().size() + 3 + entry.size() > kKeyLineLength)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : "   ") + entry;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        addText(key, outview::kAtAxisMaximum, static_cast<int>(i), lines[i]);
    if (graph.annotations.size() + key.size() > kLargestAnnotationBlock)
        return false;
    graph.annotations.insert(graph.annotations.end(), key.begin(), key.end());
    return true;
}

// Rows of the key, each as many cells as the table has columns.
bool addTableKey(outview::COutput& table, const advice::OutputCodes& codes) {
    const int columns = table.columnCount;
    if (columns < 2 || !outview::tableIsWhole(table))
        return false;
    std::vector<std::string> texts;
    std::vector<int> flags;
    const auto row = [&](std::vector<std::pair<std::string, int>> cells) {
        cells.resize(static_cast<std::size_t>(columns));
        for (auto& [text, flag] : cells) {
            texts.push_back(std::move(text));
            flags.push_back(flag);
        }
    };
    row({{"Key to the codes", kKeyHeadingFlags}});
    for (const CodeGroup& group : codes.groups) {
        if (group.levels) {
            row({{std::string(group.place) + ": " + advice::codeList(group), kNoClip}});
            continue;
        }
        row({{std::string(group.place) + ":", kKeyHeadingFlags}});
        for (const Code& code : group.codes)
            row({{shown(code.code), kBold}, {std::string(code.meaning), kNoClip}});
    }
    row({});
    const int keyRows = static_cast<int>(texts.size()) / columns;
    if (table.rowCount + keyRows > kLargestRowCount)
        return false;
    table.cellTexts.insert(table.cellTexts.begin(), texts.begin(), texts.end());
    table.cellFlags.insert(table.cellFlags.begin(), flags.begin(), flags.end());
    table.rowCount += keyRows;
    return true;
}

} // namespace

void addCodeKey(outview::COutput& output, std::string_view model, std::vector<std::string>& notes) {
    const advice::OutputCodes* codes = advice::codesOf(model, output.title);
    if (!codes)
        return;
    const bool added =
        output.isTable() ? addTableKey(output, *codes) : output.isGraph() && addGraphKey(output, *codes);
    if (!added)
        notes.push_back(output.title + ": no room for the key of its codes");
}

} // namespace tilma::reports
