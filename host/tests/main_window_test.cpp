/*
 * Tests the host's start-up and main window through HostSession, and also the menus, the toolbar
 * and the pictures on their own. The fixture prepares a host start in SetUp. Each test writes
 * settings to TILMA.INI and starts a session with a command line. It then checks the window, its
 * menus (flattened to text by menuTexts), the message boxes captured in boxes_, files left on disk
 * and settings written back. The session is reset before the base tear-down. One test runs
 * start-up in a child process through a death test, to see it fail without a data source.
 */
#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/launch.h"
#include "tilma/host/ui/about_box.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_menus.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/pictures.h"
#include "tilma/host/weather_transfer.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tilma::host;
using namespace tilma::host::ui;
using namespace tilma::platform;
namespace fs = std::filesystem;

namespace {

// Settings file that writeProfileString and readProfileString use throughout: tests seed it before
// a start and read back what the host stored.
constexpr const char* kIni = "TILMA.INI";

// The texts of a menu's entries; a pop-up shows as "text>" followed by its entries and "<".
std::vector<std::string> menuTexts(const QMenu* menu) {
    // Recurses into pop-ups so that their entries sit between the "text>" and "<" markers. For
    // example, a menu with Scab and a pop-up Test holding Test Model flattens to {"Scab", "Test>",
    // "Test Model", "<"}.
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            texts.push_back("-");
        } else if (const QMenu* popup = action->menu()) {
            texts.push_back(action->text().toStdString() + ">");
            for (std::string& text : menuTexts(popup))
                texts.push_back(std::move(text));
            texts.push_back("<");
        } else {
            // Marking disabled entries with " (grey)" lets one vector comparison check both the
            // texts and which entries are greyed.
            texts.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (grey)"));
        }
    }
    return texts;
}

// Starts a host per test. ASSERT_NO_FATAL_FAILURE in SetUp turns a failed start preparation into a
// fatal failure, so the test body does not run.
class HostWindowTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::prepareHostStart());
    }
    void TearDown() override {
        // Resets the session before the base class tears down what the tests rely on.
        session_.reset();
        HostTest::TearDown();
    }

    // Starts the host; the window, or null when start-up ended (with its exit code in `exitCode_`).
    MainWindow* start(const std::string& commandLine) {
        // A new session replaces any earlier one, which is destroyed on assignment; the looping
        // test resets session_ itself between starts.
        session_ = std::make_unique<HostSession>();
        const auto failed = session_->start(commandLine);
        // An empty result means start-up went on, leaving exitCode_ at -1; a value is the exit
        // code start-up ended with.
        exitCode_ = failed.value_or(-1);
        return session_->window();
    }

    // Holds the running host between start() and TearDown; it is null before the first start.
    std::unique_ptr<HostSession> session_;
    // Exit code of the last start that ended, or -1 when the start went on to a window.
    int exitCode_ = -1;
};

} // namespace

// Choosing a second model builds the Run menu again: the first model's pop-up (the orchard models'
// Phenology) goes with its entry, so that greying the window for a run, as the progress window does,
// finds no menu left behind.
TEST(HostMenusTest, ANewRunMenuTakesThePopUpsOfTheOldOneAway) {
    using Kind = RunMenuEntry::Kind;
    // The single pop-up entry, Phenology, gives the Run menu exactly one child QMenu after a
    // build.
    const RunMenu orchard{"&ORVA",
                          {{Kind::Item, "&Configure...", 300, -1, false},
                           {Kind::Popup, "&Phenology", 301, -1, false},
                           {Kind::Item, "&Edit...", 302, 1, false}}};
    QWidget window;
    auto* bar = new QMenuBar(&window);
    HostMenus menus(bar, [](int) {});
    menus.setRunMenu(orchard);
    // Building the same menu a second time must leave one pop-up, not two: the first build's
    // pop-up went with its entry.
    menus.setRunMenu(orchard);
    EXPECT_EQ(menus.runMenu()->findChildren<QMenu*>().size(), 1);
    // Greying and restoring the window runs with the rebuilt menu in place, and again after the
    // reset below, as the progress window does during a run.
    window.setEnabled(false);
    window.setEnabled(true);
    // Resetting removes the last pop-up too, leaving the Run menu with no child menus.
    menus.resetRunMenu();
    EXPECT_TRUE(menus.runMenu()->findChildren<QMenu*>().isEmpty());
    window.setEnabled(false);
}

TEST_F(HostWindowTest, WithoutACropTheHostDoesNotStart) {
    // With an empty command line and no crop remembered, start-up ends with exit code 0 and only
    // the missing-parameter box.
    EXPECT_EQ(start(""), nullptr);
    EXPECT_EQ(exitCode_, 0);
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{kMissingParameterMessage}));
}

TEST_F(HostWindowTest, TheRememberedCropListsItsModelsWithoutAskingForAField) {
    // A crop remembered under Defaults/Crop lets an empty command line start the host.
    writeProfileString(kIni, "Defaults", "Crop", "Fruit");
    MainWindow* window = start("");
    ASSERT_NE(window, nullptr);
    // Lets queued start-up work run before the menus and boxes are read.
    test::settle();
    EXPECT_EQ(menuTexts(window->menus().modelsMenu()),
              (std::vector<std::string>{"Fireblight", "Nectria", "Pear Psyllid", "Powdery Mildew", "Scab",
                                        "Test Model"}));
    EXPECT_TRUE(boxes_.texts().empty());
    EXPECT_EQ(window->windowTitle(), "TILMA");
    // Start-up stores the logger check interval, 60, in the settings.
    EXPECT_EQ(readProfileString(kIni, "TILMA", "AutoCheckLoggers", ""), "60");
    // The Run menu starts disabled.
    EXPECT_FALSE(window->menus().runMenu()->menuAction()->isEnabled());
    EXPECT_EQ(menuTexts(window->menus().helpMenu()),
              (std::vector<std::string>{"&TILMA Help", "-", "About Model... (grey)", "&About TILMA..."}));
    // The desktop learns the suite's file types.
    EXPECT_TRUE(fs::exists(std::string(std::getenv("XDG_DATA_HOME")) + "/mime/packages/tilma.xml"));
    EXPECT_TRUE(
        fs::exists(std::string(std::getenv("XDG_DATA_HOME")) + "/applications/tilma-weather.desktop"));
    // The types are the ones the package installs, reports included.
    const auto text = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The installed MIME file must equal the one in the source tree's package folder.
    EXPECT_EQ(text(std::string(std::getenv("XDG_DATA_HOME")) + "/mime/packages/tilma.xml"),
              text(TILMA_SOURCE_DIR "/package/desktop/tilma.xml"));
    EXPECT_TRUE(fs::exists(std::string(std::getenv("XDG_DATA_HOME")) + "/applications/tilma-report.desktop"));
}

TEST_F(HostWindowTest, ACropOnTheCommandLineIsRememberedAndItsFirstModelChosen) {
    // The crop given on the command line is written to Defaults/Crop for later starts.
    MainWindow* window = start("Fruit");
    ASSERT_NE(window, nullptr);
    test::settle(); // Models command 200 opens the field selection, which needs a farm
    // Exactly one box appears: the field selection will not open without a farm.
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"You must add a Farm, before you can add a field."}));
    EXPECT_EQ(readProfileString(kIni, "Defaults", "Crop", ""), "Fruit");
}

TEST_F(HostWindowTest, GroupModeListsThePlugInsByGroupAndKeepsTheCrop) {
    // Root is remembered, and the Group command line must list the plug-ins by group without
    // replacing it.
    writeProfileString(kIni, "Defaults", "Crop", "Root");
    addFarmAndField("Orchard Farm", "North");
    // Rejects the field selection dialog when it opens modally, so the start does not wait on it.
    test::onModal("selectFieldDialog", [](QDialog* dialog) { dialog->reject(); });
    MainWindow* window = start("Group");
    ASSERT_NE(window, nullptr);
    test::settle(200);
    const auto texts = menuTexts(window->menus().modelsMenu());
    // Finds the Test group's pop-up marker; the entry right after it must be the Test Model
    // plug-in.
    const auto popup = std::find(texts.begin(), texts.end(), "Test>");
    ASSERT_NE(popup, texts.end()) << ::testing::PrintToString(texts);
    EXPECT_EQ(*std::next(popup), "Test Model");
    EXPECT_EQ(std::find(texts.begin(), popup, "<"), popup); // the plug-ins without a group come first
    // Group mode leaves the remembered crop as it was.
    EXPECT_EQ(readProfileString(kIni, "Defaults", "Crop", ""), "Root");
}

TEST_F(HostWindowTest, AMultipleRunFileNamesTheWindow) {
    // A command line naming a .MRP file opens that run list: the title shows only the file name,
    // and the run list keeps the full path.
    MainWindow* window = start("/data/runs/spring.MRP");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "TILMA - spring.MRP");
    EXPECT_EQ(hostState().runList.fileName, "/data/runs/spring.MRP");
}

TEST_F(HostWindowTest, DirectModelModeWorksWithOneModelAndShowsItsPicture) {
    // WindowBar 0 starts the full window, whose picture pane this test measures.
    writeProfileString(kIni, "Position", "WindowBar", "0");
    MainWindow* window = start("TESTMOD.dll");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Test Model for TILMA");
    // The plug-in file name becomes the launch argument as '#' plus its stem, without the
    // extension.
    EXPECT_EQ(hostState().launchArgument, "#TESTMOD");
    // Direct model mode offers only Select Field in the Models menu.
    EXPECT_EQ(menuTexts(window->menus().modelsMenu()), (std::vector<std::string>{"Select Field"}));
    ASSERT_TRUE(window->picturePaneShown());
    PicturePane* pane = window->picturePane();
    const QImage shown = pane->grab().toImage();
    const QPoint corner = pane->pictureCorner();
    // The picture is centred: 184 and 136 are half of its 368 by 272 size, so a pane of 800 by 600
    // puts the corner at (216, 164).
    EXPECT_EQ(corner, QPoint(pane->width() / 2 - 184, pane->height() / 2 - 136));
    // Two pixels inside the corner show the picture's colour; two pixels outside, the pane does
    // not.
    EXPECT_EQ(shown.pixelColor(corner + QPoint(2, 2)), QColor(0xe8, 0xf0, 0xe0));
    EXPECT_NE(shown.pixelColor(corner - QPoint(2, 2)), QColor(0xe8, 0xf0, 0xe0));

    // Setup dialogs clear the selection but for the model's name.
    window->clearSelection();
    EXPECT_EQ(hostState().selection.modelName, "Test Model");
}

TEST_F(HostWindowTest, AModelPlugInThatCannotBeLoadedEndsTheStart) {
    // A plug-in that cannot be loaded ends start-up with exit code 0 and a single Error box that
    // names the file.
    EXPECT_EQ(start("ABSENT.DLL"), nullptr);
    EXPECT_EQ(exitCode_, 0);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].caption, "Error");
    EXPECT_NE(boxes_.shown()[0].text.find("ABSENT.DLL"), std::string::npos);
}

// The driver manager reads its data sources once per process: the test runs in a process of its own
// that has not connected before.
TEST(HostWithoutDatabase, TheWindowIsNotCreated) {
    // The threadsafe style starts the child by running the test binary again, so the data-source
    // check happens in a process that has not connected before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child sets up a missing data source and a crop, starts a session and prints each box to
    // stderr. It exits 0 only when start-up gave exit code 0, no window, and three boxes whose
    // second and third are the database and window messages. _Exit skips destructors and does not
    // flush stdio, so stdio is flushed first. The parent also requires "Data source name not
    // found" on stderr.
    EXPECT_EXIT(
        {
            tilma::db::test::withoutDataSource("HostWindow.no-database");
            writeProfileString(kIni, "Defaults", "Crop", "Fruit");
            ScriptedMessageBoxes boxes;
            HostSession session;
            const auto exitCode = session.start("");
            const auto texts = boxes.texts();
            for (const std::string& text : texts)
                std::fprintf(stderr, "box: %s\n", text.c_str());
            const bool ok = exitCode == 0 && !session.window() && texts.size() == 3 &&
                            texts[1] == "Can't open the TILMA database.  Check the ODBC connection." &&
                            texts[2] == "TILMA Window can not be created";
            std::fflush(nullptr);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Data source name not found");
}

// Each case gives the stored Left, WindowBar and State and the expected x and maximised state. A
// Left of -50 opens at 0 while -10 is kept, and only the full window (WindowBar 0) restores a
// maximised State.
TEST_F(HostWindowTest, TheWindowOpensWhereItWasLeft) {
    const struct {
        const char* left;
        const char* bar;
        const char* state;
        int x;
        bool maximised;
    } cases[] = {{"-50", "1", "0", 0, false},
                 {"-10", "1", "0", -10, false},
                 {"20", "1", "1", 20, false}, // bar mode ignores a stored maximised state
                 {"20", "0", "1", 20, true}};
    // Every case starts a fresh host on freshly written settings and resets the session at the
    // end, so the next start reads the new values.
    for (const auto& c : cases) {
        writeProfileString(kIni, "Defaults", "Crop", "Fruit");
        writeProfileString(kIni, "Position", "Left", c.left);
        writeProfileString(kIni, "Position", "WindowBar", c.bar);
        writeProfileString(kIni, "Position", "State", c.state);
        MainWindow* window = start("");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->pos().x(), c.x) << c.left;
        EXPECT_EQ(window->isMaximized(), c.maximised) << c.bar << c.state;
        // The picture pane shows only in the full window, never in bar mode.
        EXPECT_EQ(window->picturePane()->isVisible(), std::string(c.bar) == "0");
        if (std::string(c.bar) == "1") { // the bar holds exactly the menus, the toolbar and the status line
            EXPECT_EQ(window->centralWidget()->height(),
                      window->toolbar()->sizeHint().height() + window->statusLine()->sizeHint().height());
        }
        session_.reset();
    }
}

// Settings at the ends of their numbers start the host as sound ones do (the sanitizer build stops
// at any overflow): the window keeps to sizes a screen can have, and a last collection time later
// than now, left by a clock set back or a hand, is put right by collecting now.
TEST_F(HostWindowTest, SettingsAtTheEndsOfTheirNumbersStartTheHost) {
    // Every position key in both sections gets the largest 32-bit value, and both logger settings
    // get the largest 64-bit value.
    writeProfileString(kIni, "Defaults", "Crop", "Fruit");
    for (const char* section : {"Position", "MaxPosition"})
        for (const char* key : {"Left", "Top", "Width", "Height", "State", "WindowBar"})
            writeProfileString(kIni, section, key, "2147483647");
    writeProfileString(kIni, "TILMA", "LastAutoCheckLoggers", "9223372036854775807");
    writeProfileString(kIni, "TILMA", "AutoCheckLoggers", "9223372036854775807");
    MainWindow* window = start("");
    ASSERT_NE(window, nullptr);
    window->command(command::kWindowBar); // to bar mode, where Reposition reads [MaxPosition]
    window->command(command::kReposition);
    // However large the stored values, the window's left edge is no further out than -10 and its
    // right edge is within 3 * 32767.
    EXPECT_GE(window->geometry().left(), -10);
    EXPECT_LE(window->geometry().right(), 3 * 32767);
    // The stored last collection time is brought back to no later than the current clock minute.
    EXPECT_LE(std::stoll(readProfileString(kIni, "TILMA", "LastAutoCheckLoggers", "")), ClockMinutes());
    session_.reset();
}

TEST_F(HostWindowTest, TheWindowBarCommandSwitchesModesAndClosingRemembersThem) {
    // Without a stored WindowBar the window opens in bar mode, shown by the checked Window Bar
    // entry.
    writeProfileString(kIni, "Defaults", "Crop", "Fruit");
    writeProfileString(kIni, "Position", "Left", "30");
    writeProfileString(kIni, "Position", "Width", "500");
    MainWindow* window = start("");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->menus().action(command::kWindowBar)->isChecked());
    // Switching out of bar mode shows the picture pane, maximises the window and unchecks the
    // entry.
    window->command(command::kWindowBar);
    EXPECT_TRUE(window->picturePaneShown());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_FALSE(window->menus().action(command::kWindowBar)->isChecked());
    // Exiting writes the full-window mode and the maximised state, while the Width of 500 stays as
    // it was stored.
    window->command(command::kExit);
    EXPECT_EQ(readProfileInt(kIni, "Position", "WindowBar", -1), 0);
    EXPECT_EQ(readProfileInt(kIni, "Position", "State", -1), 1);
    EXPECT_EQ(readProfileInt(kIni, "Position", "Width", -1), 500); // not written while maximised
}

TEST_F(HostWindowTest, TheDatabaseCommandStartsTheTableBrowserOfTheHomeFolder) {
    writeProfileString(kIni, "Defaults", "Crop", "Fruit");
    std::vector<std::string> started;
    // Replaces program launching with a hook that records each command line instead of starting a
    // program.
    hostState().hooks.startProgram = [&started](const std::string& commandLine, const std::string&) {
        started.push_back(commandLine);
        return 33;
    };
    MainWindow* window = start("");
    ASSERT_NE(window, nullptr);
    window->command(command::kDatabase);
    // A zeroed 260-byte buffer receives the home folder; the expected command is that folder plus
    // /TABLEBROWSE32.EXE.
    char home[260] = {};
    EXPECT_EQ(started,
              std::vector<std::string>{std::string(TRH_GetTILMADir(TRH_DIR_HOME, home, sizeof home)) +
                                       "/TABLEBROWSE32.EXE"});
    // Clears the hook, which holds a reference to the local started vector, so it cannot outlive
    // the test.
    hostState().hooks.startProgram = nullptr;
}

TEST_F(HostWindowTest, ShutdownDeletesTheRunFilesAndRemembersTheFarm) {
    writeProfileString(kIni, "Defaults", "Crop", "Fruit");
    // Farm 7, stored before the start, becomes the selected farm key.
    writeProfileString(kIni, "Defaults", "Farm", "7");
    ASSERT_NE(start(""), nullptr);
    EXPECT_EQ(hostState().selection.farmKey, "7");
    // Changing the farm to 12 before closing checks that shutdown stores the current farm, not the
    // one read at start.
    hostState().selection.farmKey = "12";
    // Shutdown must delete 12.ODM, A.ODS and NOTES.TXT, while 12.SMF must survive with its
    // content.
    for (const char* name : {"12.ODM", "A.ODS", "NOTES.TXT"})
        std::ofstream(sites() + "/" + name) << "x";
    std::ofstream(sites() + "/12.SMF") << "x";
    // Closing the window and then finishing the session gives exit code 0.
    session_->window()->close();
    EXPECT_EQ(session_->finish(), 0);
    EXPECT_EQ(readProfileString(kIni, "Defaults", "Farm", ""), "12");
    EXPECT_EQ(test::fileBytes(sites() + "/12.SMF"), "x");
    for (const char* name : {"12.ODM", "A.ODS", "NOTES.TXT"})
        EXPECT_FALSE(fs::exists(sites() + "/" + name)) << name;
}

TEST_F(HostWindowTest, HelpAndAboutBoxes) {
    // Copies the staged help folder into the test's help folder, so the host help has pages to
    // open.
    fs::copy(TILMA_STAGE_DIR "/HELP", test::dir(TRH_DIR_HELP),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    writeProfileString(kIni, "Defaults", "Crop", "Fruit");
    // Registers the ORVA help file as Orchard, which must appear as the first help-file entry.
    ASSERT_EQ(TDB_RegisterHelpFile("ORVA", "Orchard"), 1);
    MainWindow* window = start("");
    ASSERT_NE(window, nullptr);
    const QAction* orchard = window->menus().action(command::kFirstHelpFile);
    ASSERT_NE(orchard, nullptr);
    EXPECT_EQ(orchard->text(), "Orchard Help");
    EXPECT_EQ(window->menus().helpFileFor(command::kFirstHelpFile), "ORVA");
    window->command(command::kHostHelp);
    // The help browser is looked up first among the application's children, then inside each
    // top-level widget.
    auto* browser = qApp->findChild<QTextBrowser*>("helpBrowser");
    if (!browser)
        for (QWidget* top : QApplication::topLevelWidgets())
            if ((browser = top->findChild<QTextBrowser*>("helpBrowser")))
                break;
    ASSERT_NE(browser, nullptr);
    // The host's own help opens at TILMA4/index.html without any box.
    EXPECT_TRUE(browser->source().toLocalFile().endsWith("TILMA4/index.html"));
    EXPECT_TRUE(boxes_.texts().empty());

    const auto [lines, helpFile] = modelAbout("TESTMOD", "Test Model");
    EXPECT_EQ(lines, (QStringList{"Test Model for TILMA", "Test copyright line", "TILMA"}));
    EXPECT_EQ(helpFile, "TESTMOD.CHM");
    const auto [plainLines, plainHelp] = modelAbout("NOCOUNT", "Counting Model");
    EXPECT_EQ(plainLines, (QStringList{"Counting Model", "", ""}));
    EXPECT_EQ(plainHelp, "TILMA4.CHM");
}

TEST(HostPictures, TheToolbarStripHasThreeFacesPerButton) {
    // Each of the kToolbarColumns buttons has a 26 by 26 normal face, and its pressed and disabled
    // faces must differ from it.
    for (int column = 0; column < kToolbarColumns; ++column) {
        const QImage normal = toolbarCell(column, ButtonFace::Normal).toImage();
        const QImage pressed = toolbarCell(column, ButtonFace::Pressed).toImage();
        const QImage disabled = toolbarCell(column, ButtonFace::Disabled).toImage();
        EXPECT_EQ(normal.size(), QSize(26, 26));
        EXPECT_NE(normal, pressed) << column;
        EXPECT_NE(normal, disabled) << column;
    }
    // The host picture is 368 by 272, the size the centring check above relies on.
    EXPECT_EQ(hostPicture().size(), QSize(368, 272));
    EXPECT_FALSE(aboutEmblem().isNull());
    // Bytes that are not an image give a null picture.
    EXPECT_TRUE(pictureFromBytes("not a picture").isNull());
}

TEST(HostToolbar, ATipShowsUnderTheButtonTheMouseRestsOn) {
    std::vector<int> sent;
    // The toolbar reports clicked commands through the callback, which records them in sent.
    HostToolbar toolbar([&sent](int command) { sent.push_back(command); });
    toolbar.move(300, 300); // away from where the pointer is
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    PictureButton* run = toolbar.button(kRunButton);
    run->click();
    // The Output button is disabled before its click, so only Run's command arrives.
    toolbar.setButtonEnabled(kOutputButton, false);
    toolbar.button(kOutputButton)->click();
    EXPECT_EQ(sent, std::vector<int>{command::kRun}); // a disabled button sends nothing

    // The real pointer is elsewhere, so the under-mouse flag and an Enter event are supplied by
    // hand.
    run->setAttribute(Qt::WA_UnderMouse);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(run, &enter);
    EXPECT_EQ(toolbar.shownTip(), nullptr); // not at once
    // Waits the tip delay plus 100 more, so the tip has had time to appear.
    test::settle(HostToolbar::kTipDelayMilliseconds + 100);
    ASSERT_NE(toolbar.shownTip(), nullptr);
    EXPECT_EQ(toolbar.shownTip()->text(), "Run");
    // The tip's top-left is the button's bottom-left corner in global coordinates.
    EXPECT_EQ(toolbar.shownTip()->pos(), run->mapToGlobal(QPoint(0, run->height())));
    QEvent leave(QEvent::Leave);
    // Leaving the button hides the tip at once.
    QApplication::sendEvent(run, &leave);
    EXPECT_EQ(toolbar.shownTip(), nullptr);
}
