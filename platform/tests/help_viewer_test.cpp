/*
 * Tests the help support of the Qt platform library: parsing "@NNNN" help references into a file
 * and topic number, mapping a help file and topic to an HTML page in a folder, showing pages in
 * one browser window owned by a widget, and binding F1 in a window to a callback or to a dialog's
 * Help button. The HelpPages fixture builds a fresh scratch folder holding an "orva" folder with
 * the page for topic 5 and a contents page, and an empty "EMPTY" folder.
 */
#include "tilma/platform/help_viewer.h"

#include "test_files.h"

#include "tilma/platform/help_key.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tilma::platform;
using tilma::test::freshScratchFolder;

TEST(HelpViewer, ReadsHelpReferences) {
    struct Case {
        const char* text;
        const char* file; // null: not a reference
        int topic;
    } cases[] = {
        {"@0005ORVA.CHM", "ORVA.CHM", 5},
        {"@0121ORVA.CHM", "ORVA.CHM", 121},
        {"@9019TILMA4.CHM", "TILMA4.CHM", 19}, // the first digit is not used
        {"@0151ORVA.CHM@Pick the growth stage", "ORVA.CHM", 151},
        {"@0002OLD.HLP", "OLD.HLP", 2},
        {"@0005", nullptr, 0},
        {"Plain help text", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto reference = parseHelpReference(c.text);
        // A null file marks text that must not parse, and its topic is then not checked.
        if (!c.file) {
            EXPECT_FALSE(reference) << c.text;
            continue;
        }
        ASSERT_TRUE(reference) << c.text;
        EXPECT_EQ(reference->file, c.file);
        EXPECT_EQ(reference->topic, c.topic) << c.text;
    }
}

class HelpPages : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshScratchFolder("help");
        // The folder name is lower case, so lookups from "ORVA.CHM" prove that case is ignored.
        std::filesystem::create_directories(folder + "/orva");
        std::ofstream(folder + "/orva/5.html")
            << "<html><head><title>Scab settings</title></head><body><h1>Scab settings</h1></body></html>";
        // No page exists for other topics, so they fall back to this contents page.
        std::ofstream(folder + "/orva/INDEX.HTML") << "<h1>Contents</h1>";
        // A folder with no pages: its help file resolves to nothing.
        std::filesystem::create_directories(folder + "/EMPTY");
    }
    std::string folder;
};

// A topic's page, else the file's contents page; file and folder names in any case.
TEST_F(HelpPages, ResolveATopicOrTheContents) {
    EXPECT_EQ(helpPage(folder, "ORVA.CHM", 5), folder + "/orva/5.html");
    EXPECT_EQ(helpPage(folder, "orva.chm", 121), folder + "/orva/INDEX.HTML");
    EXPECT_EQ(helpPage(folder, "EMPTY.CHM", 5), std::nullopt);
    EXPECT_EQ(helpPage(folder, "NOSUCH.CHM", 5), std::nullopt);
}

TEST_F(HelpPages, OpenInAWindowOfTheOwner) {
    int argc = 1;
    char name[] = "platform_qt_tests";
    char* argv[] = {name, nullptr};
    // Widget code needs a QApplication, which lives only for this test.
    QApplication app(argc, argv);
    QWidget owner;

    EXPECT_EQ(showHelp(&owner, folder, "ORVA.CHM", 5), folder + "/orva/5.html");
    auto* browser = owner.findChild<QTextBrowser*>("helpBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->window()->isVisible());
    EXPECT_TRUE(browser->toPlainText().contains("Scab settings"));
    // Titled by the page, not by the help file.
    EXPECT_EQ(browser->window()->windowTitle(), "Scab settings");

    // The same window shows the next page.
    EXPECT_EQ(showHelp(&owner, folder, "ORVA.CHM", 9), folder + "/orva/INDEX.HTML");
    // A single browser under the owner shows that the window was reused and no second one was
    // made.
    EXPECT_EQ(owner.findChildren<QTextBrowser*>().size(), 1);
    EXPECT_TRUE(browser->toPlainText().contains("Contents"));

    EXPECT_EQ(browser->window()->windowTitle(), "INDEX.HTML"); // a page without a title

    EXPECT_EQ(showHelp(&owner, folder, "NOSUCH.CHM", 1), std::nullopt);
    EXPECT_EQ(missingHelpMessage("NOSUCH.CHM", 1),
              "There is no help page for topic 1 of NOSUCH.CHM: the Help folder does not hold its pages.");

    // F1 anywhere in a window opens its help; a dialog it opened keeps its own F1.
    int shown = 0;
    QWidget window;
    auto* field = new QLineEdit(&window);
    bindHelpKey(&window, [&] { ++shown; });
    window.show();
    // Key clicks go to the active window, so each window is made active before its F1.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    EXPECT_EQ(shown, 1);

    QDialog dialog(&window);
    auto* help = new QPushButton("&Help", &dialog);
    int clicked = 0;
    QObject::connect(help, &QPushButton::clicked, [&] { ++clicked; });
    bindHelpKey(&dialog, help);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(clicked, 1);
    // The dialog's F1 clicked its button and did not reach the parent window's callback.
    EXPECT_EQ(shown, 1);
    help->setEnabled(false);
    QTest::keyClick(&dialog, Qt::Key_F1);
    // A disabled Help button takes no click from F1.
    EXPECT_EQ(clicked, 1);
}
