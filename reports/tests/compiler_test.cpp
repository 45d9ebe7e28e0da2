// The report compilers as the host starts them: separate programs over a real register, the test
// model's run outputs and the [TILMA] Compiler hand-shake.
#include "host_test_support.h"
#include "season_fixture.h"

#include "tilma/reports/compiler_run.h"

#include "tilma/host/batch_run.h"
#include "tilma/host/model_config.h"
#include "tilma/host/reports.h"
#include "tilma/outview/annotations.h"
#include "tilma/outview/report_document.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace tilma;
namespace fs = std::filesystem;

namespace {

using host::test::runProgram;
using host::test::shellWord;
using Outcome = host::test::ProgramOutcome;

int compilerValue() {
    return platform::readProfileInt("TILMA.INI", "TILMA", "Compiler", -1);
}

// Not fatal: whatever the test checks next fails too when the hand-shake could not be started.
void setCompilerBusy() {
    EXPECT_TRUE(platform::writeProfileString("TILMA.INI", "TILMA", "Compiler", "1"));
}

void installCompiler(const char* program, const char* name) {
    fs::create_directories(host::test::dir(TRH_DIR_OUTPUTS));
    fs::copy_file(program, host::test::dir(TRH_DIR_OUTPUTS) + "/" + name,
                  fs::copy_options::overwrite_existing);
}

// The value the compiler ended the hand-shake with, once it is no longer 1.
int compilerResult() {
    for (int i = 0; i < 600 && compilerValue() == 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return compilerValue();
}

// Pixels of a band of rows (in percent of the height) that are not white.
int inkBetween(const QImage& image, int topPercent, int bottomPercent) {
    int ink = 0;
    for (int y = image.height() * topPercent / 100; y < image.height() * bottomPercent / 100; ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return ink;
}

class CompilerRun : public host::test::HostTest {
protected:
    // Report numbers start again with every register: so do the reports.
    void SetUp() override {
        HostTest::SetUp();
        fs::remove_all(host::test::dir(TRH_DIR_REPORTS));
    }

    // TILMA32 --run TESTMOD for a new field with an archive; the run's files stay in Sites.
    std::string runTestModel() {
        const std::string field = addField(true);
        EXPECT_EQ(TDB_AttachClassToModel("TESTMOD", "Fruit"), 1);
        const Outcome run = runProgram(shellWord(TILMA32_PROGRAM) + " --run TESTMOD " + field);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return field;
    }

    std::string outputFile(const std::string& field) const { return sites() + "/" + field + ".ODM"; }
    std::string configFile() const { return host::test::dir(TRH_DIR_MODELS) + "/TESTMOD.DAT"; }

    Outcome compile(const char* program, const std::string& field) {
        setCompilerBusy();
        return runProgram(shellWord(program) + " " + shellWord(outputFile(field)) + " " +
                          shellWord(configFile()));
    }
};

} // namespace

// A model run in batch mode starts the compiler installed in Outputs, which numbers the report and
// writes it where the viewer will look.
TEST_F(CompilerRun, ARunEndsInAReportTheViewerReads) {
    installCompiler(CHARTBOOK32_PROGRAM, "CHARTBOOK32");
    const std::string field = runTestModel();
    // The batch run does not wait: the compiler ends the hand-shake by itself.
    ASSERT_EQ(compilerResult(), 0);

    const int number = TDB_GetReportID(field.c_str(), "TESTMOD", nullptr, nullptr, nullptr, nullptr);
    const std::string path = host::test::dir(TRH_DIR_REPORTS) + "/" + host::reportNumberText(number) + ".MPR";
    EXPECT_EQ(host::reportPath(number, ".MPR"), path);
    outview::CViewerDoc report;
    ASSERT_TRUE(report.open(path));
    EXPECT_EQ(report.title().substr(0, 43), "Fruit.Test Model on North Block (Orchard Fa");
    ASSERT_EQ(report.outputCount(), 2);
    EXPECT_EQ(report.pageCount(), 2);

    // The test model's own outputs place its graph on page 1 and its table on page 2, half a page each.
    const outview::COutput& graph = report.output(0);
    EXPECT_EQ(graph.title, "Test Graph");
    EXPECT_EQ(std::tie(graph.type, graph.page, graph.top, graph.bottom), std::tuple(0, 0, 0, 50));
    EXPECT_EQ(graph.columnCount, 3);
    ASSERT_GE(graph.rowCount, 2);
    EXPECT_EQ(graph.value(1, 0), 1);
    EXPECT_EQ(graph.value(1, 2), 99);
    const auto annotations = outview::parseAnnotations(graph.annotations);
    ASSERT_EQ(annotations.size(), 1u);
    EXPECT_EQ(annotations[0].text, " Conidia");

    const outview::COutput& table = report.output(1);
    EXPECT_EQ(std::tie(table.type, table.page, table.top, table.bottom), std::tuple(100, 1, 50, 100));
    EXPECT_EQ(table.cellText(0, 0), "Readings");
    EXPECT_EQ(table.cellFlag(0, 0), 143);
    EXPECT_EQ(table.cellText(0, 1), std::to_string(graph.rowCount));
    EXPECT_EQ(table.columnPositions, (std::vector<std::int64_t>{20, 30}));
}

TEST_F(CompilerRun, TheHtmlReportHasASectionPerPageWithItsGraphsAndTables) {
    // The run's own compile only acknowledges (the suite's compilers would compile in the run).
    host::test::installAcknowledgingCompiler(host::test::dir(TRH_DIR_OUTPUTS), "ACKNOWLEDGE");
    platform::writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", "ACKNOWLEDGE");
    const std::string field = runTestModel();
    const Outcome html = compile(WEBREPORT32_PROGRAM, field);
    ASSERT_EQ(html.exitCode, 0) << html.errors;
    EXPECT_EQ(compilerValue(), 0);

    const int number = TDB_GetReportID(field.c_str(), "TESTMOD", nullptr, nullptr, nullptr, nullptr);
    const std::string page = host::test::fileBytes(host::reportPath(number, "\\INDEX.HTM"));
    for (const char* part :
         {"<meta charset=\"utf-8\">", "<title>Fruit.Test Model on North Block",
          "<section class=\"page\" id=\"page1\">", "<section class=\"page\" id=\"page2\">",
          "<caption>Test Table</caption>", "<td class=\"l r t b centre clip\">Readings</td>"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
    const auto svg = page.find("<svg");
    ASSERT_NE(svg, std::string::npos);
    EXPECT_LT(svg, page.find("id=\"page2\"")) << "the graph is drawn on the first page";
    EXPECT_EQ(page.find("<svg", svg + 1), std::string::npos) << "the table page has no picture";
    EXPECT_EQ(page.find("<?xml"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);

    // The index of all reports, refreshed with every HTML report and on its own.
    fs::remove(host::allReportsPath());
    setCompilerBusy();
    const Outcome index = runProgram(shellWord(WEBREPORT32_PROGRAM) + " --index");
    ASSERT_EQ(index.exitCode, 0) << index.errors;
    EXPECT_EQ(compilerValue(), 0);
    const std::string all = host::test::fileBytes(host::allReportsPath());
    const std::string numberText = host::reportNumberText(number);
    EXPECT_NE(all.find("<td>North Block</td><td>Test Model</td><td>Fruit</td>"), std::string::npos) << all;
    EXPECT_NE(all.find("<a href=\"" + numberText + "/INDEX.HTM\">"), std::string::npos) << all;
    EXPECT_EQ(all.find(numberText + ".MPR"), std::string::npos) << "no standard report was compiled";
}

// A model configuration with an output of a kind no report knows (9999) is a damaged file: the
// report is made from the model's own outputs, which the viewer draws, and the compiler says so.
TEST_F(CompilerRun, AnOutputKindOutOfRangeMakesTheConfigurationDamaged) {
    const std::string field = runTestModel();
    host::ModelConfig config;
    ASSERT_EQ(host::queryModelConfig("TESTMOD", config), 1);
    config.outputs[0].type = 9999;
    ASSERT_TRUE(host::writeModelConfigFile(configFile(), "Test Model", config));
    const Outcome run = compile(CHARTBOOK32_PROGRAM, field);
    fs::remove(configFile());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("CHARTBOOK32: note: the model configuration " + configFile() +
                              " is damaged; the model's own outputs are used"),
              std::string::npos)
        << run.errors;
    const int number = TDB_GetReportID(field.c_str(), "TESTMOD", nullptr, nullptr, nullptr, nullptr);
    outview::CViewerDoc report;
    ASSERT_TRUE(report.open(host::reportPath(number, ".MPR")));
    ASSERT_EQ(report.outputCount(), 2);
    EXPECT_EQ(report.output(0).type, 0);
    EXPECT_EQ(report.output(1).type, 100);
}

// Whatever happens, the compiler ends the host's wait with a value other than 1.
TEST_F(CompilerRun, EveryEndingIsHandedToTheWaitingHost) {
    const std::string field = runTestModel();
    const std::string noRegister =
        "ODBCINI=" + shellWord(std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/none.ini") + " ";
    const struct {
        std::string commandLine;
        int code;
        const char* reason;
    } cases[] = {
        {shellWord(CHARTBOOK32_PROGRAM), reports::kBadArguments, "usage: CHARTBOOK32"},
        {shellWord(WEBREPORT32_PROGRAM) + " a b c", reports::kBadArguments, "usage: WEBREPORT32"},
        {shellWord(CHARTBOOK32_PROGRAM) + " " + shellWord(sites() + "/NONE.ODM") + " " +
             shellWord(configFile()),
         reports::kOutputsUnreadable, "NONE.ODM"},
        {noRegister + shellWord(CHARTBOOK32_PROGRAM) + " " + shellWord(outputFile(field)) + " " +
             shellWord(configFile()),
         reports::kNoReportNumber, "register database"},
        {noRegister + shellWord(WEBREPORT32_PROGRAM) + " --index", reports::kNoReportNumber,
         "register database"},
        {shellWord(CHARTBOOK32_PROGRAM) + " " + shellWord(outputFile(field)) + " " + shellWord(configFile()),
         reports::kCompiled, ""},
    };
    for (const auto& c : cases) {
        setCompilerBusy();
        const Outcome outcome = runProgram(c.commandLine);
        EXPECT_EQ(outcome.exitCode, c.code) << c.commandLine << "\n" << outcome.errors;
        EXPECT_EQ(compilerValue(), c.code) << c.commandLine;
        EXPECT_NE(outcome.errors.find(c.reason), std::string::npos) << outcome.errors;
    }

    // A report that cannot be written: the Reports folder is a file.
    fs::remove_all(host::test::dir(TRH_DIR_REPORTS));
    std::ofstream(host::test::dir(TRH_DIR_REPORTS)) << "in the way";
    EXPECT_EQ(compile(CHARTBOOK32_PROGRAM, field).exitCode, reports::kReportNotWritten);
    EXPECT_EQ(compilerValue(), reports::kReportNotWritten);
    fs::remove(host::test::dir(TRH_DIR_REPORTS));

    // A record names a data set beside it, never a file elsewhere.
    const std::string records = host::test::fileBytes(outputFile(field));
    std::ofstream(outputFile(field), std::ios::binary) << std::string(records).replace(0, 8, "../TestA");
    const Outcome outside = compile(CHARTBOOK32_PROGRAM, field);
    EXPECT_EQ(outside.exitCode, reports::kOutputsUnreadable);
    EXPECT_NE(outside.errors.find("names the data set '../TestA', which is not a plain file name"),
              std::string::npos)
        << outside.errors;
    std::ofstream(outputFile(field), std::ios::binary) << records;

    // A data file cut in a line, as a killed run leaves it, is no season to report.
    fs::resize_file(sites() + "/TestA.ODD", 100);
    const Outcome cut = compile(CHARTBOOK32_PROGRAM, field);
    EXPECT_EQ(cut.exitCode, reports::kOutputsUnreadable);
    EXPECT_NE(cut.errors.find("TestA.ODD ends in the middle of a line: the run that wrote it did not finish"),
              std::string::npos)
        << cut.errors;
}

// A register that another program holds locked cannot be listed: the index keeps its old page and a
// run says why, where they wrote an empty page and called the field unknown. sqlite3 holds the lock
// in an exclusive transaction until both have ended; the driver's busy wait is cut to a tenth of a
// second.
TEST_F(CompilerRun, ALockedRegisterIsReportedAndTheIndexKept) {
    const std::string field = runTestModel();
    fs::create_directories(host::test::dir(TRH_DIR_REPORTS));
    std::ofstream(host::allReportsPath()) << "the old page";
    std::string ini = host::test::fileBytes(register_.odbcIni);
    ini.replace(ini.find("Timeout=5000"), 12, "Timeout=100");
    std::ofstream(register_.odbcIni) << ini;
    db::test::disconnectAll();

    // Another program holds the register for as long as both commands run.
    const db::test::RegisterLock lock(register_);
    ASSERT_TRUE(lock.held());
    const Outcome index = runProgram(shellWord(WEBREPORT32_PROGRAM) + " --index");
    EXPECT_EQ(index.exitCode, reports::kNoReportNumber);
    EXPECT_NE(
        index.errors.find("WEBREPORT32: cannot read the register's reports: [SQLite]database is locked"),
        std::string::npos)
        << index.errors;
    EXPECT_EQ(host::test::fileBytes(host::allReportsPath()), "the old page");
    const Outcome run = runProgram(shellWord(TILMA32_PROGRAM) + " --run TESTMOD " + field);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("TILMA32: the register database cannot be read: [SQLite]database is locked"),
              std::string::npos)
        << run.errors;
}

using ScabReport = scab::test::ScabSeason;

// The scab model's run of the season, compiled and drawn: three linked hourly graphs on the first
// page, the summary table on the second.
TEST_F(ScabReport, ThreeGraphsAndTheSummaryTableOnTheirPages) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    fs::remove_all(host::test::dir(TRH_DIR_REPORTS));
    installCompiler(CHARTBOOK32_PROGRAM, "CHARTBOOK32");
    ASSERT_EQ(run(), host::kBatchRunOutputs) << errors_;
    ASSERT_EQ(compilerResult(), 0);

    const std::string path = host::reportPath(host::reportNumber(field_, "SCABMOD"), ".MPR");
    outview::CViewerDoc report;
    ASSERT_TRUE(report.open(path));
    EXPECT_EQ(report.title().substr(0, 44), "Fruit.Scab on North Block (Orchard Farm) at ")
        << "and the run's time";
    ASSERT_EQ(report.outputCount(), 4);
    const struct {
        const char* title;
        int type, page, top, bottom, columns, rows, attach;
    } outputs[] = {{"ORVA Leaf Scab", 0, 0, 0, 60, 3, 72, 6},
                   {"Temperature", 0, 0, 60, 85, 1, 72, 5},
                   {"Wetness", 8, 0, 85, 100, 1, 72, 3},
                   {"Scab Summary Table", 100, 1, 0, 100, 4, 20, 0}};
    for (int i = 0; i < 4; ++i) {
        const outview::COutput& out = report.output(i);
        const auto& expected = outputs[i];
        EXPECT_EQ(out.title, expected.title);
        EXPECT_EQ(
            std::tie(out.type, out.page, out.top, out.bottom, out.columnCount, out.rowCount, out.attachMask),
            std::tie(expected.type, expected.page, expected.top, expected.bottom, expected.columns,
                     expected.rows, expected.attach))
            << expected.title;
    }
    EXPECT_EQ(report.output(1).value(0, 0), 8.0) << "the first hour's temperature";
    EXPECT_EQ(outview::parseAnnotations(report.output(0).annotations).size(), 3u) << "the legend";
    const outview::COutput& summary = report.output(3);
    EXPECT_EQ(summary.cellText(2, 0), "Cox - High Susceptibility - 2.Moderate Scab Conidia");
    EXPECT_EQ(summary.cellFlag(2, 0), 1037);
    EXPECT_EQ(summary.cellText(5, 2), "   87.09");

    // The renderer draws both pages: every graph's band and the table carry ink.
    for (int page : {1, 2}) {
        const std::string picture = std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/scab-page.png";
        const Outcome drawn = runProgram(shellWord(MPRRENDER_PROGRAM) + " " + shellWord(path) + " --page " +
                                         std::to_string(page) + " --out " + shellWord(picture));
        ASSERT_EQ(drawn.exitCode, 0) << drawn.errors;
        const QImage image(QString::fromStdString(picture));
        ASSERT_FALSE(image.isNull());
        if (page == 1)
            for (const auto& band : {std::pair{5, 55}, std::pair{62, 83}, std::pair{87, 98}})
                EXPECT_GT(inkBetween(image, band.first, band.second), image.width() * 2) << band.first;
        else
            EXPECT_GT(inkBetween(image, 0, 50), image.width() * 2);
    }
}

TEST(CompilerHandshake, AnUnfinishedRunReportsAFailure) {
    ASSERT_TRUE(platform::writeProfileString("TILMA.INI", "TILMA", "Compiler", "1"));
    { reports::CompilerHandshake handshake; }
    EXPECT_EQ(compilerValue(), reports::kUnexpectedFailure);
    {
        reports::CompilerHandshake handshake;
        EXPECT_TRUE(handshake.finish(1));
        EXPECT_EQ(compilerValue(), reports::kUnexpectedFailure) << "1 would keep the host waiting";
        EXPECT_TRUE(handshake.finish(reports::kCompiled));
    }
    EXPECT_EQ(compilerValue(), reports::kCompiled) << "a finished run is not overwritten";
}
