// Sizes, scroll ranges, sheets, drawing and clipboard text of table outputs.

#include "tilma/outview/table_painter.h"

#include "graph_canvas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <map>

namespace tilma::outview {

namespace {

// Room kept beyond the right edge of the widest table when it is scrolled to its end.
constexpr std::int64_t kScrollOverhang = 30;
// Texts keep this distance from the cell edge they are aligned to.
constexpr double kTextInset = 4;
constexpr double kEdgePen = 2;
// Fonts are not fitted beyond this size.
constexpr int kLargestFittedPixels = 4096;

int clampToInt(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, 0, INT_MAX / 2));
}

// Total width of a table in its own units.
std::int64_t tableWidth(const COutput& out, const TableMetrics& m) {
    const std::int64_t last = out.columnPositions.empty() ? 0 : out.columnPositions.back();
    return std::max<std::int64_t>(last, 0) * m.columnUnit;
}

// A font's line on a device: ascent and descent, the height a text needs so that no glyph is cut.
double lineHeightOf(const QFont& font, const QPaintDevice* device) {
    return device ? QFontMetricsF(font, device).height() : QFontMetricsF(font).height();
}

// The font at the largest pixel size whose line fits `lineHeight` device units. The table's font
// heights name the whole line (as a positive font height does on the platform the reports come from);
// a face's line is taller than its size by a ratio of its own, so the size is found by measuring.
QFont fittedToLine(QFont font, double lineHeight, const QPaintDevice* device) {
    const auto lineAt = [&](int pixels) {
        font.setPixelSize(pixels);
        return lineHeightOf(font, device);
    };
    // A line grows with the size in proportion: start where the face's own ratio points, then step
    // to the largest size that fits.
    int size = std::clamp(font.pixelSize(), 1, kLargestFittedPixels);
    if (const double line = lineAt(size); line > 0) {
        const double guess = size * lineHeight / line;
        size = guess >= 1 ? int(std::min(guess, double(kLargestFittedPixels))) : 1;
    }
    while (size > 1 && lineAt(size) > lineHeight)
        --size;
    while (size < kLargestFittedPixels && lineAt(size + 1) <= lineHeight)
        ++size;
    font.setPixelSize(size);
    return font;
}

// How far column headings reach: a section's title lies at most this many rows above its last row of
// headings, and a row this close before a heading row belongs to that heading's section.
constexpr int kHeadingReach = 4;

bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

bool isEmptyRow(const COutput& out, int row) {
    for (int column = 0; column < out.columnCount; ++column)
        if (!isBlank(out.cellText(row, column)))
            return false;
    return true;
}

// A row of column headings: every cell with a text centred, one at least closed by its bottom edge.
bool isHeadingRow(const COutput& out, int row) {
    bool bottom = false, text = false;
    for (int column = 0; column < out.columnCount; ++column) {
        const int flags = out.cellFlag(row, column);
        if (isBlank(out.cellText(row, column)))
            continue;
        if (!(flags & kCellCentred))
            return false;
        text = true;
        bottom = bottom || (flags & kCellBottomEdge);
    }
    return text && bottom;
}

struct CellPlace {
    const COutput& out;
    const ViewerLook& look;
    const TableMetrics& m;
    QPointF origin; // device position of the table's top-left corner
    double scale;   // device units per table unit
    // The cell fonts of the drawing by their flags' font bits, made on first use.
    std::map<int, QFont>& fonts;
};

void drawCell(QPainter& painter, const CellPlace& at, int row, int column, int shownRow, int offset) {
    const COutput& out = at.out;
    const int flags = out.cellFlag(row, column);
    const double s = at.scale;
    const double left =
        double(column == 0 ? 0 : out.columnPositions[std::size_t(column) - 1]) * at.m.columnUnit - offset;
    const double right = double(out.columnPositions[std::size_t(column)]) * at.m.columnUnit - offset;
    const double top = at.m.headingBand + double(shownRow) * at.m.rowHeight;
    const QRectF cell(at.origin.x() + left * s, at.origin.y() + top * s, (right - left) * s,
                      at.m.rowHeight * s);

    if (flags & kCellOpaque)
        painter.fillRect(cell, QColor(QRgb(kOpaqueCellGrey)));
    const std::string& text = out.cellText(row, column);
    if (!text.empty()) {
        painter.save();
        if ((flags & (kCellLeftEdge | kCellRightEdge)) && !(flags & kCellNoClip))
            painter.setClipRect(cell, Qt::IntersectClip);
        const int fontBits = flags & (kCellFontMask | kCellFixedFont);
        auto font = at.fonts.find(fontBits);
        if (font == at.fonts.end())
            font =
                at.fonts.emplace(fontBits, tableCellFont(flags, at.look, at.m.cellFont * s, painter.device()))
                    .first;
        painter.setFont(font->second);
        painter.setPen(Qt::black);
        const QString shown = detail::fromSuiteText(text);
        const QFontMetricsF metrics(font->second, painter.device());
        const double width = metrics.horizontalAdvance(shown);
        double x = cell.left() + kTextInset * s;
        if (flags & kCellCentred)
            x = cell.center().x() - width / 2;
        else if (flags & kCellAlignRight)
            x = cell.right() - kTextInset * s - width;
        // The text's line centred in the row.
        const double textTop = cell.top() + (cell.height() - metrics.height()) / 2;
        painter.drawText(QPointF(x, textTop + metrics.ascent()), shown);
        painter.restore();
    }
    if (flags & (kCellLeftEdge | kCellRightEdge | kCellTopEdge | kCellBottomEdge)) {
        painter.setPen(QPen(Qt::black, kEdgePen * s, Qt::SolidLine, Qt::SquareCap));
        if (flags & kCellLeftEdge)
            painter.drawLine(cell.topLeft(), cell.bottomLeft());
        if (flags & kCellRightEdge)
            painter.drawLine(cell.topRight(), cell.bottomRight());
        if (flags & kCellTopEdge)
            painter.drawLine(cell.topLeft(), cell.topRight());
        if (flags & kCellBottomEdge)
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    }
}

} // namespace

QFont tableCellFont(int flags, const ViewerLook& look, double height, const QPaintDevice* device) {
    if (!(flags & (kCellBold | kCellItalic | kCellFixedFont)))
        return fittedToLine(detail::fontOfCellHeight(look.graphicsFace, height), height, device);
    QFont font =
        detail::fontOfCellHeight((flags & kCellFixedFont) ? look.fixedFace : look.graphicsFace, height);
    switch (flags & kCellFontMask) {
    case kCellBold:
        font.setWeight(QFont::Bold);
        break;
    case kCellItalic:
        font.setItalic(true);
        break;
    case kCellHeavyItalic:
        font.setWeight(QFont::Black);
        font.setItalic(true);
        break;
    default: // the fixed face alone is bold
        font.setWeight(QFont::Bold);
        break;
    }
    return fittedToLine(font, height, device);
}

TableMetrics screenTableMetrics(int tableFontSizeIndex) {
    const int s = tableFontSizeIndex == kFontSmall ? 12 : tableFontSizeIndex == kFontLarge ? 20 : 16;
    return {s, 2 * s / 3, 2 * s + 4, 2 * s, s};
}

TableMetrics printTableMetrics() {
    return {16, 10, 36, 30, 12};
}

std::vector<RowSpan> columnHeadings(const COutput& out) {
    const int rows = std::max(out.rowCount, 0);
    std::vector<RowSpan> headings(std::size_t(rows), RowSpan{});
    if (!tableIsWhole(out))
        return headings;
    std::vector<char> heading(static_cast<std::size_t>(rows)), empty(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        heading[std::size_t(r)] = isHeadingRow(out, r);
        empty[std::size_t(r)] = isEmptyRow(out, r);
    }
    // The first heading row at or after each row.
    std::vector<int> nextHeading(std::size_t(rows) + 1, INT_MAX);
    for (int r = rows - 1; r >= 0; --r)
        nextHeading[std::size_t(r)] = heading[std::size_t(r)] ? r : nextHeading[std::size_t(r) + 1];
    RowSpan current; // the headings of the section so far; an empty row ends the section
    for (int r = 0; r < rows; ++r) {
        const std::size_t i = std::size_t(r);
        if (empty[i]) {
            current = {};
            continue;
        }
        // A row in a heading, or on the title just before one, needs none repeated.
        if (nextHeading[i] - r >= kHeadingReach)
            headings[i] = current;
        if (heading[i]) {
            int first = r;
            for (int t = r - 1; t >= std::max(r - kHeadingReach, 0) && !empty[std::size_t(t)]; --t)
                if (out.cellFlag(t, 0) & kCellNoClip) {
                    first = t;
                    break;
                }
            current = {first, r - first + 1};
        }
    }
    return headings;
}

RowSpan columnHeadingsFor(const COutput& out, int row) {
    if (row < 0 || row >= out.rowCount)
        return {};
    return columnHeadings(out)[std::size_t(row)];
}

std::vector<TablePart> tableParts(const COutput& out, int lines) {
    std::vector<TablePart> parts;
    const int rows = std::max(out.rowCount, 0);
    const std::vector<RowSpan> headingsOf =
        lines > 0 && rows > 0 ? columnHeadings(out) : std::vector<RowSpan>{};
    for (int next = 0; next < rows && lines > 0;) {
        RowSpan headings = next > 0 ? headingsOf[std::size_t(next)] : RowSpan{};
        if (headings.count >= lines)
            headings = {};
        const int body = std::min(lines - headings.count, rows - next);
        parts.push_back({headings, next, body});
        next += body;
    }
    return parts;
}

int sheetsOfParts(const std::vector<TablePart>& parts, int lines) {
    const bool lastFull = !parts.empty() && parts.back().headings.count + parts.back().rows == lines;
    return int(parts.size()) + (parts.empty() || lastFull ? 1 : 0);
}

TablePart partOrEnd(const std::vector<TablePart>& parts, int number, int rowCount) {
    if (number >= 1 && number <= int(parts.size()))
        return parts[std::size_t(number - 1)];
    return {{}, std::max(rowCount, 0), 0};
}

int tableSheets(const COutput& output, bool landscape) {
    if (!output.isTable())
        return 1;
    const int lines = landscape ? kRowsPerLandscapeSheet : kRowsPerPortraitSheet;
    return sheetsOfParts(tableParts(output, lines), lines);
}

TablePart tableSheet(const COutput& output, bool landscape, int sheet) {
    return partOrEnd(tableParts(output, landscape ? kRowsPerLandscapeSheet : kRowsPerPortraitSheet), sheet,
                     output.rowCount);
}

int pictureTableLines(const TableMetrics& metrics, double height) {
    return std::max(int((height - metrics.headingBand) / std::max(metrics.rowHeight, 1)), 1);
}

TableSlice screenTableSlice(const COutput& out, int firstRow, int rowsShown, int offset) {
    const RowSpan headings = columnHeadingsFor(out, firstRow);
    if (headings.count == 0 || headings.count >= rowsShown)
        return {firstRow, rowsShown, offset};
    return {firstRow, rowsShown - headings.count, offset, headings};
}

bool tableIsWhole(const COutput& out) {
    const std::size_t cells =
        std::size_t(std::max(out.columnCount, 0)) * std::size_t(std::max(out.rowCount, 0));
    return out.isTable() && out.columnPositions.size() == std::size_t(std::max(out.columnCount, 0)) &&
           out.cellFlags.size() == cells && out.cellTexts.size() == cells;
}

TableScreenLayout layOutTableOnScreen(const COutput& out, const TableMetrics& m, const QRect& pageArea) {
    TableScreenLayout layout;
    QRect area = pageArea;
    const std::int64_t width = tableWidth(out, m);
    if (width > area.width()) {
        layout.horizontalBar = true;
        layout.horizontalMaximum = clampToInt(width - area.width() + kScrollOverhang);
        layout.horizontalBarRect = QRect(area.left(), area.bottom() + 1 - kScrollBarPixels,
                                         std::max(area.width() - kScrollBarPixels, 0), kScrollBarPixels);
        area.setHeight(std::max(area.height() - kScrollBarPixels, 0));
    }
    const int fit = std::max((area.height() - m.headingBand) / std::max(m.rowHeight, 1), 0);
    const int rows = std::max(out.rowCount, 0);
    if (fit < rows) {
        layout.verticalBar = true;
        layout.verticalMaximum = rows - fit;
        layout.verticalBarRect =
            QRect(area.right() + 1 - kScrollBarPixels, area.top(), kScrollBarPixels, area.height());
        area.setWidth(std::max(area.width() - kScrollBarPixels, 0));
    }
    layout.rowsShown = std::min(fit, rows);
    layout.area = area;
    if (layout.verticalBar) {
        // Scrolled to the end, the last rows stand below their column headings: the range grows by
        // the rows the headings take there.
        int maximum = layout.verticalMaximum;
        for (int tries = 0; tries < 3; ++tries) {
            const TableSlice end = screenTableSlice(out, maximum, fit, 0);
            const int grown = std::min(rows - fit + end.headings.count, rows - 1);
            if (grown == maximum)
                break;
            maximum = std::max(grown, layout.verticalMaximum);
        }
        layout.verticalMaximum = maximum;
    }
    return layout;
}

void drawTable(QPainter& painter, const COutput& out, const ViewerLook& look, const TableMetrics& m,
               const QRectF& area, double scale, const TableSlice& slice) {
    if (!(scale > 0) || area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);

    const QFont heading = fittedToLine(detail::fontOfCellHeight(look.graphicsFace, m.headingFont * scale),
                                       m.headingFont * scale, painter.device());
    painter.setFont(heading);
    painter.setPen(Qt::black);
    const QFontMetricsF headingMetrics(heading, painter.device());
    painter.drawText(QPointF(area.left() + kTextInset * scale, area.top() + headingMetrics.ascent()),
                     detail::fromSuiteText(out.title));

    if (tableIsWhole(out)) {
        std::map<int, QFont> fonts;
        const CellPlace at{out, look, m, area.topLeft(), scale, fonts};
        const int headings = std::clamp(slice.headings.count, 0, out.rowCount);
        for (int i = 0; i < headings; ++i)
            for (int column = 0; column < out.columnCount; ++column)
                drawCell(painter, at, slice.headings.first + i, column, i, slice.offset);
        const int first = std::max(slice.firstRow, 0);
        const int last = std::min(out.rowCount, first + std::max(slice.rows, 0));
        for (int row = first; row < last; ++row)
            for (int column = 0; column < out.columnCount; ++column)
                drawCell(painter, at, row, column, headings + row - first, slice.offset);
    }
    painter.restore();
}

std::string tableText(const COutput& out) {
    std::string text = out.title + "\r\n";
    if (!tableIsWhole(out))
        return text;
    for (int row = 0; row < out.rowCount; ++row) {
        for (int column = 0; column < out.columnCount; ++column) {
            if (column > 0)
                text += '\t';
            text += out.cellText(row, column);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace tilma::outview
