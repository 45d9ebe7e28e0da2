// Report numbers and paths, the report medium, the Reports menu and how a report reaches the viewer
// or the desktop. Programs are not started: the hooks record what would be.
#include "host_test_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/reports.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/program_start.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

using namespace tilma::host;
namespace p = tilma::platform;

namespace {

// A program started (its command line) or a document opened (its path), and the working folder.
struct Call {
    std::string what;
    std::string folder;
};

// Replaces the start, open and bar-placing hooks so that nothing is started. The calls are
// recorded, and startResult_ and openResult_ set what the hooks return. placeWindowAsBar reports a
// 1280×1024 screen.
class Reports : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Each test begins in the standard medium, whatever an earlier test chose.
        setReportMedium(kStandardMedium);
        HostHooks& hooks = hostState().hooks;
        hooks.startProgram = [this](const std::string& commandLine, const std::string& folder) {
            started_.push_back({commandLine, folder});
            return startResult_;
        };
        hooks.openDocument = [this](const std::string& path, const std::string& folder) {
            opened_.push_back({path, folder});
            return openResult_;
        };
        hooks.placeWindowAsBar = [this] {
            ++bars_;
            return ScreenSize{1280, 1024};
        };
    }

    std::string viewer() const { return test::dir(TRH_DIR_HOME) + "/OUTVIEW32.EXE"; }
    std::string reports() const { return test::dir(TRH_DIR_REPORTS); }

    std::vector<Call> started_, opened_;
    int startResult_ = p::kStartSucceeded;
    int openResult_ = p::kStartSucceeded;
    int bars_ = 0;
};

} // namespace

// Numbers are padded to eight digits, and longer ones are kept whole: 123456789 stays nine digits.
// An extension starting with a backslash becomes a file inside a folder named by the number.
TEST(ReportPaths, NumbersAreEightDigitsAndHtmlReportsAreFolders) {
    const struct {
        int number;
        const char* text;
    } numbers[] = {{42, "00000042"}, {7, "00000007"}, {12345678, "12345678"}, {123456789, "123456789"}};
    for (const auto& n : numbers)
        EXPECT_EQ(reportNumberText(n.number), n.text);
    const std::string folder = test::dir(TRH_DIR_REPORTS);
    EXPECT_EQ(reportPath(42, ".MPR"), folder + "/00000042.MPR");
    EXPECT_EQ(reportPath(7, "\\INDEX.HTM"), folder + "/00000007/INDEX.HTM");
}

TEST_F(Reports, StandardReportsOpenInTheViewerBelowTheHostsBar) {
    openReport(reports() + "/00000042.MPR");
    // The host is placed as a bar once. The viewer then fills the screen below a 101-pixel band:
    // 1024 - 101 gives the height of 923.
    EXPECT_EQ(bars_, 1);
    ASSERT_EQ(started_.size(), 1u);
    // The path has an opening quote and no closing one, yet splitCommandLine still gives it as the
    // last word.
    EXPECT_EQ(started_[0].what, viewer() + " -x0 -y101 -w1280 -h923 \"" + reports() + "/00000042.MPR");
    EXPECT_EQ(p::splitCommandLine(started_[0].what).back(), reports() + "/00000042.MPR");
    EXPECT_TRUE(opened_.empty());
}

// Only ".MPR" exactly goes to the viewer; anything else goes to the desktop, and to the viewer when
// the desktop cannot open it.
TEST_F(Reports, OtherReportsOpenWithTheDesktopsApplication) {
    const struct {
        const char* name;
        int openResult;
        bool viewer;
    } cases[] = {
        {"00000042.mpr", p::kStartSucceeded, false},
        {"00000007/INDEX.HTM", p::kStartSucceeded, false},
        {"00000007/INDEX.HTM", p::kStartNoAssociation, true},
        {"00000007/INDEX.HTM", p::kStartFileNotFound, true},
        {"00000007/INDEX.HTM", p::kStartPathNotFound, true},
        {"00000007/INDEX.HTM", p::kStartBadFormat, false},
    };
    // For each case the desktop open is tried first, with the home folder as working folder. Only
    // no association, file not found and path not found fall back to the viewer. A bad format does
    // not, and lower-case ".mpr" never goes to the viewer first.
    for (const auto& c : cases) {
        started_.clear();
        opened_.clear();
        openResult_ = c.openResult;
        const std::string path = reports() + "/" + c.name;
        openReport(path);
        ASSERT_EQ(opened_.size(), 1u) << c.name;
        EXPECT_EQ(opened_[0].what, path);
        EXPECT_EQ(opened_[0].folder, test::dir(TRH_DIR_HOME));
        ASSERT_EQ(started_.size(), c.viewer ? 1u : 0u) << c.name << " " << c.openResult;
        if (c.viewer) {
            // The fallback viewer gets the plain path, with no placement arguments.
            EXPECT_EQ(started_[0].what, viewer() + " " + path);
        }
    }
    // No fallback places the host as a bar.
    EXPECT_EQ(bars_, 0);
}

TEST_F(Reports, TheRunsReportIsOpenedInTheChosenMedium) {
    const std::string field = addField(false);
    hostState().selection.fieldKey = field;
    hostState().selection.modelStem = "TESTMOD";
    // The report number comes from the register for the selected field and model, the same ones
    // that showRunReport uses.
    const int number = TDB_GetReportID(field.c_str(), "TESTMOD", nullptr, nullptr, nullptr, nullptr);
    ASSERT_GT(number, 0);

    EXPECT_EQ(currentReportMedium(), kStandardMedium);
    showRunReport();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_NE(started_[0].what.find("\"" + reportPath(number, ".MPR")), std::string::npos);

    // Choosing the HTML medium writes the compiler and extension into the Defaults section.
    // currentReportMedium reads them back, and a compiler of neither medium gives 0.
    setReportMedium(kHtmlMedium);
    EXPECT_EQ(p::readProfileString("TILMA.INI", "Defaults", "ReportCompiler", ""), "WEBREPORT32.EXE");
    EXPECT_EQ(p::readProfileString("TILMA.INI", "Defaults", "ReportExtension", ""), "\\INDEX.HTM");
    EXPECT_EQ(currentReportMedium(), kHtmlMedium);
    showRunReport();
    ASSERT_EQ(opened_.size(), 1u);
    // The HTML report is opened through the desktop as the number's folder with INDEX.HTM inside.
    EXPECT_EQ(opened_[0].what, reports() + "/" + reportNumberText(number) + "/INDEX.HTM");

    p::writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", "MYOWN.EXE");
    EXPECT_EQ(currentReportMedium(), 0) << "a compiler of neither medium";
}

TEST_F(Reports, PrintingAPageHandsThePageInsideTheReportsArgument) {
    const std::string field = addField(false);
    const int number = reportNumber(field, "TESTMOD");
    setReportMedium(kHtmlMedium); // printing always takes the standard report
    printReportPage("TESTMOD", field, 3);
    ASSERT_EQ(started_.size(), 1u);
    const auto words = p::splitCommandLine(started_[0].what);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], viewer());
    // The page goes into the report's argument as " P3", so the command line splits into just two
    // words.
    EXPECT_EQ(words[1], reportPath(number, ".MPR") + " P3");
}

// Entries are grouped by farm and then by field, and sorted by model name within a field: "Scab"
// comes before "Test Model" although TESTMOD was added first. Commands count up from 5001 in that
// order, so Home/South is 5003 and Orchard/Block A is 5004.
TEST_F(Reports, TheMenuGroupsReportsByFarmAndFieldAndOpensTheChosenOne) {
    ASSERT_EQ(TDB_AttachClassToModel("TESTMOD", "Fruit"), 1);
    const std::string north = addFarmAndField("Home", "North");
    const std::string south = addFarmAndField("Home", "South");
    const std::string block = addFarmAndField("Orchard", "Block A");
    for (const auto& [field, model] : {std::pair{north, "TESTMOD"}, std::pair{north, "SCABMOD"},
                                       std::pair{south, "SCABMOD"}, std::pair{block, "FIREMOD"}})
        ASSERT_GT(reportNumber(field, model), 0);

    const auto menu = listReportsMenu();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].text, "Home");
    ASSERT_EQ(menu[0].fields.size(), 2u);
    EXPECT_EQ(menu[0].fields[0].text, "North");
    ASSERT_EQ(menu[0].fields[0].entries.size(), 2u);
    EXPECT_EQ(menu[0].fields[0].entries[0].text, "Scab");
    EXPECT_EQ(menu[0].fields[0].entries[0].command, 5001);
    EXPECT_EQ(menu[0].fields[0].entries[1].text, "Test Model");
    EXPECT_EQ(menu[0].fields[1].entries[0].command, 5003);
    EXPECT_EQ(menu[1].text, "Orchard");
    EXPECT_EQ(menu[1].fields[0].entries[0].text, "Fireblight");
    EXPECT_EQ(menu[1].fields[0].entries[0].command, 5004);

    // 5002 is North's Test Model. 5005 is past the last entry and 5000 is below the first, so
    // neither opens anything.
    EXPECT_TRUE(openListedReport(5002));
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_NE(started_[0].what.find("\"" + reportPath(reportNumber(north, "TESTMOD"), ".MPR")),
              std::string::npos);
    EXPECT_FALSE(openListedReport(5005));
    EXPECT_FALSE(openListedReport(5000));
    EXPECT_EQ(started_.size(), 1u);
}

TEST_F(Reports, AllReportsIsAnIndexPageTheHtmlCompilerMakes) {
    // The hook writes "0" to Compiler, as a finished compiler would, so the wait inside
    // openAllReports ends.
    hostState().hooks.startProgram = [this](const std::string& commandLine, const std::string& folder) {
        started_.push_back({commandLine, folder});
        p::writeProfileString("TILMA.INI", "TILMA", "Compiler", "0");
        return p::kStartSucceeded;
    };
    EXPECT_EQ(openAllReports(), AllReports::Shown);
    ASSERT_EQ(started_.size(), 1u);
    // The HTML compiler is started from the outputs folder with --index. The index page it makes
    // is then opened from the reports folder.
    EXPECT_EQ(started_[0].what, test::dir(TRH_DIR_OUTPUTS) + "/WEBREPORT32.EXE --index");
    EXPECT_EQ(started_[0].folder, test::dir(TRH_DIR_OUTPUTS));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].what, reports() + "/INDEX.HTM");
    // A desktop without a browser: the caller says so (the report viewer does not read pages).
    openResult_ = p::kStartNoAssociation;
    EXPECT_EQ(openAllReports(), AllReports::NoBrowser);
    // The compiler is still started when the desktop has no browser.
    EXPECT_EQ(started_.size(), 2u);
    // Dropping the record of the second open means the final count of one shows that the failing
    // cases open nothing.
    opened_.resize(1);

    // A compiler that fails, or cannot be started, opens nothing.
    hostState().hooks.startProgram = [](const std::string&, const std::string&) {
        // Any value other than "0" counts as a failed compile.
        p::writeProfileString("TILMA.INI", "TILMA", "Compiler", "4");
        return p::kStartSucceeded;
    };
    EXPECT_EQ(openAllReports(), AllReports::NotMade);
    startResult_ = p::kStartFileNotFound;
    // The compiler cannot be started at all, so nothing is written and nothing is opened.
    hostState().hooks.startProgram = [this](const std::string&, const std::string&) {
        return startResult_;
    };
    EXPECT_EQ(openAllReports(), AllReports::NotMade);
    EXPECT_EQ(opened_.size(), 1u);
}
