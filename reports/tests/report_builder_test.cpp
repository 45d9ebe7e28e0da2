// A run's data sets, written through the model services' own writers, turned into a report and read
// back by the report document's reader.
#include "tilma/reports/code_keys.h"
#include "tilma/reports/html_report.h"
#include "tilma/reports/report_builder.h"
#include "tilma/reports/run_outputs.h"

#include "tilma/outview/annotations.h"
#include "tilma/outview/report_document.h"

#include "MODSVC32.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

using namespace tilma::reports;
using tilma::host::ModelConfig;
using tilma::host::ModelOutput;
using tilma::outview::COutput;
using tilma::outview::CViewerDoc;
namespace fs = std::filesystem;

namespace {

// Both colours go through the writers and come back unchanged: kRed as an annotation's text
// colour, kTeal as the first set's column colour.
constexpr int kRed = 0x020000FF;
constexpr int kTeal = 0x02808000;

// A fresh Sites-like folder, made current: the writers write into the current folder.
class RunFolder : public ::testing::Test {
protected:
    // Each test gets its own empty folder and a fresh 17.ODM, so records and data files from an
    // earlier test never reach readRun.
    void SetUp() override {
        // Out of the folder before it is made afresh.
        fs::current_path(std::getenv("TILMA_TEST_SCRATCH"));
        folder_ = tilma::test::freshScratchFolder("run");
        fs::current_path(folder_);
        // Every ODM_WriteRecord here uses the run key "17", and readRun reads the 17.ODM those
        // records go to.
        ODM_Reset("17");
    }

    // Binary mode writes the text byte for byte, so a table's "\r\n" line ends reach the reader as
    // given.
    void writeData(const std::string& name, const std::string& text) {
        std::ofstream(folder_ + "/" + name + ".ODD", std::ios::binary) << text;
    }

    // A graph data set of `sets` sets and `points` points with an attach mask, recorded in 17.ODM.
    // With `annotated` the graph's annotation file is started afresh, for GSA_ calls to fill.
    void writeGraph(const std::string& name, const std::string& title, int sets, int points, int attach,
                    const std::string& data, bool annotated = false) {
        writeData(name, data);
        // The settings made between ODS_Open and ODS_WriteFile are the ones the report reads back;
        // the first test checks title, left title, axis styles, y maximum, start, interval, attach
        // mask and column 0's colour, flags and pattern.
        ODS_Open("17");
        ODS_SetGraphTitle(title.c_str());
        ODS_SetLeftTitle("%");
        ODS_SetNumSets(sets);
        ODS_SetNumPoints(points);
        ODS_SetXAxisStyle(256);
        ODS_SetYAxisStyle(204);
        ODS_SetYAxisMax(100);
        // The report keeps this product unchanged as startMinutes (13149 * 1440 = 18,934,560), and
        // the 60 below as intervalMinutes.
        ODS_SetStartDate(13149 * 1440);
        ODS_SetStartDateInterval(60);
        // Each set bit names another output by its index in the report: 6 sets bits 1 and 2. The
        // hidden-outputs test shows the bits being renumbered.
        ODS_SetAttachXAxis(attach);
        ODS_SetColumnColour(0, kTeal);
        ODS_SetColumnThickLines(0, 1);
        ODS_SetColumnPattern(0, 75);
        // Without this the graph has no annotation file; ScabB in the first test is written this
        // way and its annotations come back empty.
        if (annotated) {
            ODS_SetGraphicAnnotations(1);
            GSA_Reset(name.c_str());
        }
        // An ASSERT in a void helper only leaves the helper, so callers wrap writeGraph and
        // writeTable in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(ODS_WriteFile(name.c_str()), 1);
        // Graphs are recorded with the whole rectangle 0,0,100,100; tables below use 0,0,0,0,
        // which the report widens to the whole page.
        ASSERT_EQ(ODM_WriteRecord("17", name.c_str(), 0, 0, 100, 100), 1);
    }

    // widths holds a stored width for each column by index, and 0 leaves that column to be sized
    // from its text. In the first test {0, 12} becomes positions 15 and 15 + 12 = 27, since
    // positions add up from the left.
    void writeTable(const std::string& name, const std::string& title, int columns, int rows,
                    const std::string& data, std::vector<int> widths = {}) {
        writeData(name, data);
        ODS_Open("17");
        ODS_SetGraphTitle(title.c_str());
        ODS_SetNumSets(columns);
        ODS_SetNumPoints(rows);
        for (std::size_t i = 0; i < widths.size(); ++i)
            ODS_SetTableColumnWidth(int(i), widths[i]);
        ASSERT_EQ(ODS_WriteFile(name.c_str()), 1);
        ASSERT_EQ(ODM_WriteRecord("17", name.c_str(), 0, 0, 0, 0), 1);
    }

    // EXPECT rather than ASSERT: a failed read still returns a run, and the error text is printed
    // with the failure.
    RunOutputs readRun() {
        RunOutputs run;
        std::string error;
        EXPECT_TRUE(readRunOutputs(folder_ + "/17.ODM", run, error)) << error;
        return run;
    }

    // The report through the report file: built, written and read back as the viewer reads it.
    CViewerDoc compiled(const ModelConfig& config, std::vector<std::string>* notes = nullptr,
                        const std::string& model = "SCABMOD") {
        // buildReport gets a notes vector either way; callers that pass none have their notes
        // collected here and dropped.
        std::vector<std::string> ignored;
        // The header values are site, farm, model name, class, run time and model id. The title
        // puts the class first: "Fruit.Scab on North Block (Orchard Farm) at 2005/04/20 12:00:00".
        const CViewerDoc built = buildReport(
            readRun(), config, {"North Block", "Orchard Farm", "Scab", "Fruit", "2005/04/20 12:00:00", model},
            notes ? *notes : ignored);
        // Writing the report to bytes and reading them back checks what the viewer would parse,
        // not the object buildReport returned.
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(built.write(bytes, &error)) << error;
        CViewerDoc read;
        const auto result = read.read(bytes.data(), bytes.size());
        EXPECT_TRUE(result.ok);
        // No reader messages means the written file passed the reader without complaint, not just
        // well enough to open.
        EXPECT_TRUE(result.messages.empty());
        return read;
    }

    // The scratch folder, which is also the current directory for the whole test.
    std::string folder_;
};

// The arguments run name, type, page, x, y, w, h, but the record holds show second; show defaults
// to 1 and 0 hides the output. Config pages count from 1 and report pages from 0, and y 60 with h
// 40 becomes top 60, bottom 100.
ModelOutput output(const std::string& name, int type, int page, int x, int y, int w, int h, int show = 1) {
    return {name, show, type, page, x, y, w, h};
}

} // namespace

TEST_F(RunFolder, GraphsWithAnnotationsAndATableArePlacedAsConfigured) {
    // Three sets of four points but only two data lines, so the last two rows must come back as
    // missing values.
    ASSERT_NO_FATAL_FAILURE(writeGraph("ScabA", "ORVA Leaf Scab", 3, 4, 6,
                                       "    1.00,    2.00,  -99.00\n    3.50,  -98.00,    4.00\n", true));
    ASSERT_EQ(GSA_Text("ScabA", -1e-80, -1e-80, " Conidia", 0, kRed, 0), 1);
    ASSERT_EQ(GSA_Line("ScabA", 1, 2, 3, 4, 0, 2, 0), 1);
    // "1.25e+01" parses to 12.5, while the text line and 1e300 both become -99.
    ASSERT_NO_FATAL_FAILURE(writeGraph("ScabB", "Temperature", 1, 3, 5, "1.25e+01\nnot a number\n1e300\n"));
    // Each row is pairs of text and flag. The third row's trailing comma is dropped, and widths
    // {0, 12} leave column 1 sized from its text.
    ASSERT_NO_FATAL_FAILURE(
        writeTable("SCABTAB", "Scab Summary Table", 2, 3,
                   "Forecast of Leaf Scab: North,1024,,0\r\nTime When,135,Forecast % of,134\r\n"
                   "20 Apr 2005 12:00,131,   12.50,131,\r\n",
                   {0, 12}));

    ModelConfig config;
    config.outputs = {output("ORVA Leaf Scab", 0, 1, 0, 0, 100, 60),
                      output("Temperature", 0, 1, 0, 60, 100, 40),
                      output("Scab Summary Table", 100, 2, 0, 0, 100, 100)};
    const CViewerDoc report = compiled(config);

    EXPECT_EQ(report.title(), "Fruit.Scab on North Block (Orchard Farm) at 2005/04/20 12:00:00");
    ASSERT_EQ(report.outputCount(), 3);
    EXPECT_EQ(report.pageCount(), 2);

    const COutput& leaf = report.output(0);
    EXPECT_EQ(leaf.type, 0);
    EXPECT_EQ(leaf.title, "ORVA Leaf Scab");
    EXPECT_EQ(leaf.leftTitle, "%");
    // Config page 1 becomes page 0, and x 0, y 0, w 100, h 60 becomes left 0, top 0, right 100,
    // bottom 60.
    EXPECT_EQ(std::tie(leaf.page, leaf.left, leaf.top, leaf.right, leaf.bottom),
              std::tuple(0, 0, 0, 100, 60));
    EXPECT_EQ(std::tie(leaf.columnCount, leaf.rowCount), std::tuple(3, 4));
    EXPECT_EQ(std::tie(leaf.xStyle, leaf.yStyle, leaf.intervalMinutes), std::tuple(256, 204, 60));
    EXPECT_EQ(leaf.startMinutes, 13149 * 1440);
    EXPECT_EQ(leaf.yMaximum, 100);
    EXPECT_EQ(leaf.attachMask, 6) << "data sets 1 and 2 keep their places";
    EXPECT_EQ(leaf.columns[0].colour, std::uint32_t(kTeal));
    EXPECT_EQ(leaf.columns[0].pattern, 75);
    EXPECT_EQ(leaf.columns[0].flags, 1);
    EXPECT_EQ(leaf.columns[1].colour, 0x02FF0000u) << "the set keeps its default colour";
    // Two lines for four points: the rows without a line are missing values.
    const std::vector<double> values{1, 2, -99, 3.5, -98, 4, -99, -99, -99, -99, -99, -99};
    // The values are row by row, three sets to a row: 3 × 4 = 12 values.
    EXPECT_EQ(leaf.values, values);
    const auto annotations = tilma::outview::parseAnnotations(leaf.annotations);
    ASSERT_EQ(annotations.size(), 2u);
    EXPECT_EQ(annotations[0].text, " Conidia");
    EXPECT_EQ(annotations[0].textColour, std::uint32_t(kRed));
    EXPECT_EQ(annotations[1].type, tilma::outview::kAnnotationLine);

    const COutput& temperature = report.output(1);
    EXPECT_EQ(std::tie(temperature.page, temperature.top, temperature.bottom), std::tuple(0, 60, 100));
    EXPECT_EQ(temperature.values, (std::vector<double>{12.5, -99, -99})) << "text and 1e300 cannot be drawn";
    EXPECT_EQ(temperature.attachMask, 5);
    EXPECT_TRUE(temperature.annotations.empty());

    const COutput& table = report.output(2);
    EXPECT_TRUE(table.isTable());
    EXPECT_EQ(std::tie(table.page, table.columnCount, table.rowCount, table.attachMask),
              std::tuple(1, 2, 3, 0));
    EXPECT_EQ(table.cellText(0, 0), "Forecast of Leaf Scab: North");
    EXPECT_EQ(table.cellFlag(0, 0), 1024);
    EXPECT_EQ(table.cellText(2, 0), "20 Apr 2005 12:00");
    EXPECT_EQ(table.cellText(2, 1), "   12.50");
    EXPECT_EQ(table.cellFlag(2, 1), 131);
    // Column 1 has no stored width: its longest clipped text, "20 Apr 2005 12:00" (17 characters),
    // takes 15 units; column 2 keeps its 12.
    EXPECT_EQ(table.columnPositions, (std::vector<std::int64_t>{15, 27}));
}

TEST_F(RunFolder, HiddenOutputsLeaveTheReportAndTheAttachMasksFollow) {
    ASSERT_NO_FATAL_FAILURE(writeGraph("ScabA", "ORVA Leaf Scab", 1, 2, 6, "1\n2\n"));
    ASSERT_NO_FATAL_FAILURE(writeGraph("ScabB", "Temperature", 1, 2, 5, "3\n4\n"));
    ASSERT_NO_FATAL_FAILURE(writeGraph("ScabC", "Wetness", 1, 2, 3, "0\n1\n"));
    ModelConfig config;
    config.outputs = {output("ORVA Leaf Scab", 0, 1, 0, 0, 100, 60),
                      output("Temperature", 0, 1, 0, 60, 100, 25, 0),
                      output("Wetness", 8, 1, 0, 85, 100, 15)};
    // Hiding Temperature renumbers the outputs. ORVA Leaf Scab's mask 6 named Temperature (bit 1)
    // and Wetness (bit 2); Wetness is now output 1, so the mask becomes 2. Wetness's mask 3 named
    // outputs 0 and 1; only bit 0 is left, giving 1.
    const CViewerDoc report = compiled(config);
    ASSERT_EQ(report.outputCount(), 2);
    EXPECT_EQ(report.output(0).attachMask, 2) << "Wetness is output 1 now";
    EXPECT_EQ(report.output(1).title, "Wetness");
    EXPECT_EQ(report.output(1).type, 8);
    EXPECT_EQ(report.output(1).attachMask, 1) << "the hidden Temperature's bit is gone";
}

TEST_F(RunFolder, DataSetsNoOutputNamesGetPagesOfTheirOwn) {
    ASSERT_NO_FATAL_FAILURE(writeGraph("TestA", "Test Graph", 2, 2, 0, "1,2\n3,4\n"));
    ASSERT_NO_FATAL_FAILURE(writeTable("TESTTAB", "Test Table", 2, 1, "Readings,143,7,131\n", {20, 10}));
    std::vector<std::string> notes;
    // With an empty configuration the data sets are placed in record order, each on its own page.
    // The check allows for two notes in all but does not read their text.
    const CViewerDoc report = compiled(ModelConfig(), &notes);
    ASSERT_EQ(report.outputCount(), 2);
    EXPECT_EQ(report.output(0).type, 0);
    EXPECT_EQ(report.output(0).page, 0);
    EXPECT_EQ(report.output(1).type, 100) << "its data holds text";
    EXPECT_EQ(report.output(1).page, 1);
    EXPECT_EQ(std::tie(report.output(1).right, report.output(1).bottom), std::tuple(100, 100))
        << "an empty output record rectangle is the whole page";
    // Stored widths 20 and 10 give positions 20 and 20 + 10 = 30.
    EXPECT_EQ(report.output(1).columnPositions, (std::vector<std::int64_t>{20, 30}));
    EXPECT_EQ(notes.size(), 2u);
}

TEST_F(RunFolder, FileOutputsShowTheDataFileLineByLine) {
    ASSERT_NO_FATAL_FAILURE(writeTable("NOTES", "Notes", 1, 1, "first line\nsecond, with a comma\n"));
    ModelConfig config;
    // Type 200 shows the data file itself: each line becomes one row of a single column with its
    // commas kept, so two lines make two rows although the table declared one.
    config.outputs = {output("Notes", 200, 3, 0, 0, 100, 100)};
    const CViewerDoc report = compiled(config);
    ASSERT_EQ(report.outputCount(), 1);
    const COutput& file = report.output(0);
    EXPECT_TRUE(file.isTable());
    EXPECT_EQ(file.page, 2);
    EXPECT_EQ(file.rowCount, 2);
    EXPECT_EQ(file.cellText(1, 0), "second, with a comma");
    EXPECT_EQ(file.cellFlag(1, 0), kFileLineFlags);
}

// The fireblight label graph and summary table show codes: the report names each row of the graph and
// says every code in words above its rows, and starts the table with the key of its signs and labels.
TEST_F(RunFolder, OutputsThatShowCodesGetTheirKeys) {
    ASSERT_NO_FATAL_FAILURE(writeGraph("FireB", "ORVA Fireblight", 1, 3, 1, "0\n0\n0\n", true));
    // The model's own annotation sits at x 1, so the key loop below, which keeps only annotations
    // at the axis minimum, leaves it out.
    ASSERT_EQ(GSA_Text("FireB", 1, 0.4, "R", 14, 0, 0), 1);
    ASSERT_NO_FATAL_FAILURE(
        writeTable("FIRETAB", "Summary Table", 4, 2,
                   "North,13,,12,,12,,14\n"
                   "1 May 2005,131,\"m H . H 3\",387,\"R01     D01  f\",387,\"r01\",387\n"));
    ModelConfig config;
    config.outputs = {output("ORVA Fireblight", 0, 1, 0, 0, 100, 80),
                      output("Summary Table", 100, 2, 0, 0, 100, 100)};

    // The same files are compiled under two model ids: keys come from the model id, not from the
    // output names.
    for (const char* model : {"FIREMOD", "SCABMOD"}) {
        const CViewerDoc report = compiled(config, nullptr, model);
        ASSERT_EQ(report.outputCount(), 2);
        const auto notes = tilma::outview::parseAnnotations(report.output(0).annotations);
        const COutput& table = report.output(1);
        if (std::string(model) != "FIREMOD") {
            EXPECT_EQ(notes.size(), 1u) << "another model's outputs of the same names show no codes";
            EXPECT_EQ(table.rowCount, 2);
            continue;
        }
        std::vector<std::pair<double, std::string>> rows;
        std::string key;
        // Added annotations start at the axis minimum. Those at the axis maximum form the key, one
        // text line each; the others name a graph row at their y, from 0.2 to 0.8.
        for (const auto& note : notes) {
            if (note.x1 != tilma::outview::kAtAxisMinimum)
                continue;
            if (note.y1 == tilma::outview::kAtAxisMaximum)
                key += note.text + "\n";
            else
                rows.emplace_back(note.y1, note.text);
        }
        EXPECT_EQ(rows, (std::vector<std::pair<double, std::string>>{{0.2, " Shoot infections"},
                                                                     {0.4, " Blossom infections"},
                                                                     {0.6, " Shoot symptoms"},
                                                                     {0.8, " Blossom symptoms"}}));
        for (const char* code : {"r rain", "R rain after a warm spell", "* severe weather", "D symptoms due",
                                 "? a dry warm day"})
            EXPECT_NE(key.find(code), std::string::npos) << code;
        std::size_t start = 0;
        // Every line of the key, up to its last newline, must be at most kKeyLineLength
        // characters.
        for (std::size_t end; (end = key.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, kKeyLineLength) << "the key's lines fit the graph";

        ASSERT_GT(table.rowCount, 2);
        EXPECT_EQ(table.cellText(0, 0), "Key to the codes");
        // The key's rows come first and the model's two rows last, so the model's first row sits
        // at rowCount - 2.
        const int first = table.rowCount - 2; // the model's own rows follow the key
        EXPECT_EQ(table.cellText(first, 0), "North");
        EXPECT_EQ(table.cellText(first + 1, 2), "R01     D01  f");
        std::string words;
        // Cells are joined with "|", so one search can span a cell boundary, such as a code and
        // its meaning in "R01|by rain after a warm spell|".
        for (int row = 0; row < first; ++row)
            for (int column = 0; column < table.columnCount; ++column)
                words += table.cellText(row, column) + "|";
        for (const char* text :
             {"4th sign: rain (mm): blank below 0.1, . 0.1+, m 1+, H 3+, X 10+, U 20+|",
              "R01|by rain after a warm spell|", "f|in flower", "*01|after severe weather"})
            EXPECT_NE(words.find(text), std::string::npos) << text;
    }
}

// A graph whose own annotations fill the report's 16-bit block leaves no room for a key: the report is
// written without it, and says so.
TEST_F(RunFolder, AKeyTheReportHasNoRoomForIsLeftOutWithANote) {
    ASSERT_NO_FATAL_FAILURE(writeGraph("FireB", "ORVA Fireblight", 1, 3, 1, "0\n0\n0\n", true));
    // 2100 texts × 31 bytes = 65,100 bytes, near the 65,535 a 16-bit size can count, so the key
    // has no room. The graph keeps all 2100 and the report gives one note.
    for (int i = 0; i < 2100; ++i) // 31 bytes each
        ASSERT_EQ(GSA_Text("FireB", 1, 0.4, "R", 14, 0, 0), 1);
    ModelConfig config;
    config.outputs = {output("ORVA Fireblight", 0, 1, 0, 0, 100, 80)};
    std::vector<std::string> notes;
    const CViewerDoc report = compiled(config, &notes, "FIREMOD");
    ASSERT_EQ(report.outputCount(), 1);
    EXPECT_EQ(tilma::outview::parseAnnotations(report.output(0).annotations).size(), 2100u);
    EXPECT_EQ(notes, std::vector<std::string>{"ORVA Fireblight: no room for the key of its codes"});
}

// The mildew model's temperatures are told apart by colour alone: the report names them in their
// colours, as a legend from the axes' origin.
TEST_F(RunFolder, SetsToldApartByColourAloneGetALegend) {
    // Two sets whose only difference is colour get a legend. Each entry is written in its set's
    // colour at the axes' origin, and its lineOffset, the set index, puts it on its own line.
    ASSERT_NO_FATAL_FAILURE(writeGraph("MildewB", "Min / Max Temperatures", 2, 2, 5, "20,10\n21,11\n"));
    ModelConfig config;
    config.outputs = {output("Min / Max Temperatures", 0, 1, 0, 60, 100, 25)};
    const CViewerDoc report = compiled(config, nullptr, "MILDMOD");
    ASSERT_EQ(report.outputCount(), 1);
    const COutput& graph = report.output(0);
    const auto legend = tilma::outview::parseAnnotations(graph.annotations);
    ASSERT_EQ(legend.size(), 2u);
    const char* names[] = {" Maximum", " Minimum"};
    for (std::size_t set = 0; set < 2; ++set) {
        EXPECT_EQ(legend[set].text, names[set]);
        EXPECT_EQ(legend[set].textColour, graph.columns[set].colour);
        EXPECT_EQ(std::tie(legend[set].x1, legend[set].y1, legend[set].lineOffset),
                  std::tuple(tilma::outview::kAtAxisMinimum, tilma::outview::kAtAxisMinimum, int(set)));
    }
}

TEST(TableRows, TextAndCodePairs) {
    // parseTableRow reads text and flag pairs. Absent cells become "" and 0, and a trailing comma
    // is dropped. A comma not followed by a number stays in the text ("Smith, J"), so a single
    // column "a,b" keeps the whole line with flag 0. Quotes around a text are removed, and a lone
    // quote stays as text.
    const struct {
        const char* line;
        int columns;
        std::vector<std::pair<std::string, int>> cells;
    } cases[] = {
        {"a,1,b,2", 2, {{"a", 1}, {"b", 2}}},
        {",0,,0", 2, {{"", 0}, {"", 0}}},
        {"a,1", 3, {{"a", 1}, {"", 0}, {"", 0}}},
        {"x,131,y,131,", 2, {{"x", 131}, {"y", 131}}},
        {"Smith, J,4,b,2", 2, {{"Smith, J", 4}, {"b", 2}}},
        {"1,2,3,4", 2, {{"1", 2}, {"3", 4}}},
        {"a,b", 1, {{"a,b", 0}}},
        {"1 May,131,\"m   H 4\",387,\" \",387", 3, {{"1 May", 131}, {"m   H 4", 387}, {" ", 387}}},
        {"\"a, b\",1,\",2", 2, {{"a, b", 1}, {"\"", 2}}},
        {"", 1, {{"", 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTableRow(c.line, c.columns), c.cells) << c.line;
}

// Only web, mail and relative targets become links; a script or any other scheme, however a browser
// would still read it (case, blanks before it, a line end inside it), is shown as text.
TEST(HtmlLinks, OnlyWebMailAndRelativeTargetsBecomeLinks) {
    const struct {
        const char* target;
        bool link;
    } cases[] = {
        {"http://example.org/a", true},
        {"HTTPS://example.org", true},
        {"mailto:advice@example.org", true},
        {"notes/page.htm#top", true},
        {"page.htm?a=b:c", true},
        {"javascript:alert(1)", false},
        {" JavaScript:alert(1)", false},
        {"java\nscript:alert(1)", false},
        {"data:text/html,x", false},
        {"file:///etc/passwd", false},
        {"\x01vbscript:x", false},
    };
    for (const auto& c : cases) {
        // linksHtml takes "label<tab>target". A refused target is shown as "label (target)" inside
        // a span, as the last check spells out.
        const std::string html = linksHtml(std::string("Label\t") + c.target);
        EXPECT_EQ(isSafeLinkTarget(c.target), c.link) << c.target;
        EXPECT_EQ(html.find("<a href=") != std::string::npos, c.link) << html;
    }
    EXPECT_EQ(linksHtml("Run\tjavascript:go()"),
              "<p class=\"links\"><span>Run (javascript:go())</span></p>\n");
}

TEST_F(RunFolder, DamagedRunFilesAreRefusedOrCutToWholeRecords) {
    // One graph with one kept text annotation, then torn bytes appended to its annotation file.
    // The reader keeps the whole 34-byte record and reports the torn tail as one note.
    ASSERT_NO_FATAL_FAILURE(writeGraph("TestA", "Test Graph", 1, 1, 0, "1\n", true));
    ASSERT_EQ(GSA_Text("TestA", 0, 0, "kept", 0, 0, 0), 1);
    std::ofstream(folder_ + "/TestA.ODA", std::ios::app | std::ios::binary)
        << std::string("\x03\x00\x40\x00xy", 6);
    RunOutputs run;
    std::string error;
    ASSERT_TRUE(readRunOutputs(folder_ + "/17.ODM", run, error)) << error;
    EXPECT_EQ(run.dataSets[0].annotations.size(), 34u) << "the whole text record, not the torn one";
    EXPECT_EQ(run.notes.size(), 1u);

    // An output record file cut inside a record, and a data set without its data file.
    std::ofstream(folder_ + "/17.ODM", std::ios::app | std::ios::binary) << "TESTTAB";
    EXPECT_FALSE(readRunOutputs(folder_ + "/17.ODM", run, error));
    EXPECT_NE(error.find("not a whole number of records"), std::string::npos) << error;
    // The reset drops those bytes, so the only record is TestA, whose data file is then removed
    // and named in the error.
    ODM_Reset("17");
    ASSERT_EQ(ODM_WriteRecord("17", "TestA", 0, 0, 100, 100), 1);
    fs::remove(folder_ + "/TestA.ODD");
    EXPECT_FALSE(readRunOutputs(folder_ + "/17.ODM", run, error));
    EXPECT_NE(error.find("TestA.ODD"), std::string::npos) << error;
    EXPECT_FALSE(readRunOutputs(folder_ + "/NONE.ODM", run, error));

    // A run without records is handed over as its one data set.
    writeData("17", "5\n");
    ODS_Open("17");
    ODS_SetGraphTitle("Single");
    ASSERT_EQ(ODS_WriteFile("17"), 1);
    ASSERT_TRUE(readRunOutputs(folder_ + "/17.ODS", run, error)) << error;
    ASSERT_EQ(run.dataSets.size(), 1u);
    EXPECT_EQ(run.dataSets[0].graphTitle, "Single");
    EXPECT_EQ(run.fieldKey, "17");
}
