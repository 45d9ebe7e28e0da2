/*
 * Tests the viewer application's settings, command line, link handling, help lookup and start-up
 * placement. ViewerSettingsTest deletes both profile files before each test, so every
 * ViewerSettings starts from defaults, and setup reads a key back from the setup section to check
 * what was written. The middle tests drive free functions through tables of cases. The last ones
 * start a real CViewerApp and inspect its main frame with Qt's test helpers, writing help pages
 * under the folder TRH_GetTILMADir reports.
 */
#include "command_line.h"
#include "help_pages.h"
#include "link_targets.h"
#include "main_frame.h"
#include "test_reports.h"
#include "viewer_app.h"
#include "viewer_settings.h"

#include "MODSVC32.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/settings_file.h"

#include <QApplication>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace tilma::outview::app;
namespace platform = tilma::platform;

namespace {

// The "(none)" default tells a key that was never written apart from one written empty or as zero.
std::string setup(const char* key) {
    return platform::readProfileString(kViewerProfile, kSetupSection, key, "(none)");
}

// Starts every test from an empty OUTVIEW32.INI and WIN.INI.
class ViewerSettingsTest : public ::testing::Test {
protected:
    // std::remove fails quietly when a file is missing, so the first test run needs no files
    // present.
    void SetUp() override {
        std::remove(platform::settingsFilePath(kViewerProfile).c_str());
        std::remove(platform::settingsFilePath(kSystemProfile).c_str());
    }
};

} // namespace

TEST_F(ViewerSettingsTest, AnEmptyProfileGivesTheDefaultsAndGetsThePictureSize) {
    ViewerSettings settings;
    // load writes the picture size keys when they are absent, but no other key, as the last
    // expectation checks.
    settings.load();
    EXPECT_EQ(settings.fontSize(), 2);
    EXPECT_EQ(settings.tableFontSize(), 2);
    EXPECT_EQ(settings.gridStyle(), 1) << "tick marks";
    EXPECT_EQ(settings.axisStyle(), 1) << "axis only";
    EXPECT_EQ(settings.look().graphicsFace, "DejaVu Sans") << "the packaged family";
    EXPECT_EQ(settings.look().fixedFace, "DejaVu Sans Mono");
    EXPECT_EQ(settings.look().fontUnits, (std::array<int, 5>{70, 90, 110, 140, 110}));
    EXPECT_FALSE(settings.pictureFont());
    EXPECT_EQ(setup("MetaFileX"), "800");
    EXPECT_EQ(setup("MetaFileY"), "600");
    EXPECT_EQ(setup("FontSize"), "(none)") << "only the picture size is written at start";
}

TEST_F(ViewerSettingsTest, ChangesAreWrittenAndReadBack) {
    ViewerSettings settings;
    settings.load();
    // Each setter writes to the profile at once; the reads below need no separate save.
    settings.setFontSize(3);
    settings.setTableFontSize(1);
    settings.setGridStyle(0);
    settings.setAxisStyle(0);
    EXPECT_EQ(setup("FontSize"), "3");
    EXPECT_EQ(setup("TableFontSize"), "1");
    EXPECT_EQ(setup("GridStyle"), "0");
    EXPECT_EQ(setup("AxisStyle"), "0");

    // Writing straight to the files stands for a hand-edited profile, which a fresh ViewerSettings
    // must pick up on load.
    platform::writeProfileString(kViewerProfile, kSetupSection, "MetaFileX", "1024");
    platform::writeProfileString(kViewerProfile, kSetupSection, "GraphicsFont", std::string(150, 'F'));
    platform::writeProfileString(kViewerProfile, kSetupSection, "FontLargeSize", "200");
    // This key lives in the system profile, not the viewer's, and "1" turns pictureFont on.
    platform::writeProfileString(kSystemProfile, kSetupSection, "MetaFontSize", "1");
    ViewerSettings again;
    again.load();
    EXPECT_EQ(again.drawSettings().fontSizeIndex, 3);
    EXPECT_EQ(again.drawSettings().tableFontSizeIndex, 1);
    EXPECT_EQ(again.drawSettings().gridStyle, 0);
    EXPECT_EQ(again.look().pictureWidth, 1024);
    // A 150-character face name is cut to its first 99 characters.
    EXPECT_EQ(again.look().graphicsFace, std::string(99, 'F')) << "faces keep 99 characters";
    EXPECT_EQ(again.look().fontUnit(3), 200);
    EXPECT_TRUE(again.pictureFont());
    EXPECT_EQ(setup("MetaFileX"), "1024");
}

// Numbers a picture cannot be drawn with are held to their ranges.
TEST_F(ViewerSettingsTest, GarbageNumbersAreHeldToTheirRanges) {
    // The largest int goes to the keys read here and -5 to the others; each value is clamped to
    // its range: font sizes 0 to 4, grid style up to 1, axis style down to 0, picture sizes 16 to
    // 10000, font units 10 to 1000.
    for (const char* key : {"FontSize", "GridStyle", "MetaFileX", "FontNormalSize"})
        platform::writeProfileString(kViewerProfile, kSetupSection, key, "2147483647");
    for (const char* key : {"TableFontSize", "AxisStyle", "MetaFileY", "FontLargeSize"})
        platform::writeProfileString(kViewerProfile, kSetupSection, key, "-5");
    ViewerSettings settings;
    settings.load();
    EXPECT_EQ(settings.fontSize(), 4);
    EXPECT_EQ(settings.tableFontSize(), 0);
    EXPECT_EQ(settings.gridStyle(), 1);
    EXPECT_EQ(settings.axisStyle(), 0);
    EXPECT_EQ(settings.look().pictureWidth, 10000);
    EXPECT_EQ(settings.look().pictureHeight, 16);
    EXPECT_EQ(settings.look().fontUnit(2), 1000);
    EXPECT_EQ(settings.look().fontUnit(3), 10);
}

TEST_F(ViewerSettingsTest, RecentFilesKeepTheLastFour) {
    ViewerSettings settings;
    // Adding /r/3.MPR again moves it to the front instead of listing it twice, and only four are
    // kept, so /r/1.MPR drops out.
    for (const char* file : {"/r/1.MPR", "/r/2.MPR", "/r/3.MPR", "/r/4.MPR", "/r/5.MPR", "/r/3.MPR"})
        settings.addRecentFile(file);
    EXPECT_EQ(settings.recentFiles(),
              (std::vector<std::string>{"/r/3.MPR", "/r/5.MPR", "/r/4.MPR", "/r/2.MPR"}));
}

TEST(ViewerCommandLine, PositionSwitchesAndTheFile) {
    const struct {
        std::vector<std::string> arguments;
        int left, top, width, height;
        bool placed;
        std::string file;
    } cases[] = {
        {{"-x0", "-y101", "-w800", "-h500", "/r/1.MPR"}, 0, 101, 800, 500, true, "/r/1.MPR"},
        {{"/r/1.MPR P2", "-x10", "-y20", "-w300"}, 10, 20, 300, -1, false, "/r/1.MPR P2"},
        {{"-xa5", "-x", "first.MPR", "second.MPR", "-h7"}, -1, -1, -1, 7, false, "first.MPR"},
        {{"/r/1.MPR", "P2"}, -1, -1, -1, -1, false, "/r/1.MPR"},
        {{}, -1, -1, -1, -1, false, ""},
    };
    // A switch is its letter fused to the number; a malformed one such as "-xa5" or a bare "-x"
    // leaves -1. Only the first argument that is not a switch becomes the file, kept whole even
    // with a space in it.
    for (const auto& c : cases) {
        const ViewerCommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ((std::vector<int>{line.left, line.top, line.width, line.height}),
                  (std::vector<int>{c.left, c.top, c.width, c.height}))
            << c.file;
        // placed is true only when all four position switches were given.
        EXPECT_EQ(line.placed(), c.placed) << c.file;
        EXPECT_EQ(line.file, c.file);
    }
}

TEST(ViewerCommandLine, SuffixesAtTheEndOfTheOpenText) {
    const struct {
        std::string text, path;
        int runMode;
    } cases[] = {
        {"/r/00000042.MPR P2", "/r/00000042.MPR", 2},
        {"/r/00000042.MPR B", "/r/00000042.MPR", kRunPictures},
        {"/r/00000042.MPR", "/r/00000042.MPR", kRunInteractive},
        {"/home/ann/My Pictures/Old Buildings.MPR", "/home/ann/My Pictures/Old Buildings.MPR",
         kRunInteractive},
        {"/r/1.MPR P", "/r/1.MPR P", kRunInteractive},
        {"/r/1.MPR Px", "/r/1.MPR Px", kRunInteractive},
        {" P7", "", 7},
    };
    // A trailing space, "P" and digits sets that run mode and is removed from the path; a trailing
    // " B" means pictures; "P" alone or followed by a non-digit stays in the path, as do spaces
    // inside it.
    for (const auto& c : cases) {
        const OpenRequest request = splitOpenText(c.text);
        EXPECT_EQ(request.path, c.path) << c.text;
        EXPECT_EQ(request.runMode, c.runMode) << c.text;
    }
}

TEST(ViewerLinks, LabelsTargetsAndWhatTheyStart) {
    const std::string links = "Help\tHx123SCAB.HLP\tLeaflet\tF0001SCAB.DOC\tWeb\thttps://example.org/a b";
    // The text holds tab-separated label and target pairs; the index counts pairs from 0, and an
    // index past the last pair gives an empty target.
    EXPECT_EQ(linkLabels(links), (std::vector<std::string>{"Help", "Leaflet", "Web"}));
    EXPECT_EQ(linkTarget(links, 1), "F0001SCAB.DOC");
    EXPECT_EQ(linkTarget(links, 3), "");
    EXPECT_TRUE(linkLabels("").empty());
    // A label longer than 199 characters is cut to 199.
    EXPECT_EQ(linkLabels(std::string(300, 'L') + "\tX")[0].size(), 199u);

    // The help file name is what follows the context digits.
    const LinkAction help = linkActionFor("Hx123SCAB.HLP", "/opt/tilma");
    EXPECT_EQ(help.kind, LinkAction::Kind::Help);
    EXPECT_EQ(help.helpFile, "SCAB.HLP");
    EXPECT_EQ(help.context, 123) << "characters 3 to 5; character 2 is not used";
    const LinkAction shelf = linkActionFor("F0001SCAB.DOC", "/opt/tilma");
    EXPECT_EQ(shelf.kind, LinkAction::Kind::Program);
    // A target starting with F runs DOCSHELF from the given folder, with characters 1 to 4 and the
    // rest as two arguments; a folder with a space is quoted.
    EXPECT_EQ(shelf.commandLine, "/opt/tilma/DOCSHELF 0001 SCAB.DOC");
    EXPECT_EQ(linkActionFor("F0001SCAB.DOC", "/opt/my tilma").commandLine,
              "\"/opt/my tilma/DOCSHELF\" 0001 SCAB.DOC");
    const LinkAction web = linkActionFor("https://example.org/a b", "/opt/tilma");
    EXPECT_EQ(web.kind, LinkAction::Kind::Browser);
    EXPECT_EQ(web.target, "https://example.org/a b");
    // Short or odd targets read no further than they go.
    EXPECT_EQ(linkActionFor("H1", "/h").context, 0);
    // A non-digit among the context characters gives context 0.
    EXPECT_EQ(linkActionFor("Hx1a3X.HLP", "/h").context, 0);
    // A bare "F" leaves both arguments empty, hence the two trailing spaces.
    EXPECT_EQ(linkActionFor("F", "/h").commandLine, "/h/DOCSHELF  ");
    EXPECT_EQ(linkActionFor("", "/h").kind, LinkAction::Kind::None);
}

TEST(ViewerHelp, TopicPagesOfAHelpFolder) {
    char folder[1024];
    TRH_GetTILMADir(TRH_DIR_HELP, folder, sizeof folder);
    const std::string scab = platform::joinPath(folder, "SCAB");
    // Clearing the folder first makes the missing-page expectation hold even after an earlier run
    // wrote pages.
    std::filesystem::remove_all(scab);
    platform::makeDirectories(scab);
    EXPECT_EQ(helpTopicPage("SCAB.HLP", 123), "");
    std::ofstream(scab + "/index.html") << "<p>index</p>";
    std::ofstream(scab + "/123.html") << "<p>123</p>";
    EXPECT_EQ(helpTopicPage("SCAB.HLP", 123), scab + "/123.html");
    // The lookup uses only the file name, from a path with backslashes too, ignores its case, and
    // falls back to index.html when the topic page is missing.
    EXPECT_EQ(helpTopicPage("C:\\HELP\\scab.hlp", 45), scab + "/index.html");
    EXPECT_EQ(helpTopicPage("", 1), "");
}

// F1 in the viewer opens its contents page, in a help window titled by the page.
TEST(ViewerHelp, F1OpensTheContentsPage) {
    char folder[1024];
    TRH_GetTILMADir(TRH_DIR_HELP, folder, sizeof folder);
    const std::string pages = platform::joinPath(folder, "TILMA4");
    platform::makeDirectories(pages);
    // The help window takes its title from this page's title element.
    std::ofstream(pages + "/27.html")
        << "<html><head><title>Reading a report</title></head><body>x</body></html>";
    CViewerApp app;
    app.start(parseCommandLine({}));
    CMainFrame* frame = app.mainFrame();
    // The frame is made the active window so the simulated F1 press reaches it.
    QApplication::setActiveWindow(frame);
    QTest::keyClick(frame, Qt::Key_F1);
    // The browser is found by its object name; window() is the top-level window holding it.
    auto* browser = frame->findChild<QTextBrowser*>("helpBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->window()->windowTitle(), "Reading a report");
}

TEST(ViewerStart, PlacedOnlyWithAllFourSwitches) {
    for (const bool four : {true, false}) {
        CViewerApp app;
        app.start(parseCommandLine(four ? std::vector<std::string>{"-x0", "-y101", "-w800", "-h500"}
                                        : std::vector<std::string>{"-x0", "-y101", "-w800"}));
        CMainFrame* frame = app.mainFrame();
        ASSERT_TRUE(frame->isVisible());
        // Without all four switches the frame opens maximized; with them it gets exactly the given
        // geometry.
        EXPECT_EQ(frame->isMaximized(), !four);
        if (four) {
            EXPECT_EQ(frame->geometry(), QRect(0, 101, 800, 500));
        }
    }
}
