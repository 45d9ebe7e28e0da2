/*
 * Checks that CViewerDoc reads and writes report files, using byte images built with Bytes, whose
 * header, place, graph and field calls lay out the records in order. Each image is read into a
 * document with readInto. The checks cover the title, the page and output counts, the decoded
 * graph and table fields, and that write and save give back the same bytes. Other cases cut or
 * inflate the image and expect the read to fail with no outputs kept. Bad output types must drop
 * the rest of the report with a numbered message, and open and reloadIfChanged must show message
 * boxes and keep the old report when a new read fails.
 */
#include "test_reports.h"

#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace outview_test;

namespace {

// Expected message when the third output is rejected; the number is the output's one-based
// position in the file.
const std::string kBadFileThree = "Bad File at output number 3. Model configuration may not be available to "
                                  "display the results. See Help.";

// Writes the bytes as the whole file, replacing older content; used to put a report, or a damaged
// file, where open, save and reload will find it.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Reads a whole file back as bytes so a saved copy can be compared with the image it came from.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A report with every kind of record: a labelled graph with annotations, a table, a graph without
// columns, and texts with bytes above 0x7F.
Bytes fullReport() {
    // The annotation block holds a text note and an arrow note, and parseAnnotations is later
    // expected to give back exactly these two records.
    std::vector<std::uint8_t> notes;
    appendAnnotation(notes, textNote(1, 2, " Conidia"));
    appendAnnotation(notes, arrowNote(kAnnotationHorizontalArrow, 0, 3, 5, 2, 3, 0x020000FF));
    Bytes b;
    // The first argument is the output count; the other fields make up the title "variety.model on
    // date (place) at time", and the byte above 0x7F must come back unchanged.
    b.header(3, "2005/04/20 10:00:00", "Orchard \xA3", "SCABMOD", "Bramley", "12:00");
    // Two columns by three rows with values given row by row, so column 0 holds 1, 3, 5 and column
    // 1 holds 2, -99, 6.
    b.graph(kLineGraph, 2, 3, {1, 2, 3, -99, 5, 6}, kStyleRowLabels | kStyleDateAxis, {"a", "b\x92", "c"},
            notes);
    // place takes left, top, width, height, the page and the output type; the table then gives two
    // counts, both 2 here, a title and an empty string.
    b.place(10, 20, 30, 40, 1, kTable).u16(2).u16(2).str("Summary").str("");
    // Column widths; the document keeps them as running positions, so 12 and 30 become 12 and 42.
    b.u16(12).u16(30);
    // Each cell is a flag word followed by its text, row by row: Date and Risk form row 0, 20Apr05
    // and High form row 1.
    b.u16(0x0F).str("Date").u16(0xC0).str("Risk").u16(0).str("20Apr05").u16(0x200).str("High");
    // A graph with 0 columns and 5 rows, so no column records and no values follow its fixed
    // fields.
    b.place(0, 50, 100, 50, 1, kStackedBarGraph).u16(0).u16(5).str("No columns").str("");
    // The fixed graph fields; the i32 of -5 is read back as startMinutes.
    b.str("")
        .str("")
        .u16(0)
        .f64(0)
        .f64(0)
        .f64(0)
        .f64(0)
        .u16(0)
        .f64(0)
        .f64(0)
        .f64(0)
        .f64(0)
        .i32(-5)
        .u16(60)
        .u16(0);
    b.u16(4).u16(99).u16(4); // an annotation block of one record of an unknown type
    return b;
}

} // namespace

// With no outputs the document still has one page, and the title is its format with every field
// empty.
TEST(ReportDocument, EmptyHeadersAndNoOutputsGiveOneEmptyPage) {
    CViewerDoc doc;
    Bytes b;
    b.header(0);
    const ReadReport report = readInto(doc, b);
    EXPECT_TRUE(report.ok);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(doc.outputCount(), 0);
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title(), ". on  () at ");
}

TEST(ReportDocument, ReadsEveryRecordKindAndSavesItByteForByte) {
    CViewerDoc doc;
    const Bytes b = fullReport();
    ASSERT_TRUE(readInto(doc, b).ok);
    EXPECT_EQ(doc.title(), "Bramley.SCABMOD on 2005/04/20 10:00:00 (Orchard \xA3) at 12:00");
    ASSERT_EQ(doc.outputCount(), 3);
    // The first graph sits on page 0, and the table and the column-less graph on page 1, which
    // gives two pages.
    EXPECT_EQ(doc.pageCount(), 2);

    const COutput& graph = doc.output(0);
    EXPECT_EQ(graph.rowLabels, (std::vector<std::string>{"a", "b\x92", "c"}));
    EXPECT_EQ(graph.value(1, 1), -99);
    // -99 is left out of the extremes, so column 1 ranges over 2 and 6 only.
    EXPECT_EQ(graph.columnMinimum, (std::vector<double>{1, 2}));
    EXPECT_EQ(graph.columnMaximum, (std::vector<double>{5, 6}));
    EXPECT_EQ(graph.columns[1].colour, 0x02000020u);
    EXPECT_EQ(graph.intervalMinutes, 1440);
    EXPECT_EQ(parseAnnotations(graph.annotations).size(), 2u);

    const COutput& table = doc.output(1);
    EXPECT_EQ(table.columnPositions, (std::vector<std::int64_t>{12, 42}));
    EXPECT_EQ(table.cellText(1, 0), "20Apr05");
    EXPECT_EQ(table.cellFlag(0, 1), 0xC0);
    // The rectangle is stored as left, top, left plus width and top plus height: 10 + 30 gives
    // right 40, and 20 + 40 gives bottom 60.
    EXPECT_EQ((std::vector<int>{table.left, table.top, table.right, table.bottom}),
              (std::vector<int>{10, 20, 40, 60}));
    EXPECT_EQ(table.attachMask, 0);

    // No columns: no column records and no rows; the next item was the annotation count.
    const COutput& empty = doc.output(2);
    EXPECT_EQ(empty.rowCount, 5);
    EXPECT_TRUE(empty.values.empty());
    // The unknown annotation record is kept as its 4 raw bytes rather than dropped, so it can be
    // written back.
    EXPECT_EQ(empty.annotations.size(), 4u);
    EXPECT_EQ(empty.startMinutes, -5);

    // Writing the parsed document must reproduce the input exactly, including the unknown
    // annotation and the high bytes in texts.
    std::vector<std::uint8_t> written;
    ASSERT_TRUE(doc.write(written));
    EXPECT_EQ(written, b.data);

    const std::string dir = freshScratchFolder("save");
    ASSERT_TRUE(doc.save(dir + "/COPY.MPR"));
    EXPECT_EQ(readBytes(dir + "/COPY.MPR"), b.data);
}

// Every proper prefix, from empty up to one byte short, must fail with the single generic message
// and leave no outputs, so a half-read report is never kept.
TEST(ReportDocument, EveryCutOfTheFileIsAnUnexpectedFormat) {
    const Bytes b = fullReport();
    for (std::size_t length = 0; length < b.data.size(); ++length) {
        CViewerDoc doc;
        const ReadReport report = doc.read(b.data.data(), length);
        ASSERT_FALSE(report.ok) << length;
        EXPECT_EQ(report.messages, std::vector<std::string>{"Unexpected file format."});
        EXPECT_EQ(doc.outputCount(), 0);
    }
}

// Each case declares a count or a length far larger than the bytes that follow, so trusting it
// would mean reading past the buffer.
TEST(ReportDocument, CountsAndLengthsBeyondTheFileFailWithoutReadingPastIt) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Case cases[] = {{"graph of 65535 x 65535 values", {}},
                    {"table of 65535 x 65535 cells", {}},
                    {"title longer than the file", {}},
                    {"annotation block longer than the file", {}}};
    // All 65535 column records are present, but none of the 65535 by 65535 values follow.
    cases[0].bytes.header(1).place(0, 0, 100, 100, 0, 0).u16(65535).u16(65535).str("").str("");
    cases[0].bytes.str("").str("").u16(0).f64(0).f64(0).f64(0).f64(0).u16(0).f64(0).f64(0).f64(0).f64(0);
    cases[0].bytes.i32(0).u16(0).u16(0);
    for (int c = 0; c < 65535; ++c)
        cases[0].bytes.i32(0).u16(0).u16(0);
    // The 65535 column widths are present, but none of the cells follow.
    cases[1].bytes.header(1).place(0, 0, 100, 100, 0, kTable).u16(65535).u16(65535).str("").str("");
    for (int c = 0; c < 65535; ++c)
        cases[1].bytes.u16(1);
    // The title's length field claims 60000 bytes, but only a short string follows.
    cases[2].bytes.header(1).place(0, 0, 100, 100, 0, 0).u16(0).u16(0).u16(60000).str("short");
    cases[3].bytes.header(1).place(0, 0, 100, 100, 0, 0).u16(0).u16(0).str("").str("").str("").str("");
    cases[3].bytes.u16(0).f64(0).f64(0).f64(0).f64(0).u16(0).f64(0).f64(0).f64(0).f64(0).i32(0).u16(0).u16(0);
    // The annotation block declares 100 bytes, but only one 4-byte record is there.
    cases[3].bytes.u16(100).u16(1).u16(44);
    for (auto& c : cases) {
        CViewerDoc doc;
        const ReadReport report = readInto(doc, c.bytes);
        EXPECT_FALSE(report.ok) << c.what;
        EXPECT_EQ(doc.outputCount(), 0) << c.what;
    }
}

TEST(ReportDocument, ClampsRectanglesToThePage) {
    // Left 90 with width 30; top 95 with height 0; left and top beyond 100.
    Bytes b;
    b.header(3);
    for (const auto& rect : {std::vector<unsigned>{90, 10, 30, 20}, {5, 95, 10, 0}, {150, 120, 10, 10}})
        b.place(rect[0], rect[1], rect[2], rect[3], 0, kTable).u16(0).u16(0).str("").str("");
    CViewerDoc doc;
    ASSERT_TRUE(readInto(doc, b).ok);
    const auto rect = [&](int i) {
        const COutput& o = doc.output(i);
        return std::vector<int>{o.left, o.top, o.right, o.bottom};
    };
    EXPECT_EQ(rect(0), (std::vector<int>{90, 10, 100, 30}));
    EXPECT_EQ(rect(1), (std::vector<int>{5, 95, 15, 95}));
    // A rectangle that starts beyond the page collapses to the corner point 100, 100.
    EXPECT_EQ(rect(2), (std::vector<int>{100, 100, 100, 100}));
}

TEST(ReportDocument, BadOutputs) {
    {
        // A first output of type 301: one message with number 1, and the viewer closes.
        Bytes b;
        b.header(2).place(0, 0, 100, 100, 0, 301).graph(0, 1, 1, {1});
        CViewerDoc doc;
        const ReadReport report = readInto(doc, b);
        EXPECT_TRUE(report.ok);
        EXPECT_TRUE(report.exitRequested);
        EXPECT_TRUE(doc.exitRequested());
        ASSERT_EQ(report.messages.size(), 1u);
        // rfind at position 0 returning 0 means the message starts with this prefix.
        EXPECT_EQ(report.messages[0].rfind("Bad File at output number 1. ", 0), 0u);
    }
    {
        // A third output of type 400 (its record ends after the type): outputs 1 and 2 stay.
        Bytes b;
        // The kept outputs are on pages 0 and 3, so the page count is 4. Outputs after the bad
        // one, including the graph on page 9, are never read.
        b.header(4).graph(0, 1, 1, {1}).graph(0, 1, 1, {2}, 0, {}, {}, 3).place(0, 0, 1, 1, 7, 400);
        b.graph(0, 1, 1, {3}, 0, {}, {}, 9);
        CViewerDoc doc;
        const ReadReport report = readInto(doc, b);
        EXPECT_FALSE(report.exitRequested);
        EXPECT_EQ(report.messages, std::vector<std::string>{kBadFileThree});
        EXPECT_EQ(doc.outputCount(), 2);
        EXPECT_EQ(doc.pageCount(), 4);
    }
    // Values of 2e10 or -2e10 make the output bad only when they fall in the last column; in an
    // earlier column, or with an all-missing last column, it is accepted.
    struct Extremes {
        const char* what;
        std::vector<double> rows; // two columns
        bool bad;
    } cases[] = {
        {"2e10 in the last column", {1, 2, 3, 2e10}, true},
        {"-2e10 in the last column", {1, -2e10, 3, 4}, true},
        {"2e10 in an earlier column", {2e10, 2, 3, 4}, false},
        {"last column all missing", {1, -99, 3, -99}, false},
    };
    for (const auto& c : cases) {
        Bytes b;
        // The graph under test is the third output, so a bad one gives kBadFileThree and keeps the
        // first two.
        b.header(3).graph(0, 1, 1, {1}).graph(0, 1, 1, {1}).graph(0, 2, 2, c.rows);
        CViewerDoc doc;
        const ReadReport report = readInto(doc, b);
        EXPECT_EQ(doc.outputCount(), c.bad ? 2 : 3) << c.what;
        EXPECT_EQ(report.messages,
                  c.bad ? std::vector<std::string>{kBadFileThree} : std::vector<std::string>{})
            << c.what;
    }
    Bytes b;
    // Column 1 holds only -99 and -98, so no value counts and its extremes are expected to stay at
    // 1e10 and -1e10.
    b.header(1).graph(0, 2, 2, {1, -99, 3, -98});
    CViewerDoc doc;
    ASSERT_TRUE(readInto(doc, b).ok);
    EXPECT_EQ(doc.output(0).columnMinimum[1], 1e10);
    EXPECT_EQ(doc.output(0).columnMaximum[1], -1e10);
}

TEST(ReportDocument, RowLabelsAndCellTextsKeep999Bytes) {
    const std::string longText(1500, 'x');
    Bytes b;
    // A 1500-byte row label is cut to 999 bytes, and the value after it must still read as 2, so
    // the rest of the long text is skipped rather than left in the stream.
    b.header(2).graph(0, 1, 2, {1, 2}, kStyleRowLabels, {longText, "b"});
    // One row and one column, the title, an empty string, width 10, flag 0 and a 1500-byte cell
    // text.
    b.place(0, 0, 100, 100, 0, kTable).u16(1).u16(1).str(longText).str("").u16(10).u16(0).str(longText);
    CViewerDoc doc;
    ASSERT_TRUE(readInto(doc, b).ok);
    EXPECT_EQ(doc.output(0).rowLabels[0], std::string(999, 'x'));
    EXPECT_EQ(doc.output(0).value(1, 0), 2);
    EXPECT_EQ(doc.output(1).cellText(0, 0), std::string(999, 'x'));
    EXPECT_EQ(doc.output(1).title, longText); // other texts are kept whole
}

TEST(ReportDocument, WriterRefusesWhatTheFileCannotHold) {
    CViewerDoc doc;
    COutput out = graphOutput(kLineGraph, {{1}, {2}}, 1);
    // A 70000-byte title cannot be written, and the error text must name the title.
    out.title = std::string(70000, 't');
    doc.addOutput(out);
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(doc.write(bytes, &error));
    EXPECT_NE(error.find("title"), std::string::npos);

    doc.clearOutputs();
    out.title = "ok";
    // Removing a value leaves fewer values than the output's counts call for, so write refuses it.
    out.values.pop_back();
    doc.addOutput(out);
    EXPECT_FALSE(doc.write(bytes, &error));
    const std::string dir = freshScratchFolder("refuse");
    // A failed save must leave an existing file untouched, which the 3-byte file shows.
    writeFile(dir + "/R.MPR", {1, 2, 3});
    EXPECT_FALSE(doc.save(dir + "/R.MPR"));
    EXPECT_EQ(readBytes(dir + "/R.MPR"), (std::vector<std::uint8_t>{1, 2, 3})); // the old file stays
}

TEST(ReportDocument, OpenShowsMessagesAndReloadsOnlyAChangedFile) {
    // Message boxes are recorded rather than shown, so their text, caption and icon can be
    // checked.
    tilma::platform::ScriptedMessageBoxes boxes;
    const std::string dir = freshScratchFolder("reload");
    const std::string path = dir + "/00000042.MPR";
    CViewerDoc doc;
    // The file does not exist yet, so open fails with one hand-icon error box.
    EXPECT_FALSE(doc.open(path));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "An unexpected error occurred while reading " + path + ".");
    EXPECT_EQ(boxes.shown()[0].caption, "TILMA Report Viewer");
    EXPECT_EQ(boxes.shown()[0].type, tilma::platform::MB_ICONHAND);

    Bytes first;
    first.header(1, "a").graph(0, 1, 1, {1});
    writeFile(path, first.data);
    ASSERT_TRUE(doc.open(path));
    doc.setEmbeddedDrawing(true);
    // The unchanged file is not read again, and the embedded-drawing flag stays set.
    EXPECT_EQ(doc.reloadIfChanged(path), CViewerDoc::Reload::Unchanged);
    EXPECT_TRUE(doc.embeddedDrawing());

    // A replaced file is read again; the embedded-drawing flag is cleared.
    Bytes second;
    second.header(2, "b").graph(0, 1, 1, {1}).graph(0, 1, 1, {2}, 0, {}, {}, 1);
    // Written under another name and renamed over the path, so the document sees a replaced file.
    writeFile(dir + "/new", second.data);
    std::filesystem::rename(dir + "/new", path);
    EXPECT_EQ(doc.reloadIfChanged(path), CViewerDoc::Reload::Reloaded);
    EXPECT_EQ(doc.headerText(0), "b");
    EXPECT_EQ(doc.outputCount(), 2);
    EXPECT_FALSE(doc.embeddedDrawing());
    EXPECT_EQ(doc.reloadIfChanged(path), CViewerDoc::Reload::Unchanged);

    // A damaged replacement, or a vanished file, leaves the report as it was.
    boxes.clear();
    // Two bytes cannot be a report, so the reload fails with the format message and the two
    // outputs stay.
    writeFile(dir + "/new", {1, 0});
    std::filesystem::rename(dir + "/new", path);
    EXPECT_EQ(doc.reloadIfChanged(path), CViewerDoc::Reload::Failed);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Unexpected file format."});
    std::filesystem::remove(path);
    // A removed file also fails, and the report still has two outputs.
    EXPECT_EQ(doc.reloadIfChanged(path), CViewerDoc::Reload::Failed);
    EXPECT_EQ(doc.outputCount(), 2);
}
