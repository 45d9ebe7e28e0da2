#include "test_reports.h"

#include "tilma/outview/page_export.h"
#include "tilma/outview/report_painters.h"
#include "tilma/outview/table_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace outview_test;

namespace {

const QColor kOpaquePixel(0xD0, 0xD0, 0xD0), kWhitePixel(255, 255, 255), kBlackPixel(0, 0, 0);

// A table of `rows` x `columns` cells, each column `width` units wide, cell texts "r,c".
COutput table(int rows, int columns, int width = 10, int flags = 0) {
    COutput out;
    out.type = kTable;
    out.title = "Heading";
    out.rowCount = rows;
    out.columnCount = columns;
    for (int c = 0; c < columns; ++c)
        out.columnPositions.push_back(std::int64_t(width) * (c + 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            out.cellFlags.push_back(flags);
            out.cellTexts.push_back(std::to_string(r) + "," + std::to_string(c));
        }
    return out;
}

void setCell(COutput& out, int row, int column, int flags, const std::string& text) {
    out.cellFlags[std::size_t(row) * out.columnCount + column] = flags;
    out.cellTexts[std::size_t(row) * out.columnCount + column] = text;
}

// Draws a table straight into an image, one table unit a pixel, from its first row.
QImage drawn(const COutput& out, int width = 400, int height = 300, TableSlice slice = {0, 1000, 0},
             const TableMetrics& metrics = screenTableMetrics(kFontMedium)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    drawTable(painter, out, ViewerLook{}, metrics, QRectF(0, 0, width, height), 1, slice);
    return image;
}

// Dark pixels (text or edges) in a rectangle.
int ink(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

} // namespace

TEST(TableMetrics, ScreenSizesFollowTheTableFontAndPrintSizesAreFixed) {
    EXPECT_EQ(screenTableMetrics(kFontSmall), (TableMetrics{12, 8, 28, 24, 12}));
    EXPECT_EQ(screenTableMetrics(kFontMedium), (TableMetrics{16, 10, 36, 32, 16}));
    EXPECT_EQ(screenTableMetrics(kFontLarge), (TableMetrics{20, 13, 44, 40, 20}));
    EXPECT_EQ(screenTableMetrics(7), screenTableMetrics(kFontMedium));
    EXPECT_EQ(printTableMetrics(), (TableMetrics{16, 10, 36, 30, 12}));
}

TEST(TableLayout, ScrollBarsAndTheirRanges) {
    const TableMetrics medium = screenTableMetrics(kFontMedium);
    // 30 rows of 16 pixels below a 36-pixel heading band.
    const TableScreenLayout tall =
        layOutTableOnScreen(table(100, 3), medium, QRect(0, 0, 500, 36 + 30 * 16 + 5));
    EXPECT_TRUE(tall.verticalBar);
    EXPECT_FALSE(tall.horizontalBar);
    EXPECT_EQ(tall.rowsShown, 30);
    EXPECT_EQ(tall.verticalMaximum, 70);
    EXPECT_EQ(tall.verticalBarRect, QRect(484, 0, 16, 521));
    EXPECT_EQ(tall.area, QRect(0, 0, 484, 521));

    // Last column position 40 at 10 pixels a unit is 400 pixels: 100 more than the area, plus 30.
    const TableScreenLayout wide = layOutTableOnScreen(table(3, 4), medium, QRect(0, 0, 300, 200));
    EXPECT_TRUE(wide.horizontalBar);
    EXPECT_FALSE(wide.verticalBar);
    EXPECT_EQ(wide.horizontalMaximum, 130);
    EXPECT_EQ(wide.horizontalBarRect, QRect(0, 184, 284, 16));
    EXPECT_EQ(wide.area, QRect(0, 0, 300, 184));

    // The horizontal bar takes its height from the rows: 11 rows fit in 200 pixels, 10 above the bar.
    const TableScreenLayout both =
        layOutTableOnScreen(table(11, 4), medium, QRect(0, 0, 300, 36 + 11 * 16 + 4));
    EXPECT_TRUE(both.horizontalBar);
    EXPECT_TRUE(both.verticalBar);
    EXPECT_EQ(both.verticalMaximum, 1);

    const TableScreenLayout fits = layOutTableOnScreen(table(5, 2), medium, QRect(0, 0, 300, 200));
    EXPECT_FALSE(fits.horizontalBar || fits.verticalBar);
    EXPECT_EQ(fits.rowsShown, 5);
}

TEST(TableSheets, SixtyTwoRowsUprightAndFortyEightOnItsSide) {
    const struct {
        int rows;
        bool landscape;
        int sheets;
    } cases[] = {{0, false, 1}, {61, false, 1}, {62, false, 2}, {130, false, 3},
                 {47, true, 1}, {48, true, 2},  {130, true, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(tableSheets(table(c.rows, 1), c.landscape), c.sheets) << c.rows << " " << c.landscape;
    EXPECT_EQ(tableSheets(graphOutput(kLineGraph, {{1}}, 1), false), 1);
}

TEST(TableDrawing, PrintedSheetsCarryTheirOwnRows) {
    // Rows 0, 62 and 124 are grey: each starts a sheet of a 130-row table printed upright.
    COutput out = table(130, 2, 20);
    for (const int row : {0, 62, 124})
        setCell(out, row, 0, kCellOpaque, "start");
    CViewerDoc doc;
    doc.addOutput(out);
    ReportPainters painters;
    painters.build(doc);
    ASSERT_EQ(painters.sheets(0, false), 3);
    for (int sheet = 1; sheet <= 4; ++sheet) {
        QImage image(900, 1200, QImage::Format_RGB32);
        image.setDotsPerMeterX(3937); // 100 dots an inch: one table unit a pixel
        image.setDotsPerMeterY(3937);
        image.fill(Qt::blue);
        QPainter painter(&image);
        SheetRequest request{0, sheet, false, -1, "T", 0};
        drawPrintedSheet(painter, QRectF(0, 0, 900, 1200), painters, request, DrawSettings{}, ViewerLook{});
        painter.end();
        // The page area starts 2.5 % in; the first row lies below the 36-unit heading band. The points
        // looked at lie in the first column (200 pixels) right of its short texts.
        const QPoint firstRow(int(900 * 0.025) + 150, int(1200 * 0.025) + 36 + 8);
        EXPECT_EQ(image.pixelColor(firstRow), sheet <= 3 ? kOpaquePixel : QColor(Qt::blue)) << sheet;
        EXPECT_EQ(image.pixelColor(firstRow + QPoint(0, 16)), sheet <= 3 ? kWhitePixel : QColor(Qt::blue))
            << sheet;
    }
}

TEST(TableDrawing, EdgesAlignmentAndClipping) {
    // One 300-pixel column; a text drawn in 16-pixel rows from y 36.
    struct Case {
        const char* what;
        int flags;
        QRect inked, clean;
    } cases[] = {
        {"left by default", 0, QRect(4, 38, 40, 12), QRect(130, 36, 170, 16)},
        {"right", kCellAlignRight, QRect(256, 38, 40, 12), QRect(0, 36, 170, 16)},
        {"centred wins over right", kCellCentred | kCellAlignRight, QRect(130, 38, 40, 12),
         QRect(0, 36, 100, 16)},
    };
    for (const auto& c : cases) {
        COutput out = table(1, 1, 30);
        setCell(out, 0, 0, c.flags, "MMM");
        const QImage image = drawn(out);
        EXPECT_GT(ink(image, c.inked), 10) << c.what;
        EXPECT_EQ(ink(image, c.clean), 0) << c.what;
    }

    // All four edges, two pixels wide, along the cell from (0, 36) to (300, 52).
    COutput boxed = table(1, 1, 30);
    setCell(boxed, 0, 0, kCellLeftEdge | kCellRightEdge | kCellTopEdge | kCellBottomEdge, "");
    const QImage box = drawn(boxed);
    for (const QPoint p : {QPoint(0, 44), QPoint(299, 44), QPoint(150, 36), QPoint(150, 52)})
        EXPECT_EQ(box.pixelColor(p), kBlackPixel) << p.x() << "," << p.y();
    EXPECT_EQ(box.pixelColor(150, 44), kWhitePixel);

    // A long text runs into the next cell unless an edge asks for clipping, and 0x400 undoes that.
    const std::string longText = "MMMMMMMMMMMMMMMMMMMM";
    for (const auto& [flags, runsOver] : {std::pair{0, true},
                                          {kCellLeftEdge, false},
                                          {kCellRightEdge, false},
                                          {kCellLeftEdge | kCellNoClip, true}}) {
        COutput out = table(1, 2, 5);
        setCell(out, 0, 0, flags, longText);
        setCell(out, 0, 1, 0, "");
        const QImage image = drawn(out);
        EXPECT_EQ(ink(image, QRect(60, 38, 40, 12)) > 0, runsOver) << flags;
    }

    COutput grey = table(1, 2, 10);
    setCell(grey, 0, 1, kCellOpaque, "");
    const QImage opaque = drawn(grey);
    EXPECT_EQ(opaque.pixelColor(150, 44), kOpaquePixel);
    EXPECT_EQ(opaque.pixelColor(50, 44), kWhitePixel);
    EXPECT_EQ(opaque.pixelColor(50, 70), kWhitePixel) << "the area is white below the rows";
}

TEST(TableDrawing, CellFonts) {
    const ViewerLook look;
    const struct {
        int flags;
        const char* face;
        int weight;
        bool italic;
    } cases[] = {
        {0, "DejaVu Sans", QFont::Normal, false},
        {kCellBold, "DejaVu Sans", QFont::Bold, false},
        {kCellItalic, "DejaVu Sans", QFont::Normal, true},
        {kCellHeavyItalic, "DejaVu Sans", QFont::Black, true},
        {kCellFixedFont, "DejaVu Sans Mono", QFont::Bold, false},
        {kCellFixedFont | kCellItalic, "DejaVu Sans Mono", QFont::Normal, true},
        {kCellFixedFont | kCellHeavyItalic, "DejaVu Sans Mono", QFont::Black, true},
        {kCellAlignRight | kCellOpaque, "DejaVu Sans", QFont::Normal, false},
    };
    for (const auto& c : cases) {
        const QFont font = tableCellFont(c.flags, look, 16);
        EXPECT_EQ(font.family(), c.face) << c.flags;
        EXPECT_EQ(font.weight(), c.weight) << c.flags;
        EXPECT_EQ(font.italic(), c.italic) << c.flags;
    }
}

// The table's font heights are whole lines: a cell's font fits its row with its descenders, at each
// table font size and in print (a 300 dots an inch sheet: 3 device pixels a hundredth of an inch).
TEST(TableDrawing, CellTextsKeepTheirDescendersWithinTheirRow) {
    const struct {
        const char* what;
        TableMetrics metrics;
        double scale;
    } cases[] = {{"small", screenTableMetrics(kFontSmall), 1},
                 {"medium", screenTableMetrics(kFontMedium), 1},
                 {"large", screenTableMetrics(kFontLarge), 1},
                 {"print", printTableMetrics(), 3}};
    const ViewerLook look;
    constexpr int kWidth = 1300; // two columns of 20 units, in print 30 pixels a unit
    for (const auto& c : cases) {
        QImage image(kWidth, 400, QImage::Format_RGB32);
        // The fonts fill their lines: no taller than the cell font height, not much shorter.
        for (const int flags : {0, kCellBold, kCellItalic, kCellHeavyItalic, kCellFixedFont}) {
            const double line =
                QFontMetricsF(tableCellFont(flags, look, c.metrics.cellFont * c.scale, &image), &image)
                    .height();
            EXPECT_LE(line, c.metrics.cellFont * c.scale) << c.what << " " << flags;
            EXPECT_GT(line, 0.8 * c.metrics.cellFont * c.scale) << c.what << " " << flags;
        }
        // A row of descenders over an empty row: every glyph stays in its own row, also unclipped.
        COutput out = table(2, 2, 20);
        setCell(out, 0, 0, kCellLeftEdge | kCellRightEdge | kCellCentred, "Days May Apr gjpqy");
        setCell(out, 0, 1, kCellBold, "Days gjpqy");
        setCell(out, 1, 0, 0, "");
        setCell(out, 1, 1, 0, "");
        image.fill(Qt::blue);
        QPainter painter(&image);
        drawTable(painter, out, look, c.metrics, QRectF(0, 0, kWidth, 400), c.scale, TableSlice{0, 2, 0});
        painter.end();
        const int rowTop = int(c.metrics.headingBand * c.scale);
        const int rowBottom = int((c.metrics.headingBand + c.metrics.rowHeight) * c.scale);
        const int column = int(20 * c.metrics.columnUnit * c.scale);
        const int rowHeight = int(c.metrics.rowHeight * c.scale);
        // Edges are drawn on the cells' sides (and reach into the rows next to them): look between them.
        for (const int left : {4, column + 4}) {
            EXPECT_GT(ink(image, QRect(left, rowTop + 2, column - 8, rowHeight - 4)), 20)
                << c.what << " " << left;
            EXPECT_EQ(ink(image, QRect(left, rowBottom + 1, column - 8, rowHeight - 1)), 0)
                << c.what << " " << left;
        }
        // Clipping to the cell cuts nothing: the same text unclipped has no more ink.
        COutput free = out;
        setCell(free, 0, 0, kCellCentred, "Days May Apr gjpqy");
        QImage unclipped(kWidth, 400, QImage::Format_RGB32);
        unclipped.fill(Qt::blue);
        QPainter again(&unclipped);
        drawTable(again, free, look, c.metrics, QRectF(0, 0, kWidth, 400), c.scale, TableSlice{0, 2, 0});
        again.end();
        const QRect firstColumn(4, rowTop, column - 8, 400 - rowTop);
        EXPECT_EQ(ink(image, firstColumn), ink(unclipped, firstColumn)) << c.what;
    }
}

TEST(TableDrawing, ScrolledViewStartsAtItsFirstRowAndOffset) {
    COutput out = table(50, 3, 20);
    setCell(out, 5, 1, kCellOpaque, "");
    const TableMetrics m = screenTableMetrics(kFontMedium);
    // Row 5 shown first; column 1 (200 to 400) moved 150 pixels left.
    const QImage image = drawn(out, 400, 300, TableSlice{5, 10, 150});
    EXPECT_EQ(image.pixelColor(100, m.headingBand + 8), kOpaquePixel);
    EXPECT_EQ(image.pixelColor(300, m.headingBand + 8), kWhitePixel);
    EXPECT_EQ(image.pixelColor(100, m.headingBand + 24), kWhitePixel);
}

TEST(TableText, HeadingThenRowsOfTabbedTexts) {
    COutput out = table(2, 3);
    out.title = "T";
    EXPECT_EQ(tableText(out), "T\r\n0,0\t0,1\t0,2\r\n1,0\t1,1\t1,2\r\n");
    EXPECT_EQ(tableText(table(0, 3)), "Heading\r\n");
    COutput broken = table(2, 3);
    broken.cellTexts.pop_back();
    EXPECT_EQ(tableText(broken), "Heading\r\n") << "arrays that do not match the counts give the heading";
}

TEST(TablePages, PicturesAndPdfsOfATablePage) {
    CViewerDoc doc;
    doc.addOutput(table(130, 3, 20, kCellOpaque));
    PageExportOptions options;
    const QImage picture = renderPageImage(doc, 0, options);
    const TableMetrics m = screenTableMetrics(kFontMedium);
    EXPECT_EQ(picture.pixelColor(30, m.headingBand + 4), kOpaquePixel);
    EXPECT_EQ(picture.pixelColor(700, 100), kWhitePixel) << "beyond the last column";

    const std::string pdf = freshScratchFolder("table-pdf") + "/table.pdf";
    options.width = 600, options.height = 800; // upright: 62 rows a sheet
    ASSERT_TRUE(writePage(doc, 0, pdf, options));
    EXPECT_EQ(pdfPageCount(pdf), 3);
}

namespace {

// Two sections as the orchard models write them: a title row, column headings (the last row of them
// centred with bottom edges), body rows, an empty closing row; the second section's headings follow
// its title. The heading cells are grey, so that their repetition shows.
COutput sections(int firstRows = 6, int secondRows = 2) {
    const int title = 0x40D, heading = kCellCentred | kCellOpaque;
    std::vector<std::pair<std::string, int>> rows = {{"Field", 0xD},
                                                     {"Cox (Full Bloom 1 Apr)", title},
                                                     {"Weather", heading | 0x3},
                                                     {"Date", heading | 0xB}};
    for (int i = 0; i < firstRows; ++i)
        rows.push_back({"1 May", 0x3});
    rows.push_back({"", 0x4});
    rows.push_back({"Gala", title});
    rows.push_back({"Time When", heading | 0x7});
    rows.push_back({"Spores Landed", heading | 0xB});
    for (int i = 0; i < secondRows; ++i)
        rows.push_back({"2 May", 0x3});
    COutput out = table(int(rows.size()), 2, 20);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c)
            setCell(out, int(r), c, rows[r].second, c == 0 ? rows[r].first : std::string());
    return out;
}

} // namespace

// A row stands under the headings above it, from its section's title down: rows 1 to 3 for the first
// section's body, 11 to 13 for the second's. Headings, titles, the empty row between sections and the
// rows before any heading stand under none.
TEST(TableHeadings, TheRowsEachRowStandsUnder) {
    const COutput out = sections();
    const struct {
        int row;
        RowSpan headings;
    } cases[] = {{0, {}},  {1, {}},  {3, {}},       {4, {1, 3}},   {9, {1, 3}}, {10, {}},
                 {11, {}}, {12, {}}, {14, {11, 3}}, {15, {11, 3}}, {99, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(columnHeadingsFor(out, c.row), c.headings) << c.row;
    EXPECT_EQ(columnHeadingsFor(table(20, 2), 10), RowSpan{}) << "a table without headings";
}

// Cut into parts (printed sheets, pictures), each part after the first repeats the headings of its
// first row among its lines; a view scrolled past the headings keeps them at its top, and its range
// lets the last row show below them.
TEST(TableHeadings, RepeatOnEverySheetPictureAndScrolledView) {
    const COutput out = sections(100, 2);
    ASSERT_EQ(out.rowCount, 110);
    const std::vector<TablePart> parts = tableParts(out, 40);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], (TablePart{{}, 0, 40}));
    EXPECT_EQ(parts[1], (TablePart{{1, 3}, 40, 37}));
    EXPECT_EQ(parts[2], (TablePart{{1, 3}, 77, 33}));
    EXPECT_EQ(tableParts(out, 3)[1].headings, RowSpan{}) << "no room for the headings";
    EXPECT_EQ(tableSheets(out, false), 2);
    EXPECT_EQ(tableSheet(out, false, 2), (TablePart{{1, 3}, 62, 48}));

    const TableMetrics m = screenTableMetrics(kFontMedium);
    const TableScreenLayout layout =
        layOutTableOnScreen(out, m, QRect(0, 0, 400, m.headingBand + 30 * m.rowHeight));
    EXPECT_EQ(layout.rowsShown, 30);
    EXPECT_EQ(layout.verticalMaximum, 110 - 30 + 3) << "the last section's headings take 3 of the rows";
    const TableSlice scrolled = screenTableSlice(out, 50, 30, 0);
    EXPECT_EQ(scrolled.headings, (RowSpan{1, 3}));
    EXPECT_EQ(scrolled.rows, 27);
    const QImage image = drawn(out, 400, m.headingBand + 30 * m.rowHeight, scrolled);
    for (const int line : {1, 2}) // the grey headings above row 50, which is white
        EXPECT_EQ(image.pixelColor(300, m.headingBand + line * m.rowHeight + 8), kOpaquePixel) << line;
    EXPECT_EQ(image.pixelColor(300, m.headingBand + 3 * m.rowHeight + 8), kWhitePixel);
    EXPECT_EQ(screenTableSlice(out, 2, 30, 0).headings, RowSpan{}) << "headings in view stay in their place";
}

// A table page longer than the picture: one picture for each part, the later ones named -2, -3 ...
// and starting with the repeated headings; or one tall picture.
TEST(TablePages, ALongTableIsDrawnAsSeveralPicturesOrOneTall) {
    CViewerDoc doc;
    doc.addOutput(sections(100, 2));
    const std::string folder = freshScratchFolder("table-parts");
    PageExportOptions options; // 800 x 600: 35 rows a picture
    std::vector<std::string> written;
    ASSERT_TRUE(writePage(doc, 0, folder + "/page.png", options, nullptr, &written));
    ASSERT_EQ(written, (std::vector<std::string>{folder + "/page.png", folder + "/page-2.png",
                                                 folder + "/page-3.png", folder + "/page-4.png"}));
    const TableMetrics m = screenTableMetrics(kFontMedium);
    const QImage second(QString::fromStdString(written[1]));
    EXPECT_EQ(second.pixelColor(300, m.headingBand + m.rowHeight + 8), kOpaquePixel) << "the headings again";

    options.tallTables = true;
    written.clear();
    ASSERT_TRUE(writePage(doc, 0, folder + "/tall.png", options, nullptr, &written));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(QImage(QString::fromStdString(written[0])).height(), m.headingBand + 110 * m.rowHeight + 1);
    EXPECT_EQ(picturePartPath("a.b/page", 2), "a.b/page-2");
}

TEST(PrintedStamp, EnglishNamesAndAPaddedDay) {
    std::tm t{};
    t.tm_year = 93, t.tm_mon = 5, t.tm_mday = 3, t.tm_hour = 21, t.tm_min = 49, t.tm_sec = 8, t.tm_isdst = -1;
    EXPECT_EQ(printedStamp(std::mktime(&t)), "Thu Jun  3 21:49:08 1993");
}
