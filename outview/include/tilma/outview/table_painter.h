#pragma once

#include "tilma/outview/draw_settings.h"
#include "tilma/outview/output.h"

#include <QFont>
#include <QRect>

#include <string>
#include <vector>

class QPaintDevice;
class QPainter;

// Table outputs: their sizes on screen and on paper, the scroll bars a table needs in a view, the
// sheets it prints on, its drawing and its text for the clipboard.
namespace tilma::outview {

// Bits of a table cell's flags.
inline constexpr int kCellLeftEdge = 0x1;
inline constexpr int kCellRightEdge = 0x2;
inline constexpr int kCellTopEdge = 0x4;
inline constexpr int kCellBottomEdge = 0x8;
inline constexpr int kCellFontMask = 0x30; // 0x10 bold, 0x20 italic, 0x30 heavy italic
inline constexpr int kCellBold = 0x10;
inline constexpr int kCellItalic = 0x20;
inline constexpr int kCellHeavyItalic = 0x30;
inline constexpr int kCellAlignRight = 0x40;
inline constexpr int kCellCentred = 0x80; // wins over kCellAlignRight
inline constexpr int kCellFixedFont = 0x100;
inline constexpr int kCellOpaque = 0x200; // grey box behind the text
inline constexpr int kCellNoClip = 0x400;

// Grey of opaque cells (0xRRGGBB).
inline constexpr unsigned kOpaqueCellGrey = 0xD0D0D0;
// Thickness of a table's scroll bars, in pixels.
inline constexpr int kScrollBarPixels = 16;
// Rows of a printed sheet.
inline constexpr int kRowsPerPortraitSheet = 62;
inline constexpr int kRowsPerLandscapeSheet = 48;

// Sizes of a table drawing, in its own units: pixels on screen and in pictures, hundredths of an inch
// on paper.
struct TableMetrics {
    int rowHeight = 16;
    int columnUnit = 10;  // one unit of the stored column positions
    int headingBand = 36; // room above the first row
    int headingFont = 30;
    int cellFont = 12;
    bool operator==(const TableMetrics&) const = default;
};

// Screen sizes for a table font size index (1 small, 2 medium, 3 large; others medium), from a font
// of s = 12, 16 or 20 pixels.
TableMetrics screenTableMetrics(int tableFontSizeIndex);
// Paper sizes, in hundredths of an inch.
TableMetrics printTableMetrics();

// Rows first to first + count - 1 of a table.
struct RowSpan {
    int first = 0;
    int count = 0;
    bool operator==(const RowSpan&) const = default;
};

// The column headings a row of a table stands under, to be shown above it where the table is cut
// (on a printed sheet, a picture or a scrolled view): the last row of headings above it (a row whose
// cells are all centred, one with its bottom edge) together with the rows from its section's title
// (a row whose first cell is never clipped) down to it. None when the row lies in or before a
// heading, or an empty row (a section's end) lies between them.
RowSpan columnHeadingsFor(const COutput& output, int row);
// The column headings of every row, in one pass over the table.
std::vector<RowSpan> columnHeadings(const COutput& output);

// One sheet or picture of a table: the headings repeated at its top and the rows that follow them.
struct TablePart {
    RowSpan headings;
    int firstRow = 0;
    int rows = 0;
    bool operator==(const TablePart&) const = default;
};
// The table cut into parts of at most `lines` rows each, the later parts starting with the column
// headings of their first row when there is room for them. An empty table has no part.
std::vector<TablePart> tableParts(const COutput& output, int lines);

// Sheets a table prints on: a sheet holds 62 rows upright and 48 rows on its side (the repeated
// column headings among them), and the sheet after the last full one is printed too. Other outputs
// take one sheet.
int tableSheets(const COutput& output, bool landscape);
// The part of a table printed on sheet `sheet` (1 = first); the sheet after the last full one holds
// no rows.
TablePart tableSheet(const COutput& output, bool landscape, int sheet);
// The same from parts of `lines` lines already cut (a painter keeps them): the sheets they print on,
// and the part of sheet or picture `number` (1 = first; beyond the parts, one that holds no rows).
int sheetsOfParts(const std::vector<TablePart>& parts, int lines);
TablePart partOrEnd(const std::vector<TablePart>& parts, int number, int rowCount);

// Where a view shows a table: the scroll bars it needs and the area left for the table, in the
// view's pixels.
struct TableScreenLayout {
    QRect area; // the table's drawing area (the page area less the bars)
    bool horizontalBar = false;
    QRect horizontalBarRect;
    int horizontalMaximum = 0; // range 0 .. maximum, in pixels
    bool verticalBar = false;
    QRect verticalBarRect;
    int verticalMaximum = 0; // range 0 .. maximum, in rows
    int rowsShown = 0;       // rows that fit below the heading
};

// Lays out a table on a page area of a view: a horizontal bar when the table is wider than the area
// (range up to the overhang plus 30 pixels), then a vertical bar when not all rows fit. Scrolled to
// its end, the table shows its last row below the column headings it stands under.
TableScreenLayout layOutTableOnScreen(const COutput& output, const TableMetrics& metrics,
                                      const QRect& pageArea);

// The part of a table to draw.
struct TableSlice {
    int firstRow = 0;
    int rows = 0;     // at most this many rows from firstRow
    int offset = 0;   // horizontal scroll, in table units
    RowSpan headings; // drawn first, above the rows

    TableSlice() = default;
    TableSlice(int firstRow, int rows, int offset, RowSpan headings = {})
        : firstRow(firstRow), rows(rows), offset(offset), headings(headings) {}
};

// The rows a picture `height` device pixels high holds below the table's heading (at least 1).
int pictureTableLines(const TableMetrics& metrics, double height);

// What a view shows of a table scrolled to `firstRow` with room for `rowsShown` rows: the column
// headings of that row stay at the top while they are scrolled away.
TableSlice screenTableSlice(const COutput& output, int firstRow, int rowsShown, int offset);

// Draws the heading and the cells of `slice` into `area` (device coordinates of a painter without
// any transform), where one table unit is `deviceUnitsPerUnit` device units. Drawing is clipped to
// the area, which is filled with white first.
void drawTable(QPainter& painter, const COutput& output, const ViewerLook& look, const TableMetrics& metrics,
               const QRectF& area, double deviceUnitsPerUnit, const TableSlice& slice);

// The font of a cell with these flags, its whole line (ascent and descent) at most `height` device
// units of `device` high (the screen's when null), at the largest size that fits: bold, italic or
// heavy italic from the two-bit field, the fixed face with 0x100 (bold when the field is 0), the
// graphics face at normal weight otherwise.
QFont tableCellFont(int flags, const ViewerLook& look, double height, const QPaintDevice* device = nullptr);

// The table as text: the heading and CR LF, then each row's cell texts separated by TAB and ended by
// CR LF (Windows-1252, as stored).
std::string tableText(const COutput& output);

// True when the table's arrays match its column and row counts (documents read from a file always
// do; outputs built in memory may not).
bool tableIsWhole(const COutput& output);

} // namespace tilma::outview
