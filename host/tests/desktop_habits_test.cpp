// What a desktop program is expected to do without being asked: F1 opens the help of the window in
// front, the choices of the last session come back, and the crop class is chosen from a menu.

#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/report_files.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>

using namespace tilma::host;
using namespace tilma::host::ui;
using namespace tilma::platform;
namespace fs = std::filesystem;

namespace {

constexpr const char* kIni = "TILMA.INI";

class DesktopHabits : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::prepareFruitHostStart());
    }
    void TearDown() override {
        session_.reset();
        HostTest::TearDown();
    }

    // Starts the host as a user does, without a command line; a second call is a restart.
    MainWindow* start() {
        session_.reset();
        session_ = std::make_unique<HostSession>();
        EXPECT_FALSE(session_->start(""));
        return session_->window();
    }

    // Chooses `model` in the Models menu and the field `field` in the Select Field dialog; `offered` is
    // the field the dialog had chosen when it opened.
    void chooseModelAndField(MainWindow* window, const QString& model, const QString& field,
                             QString* offered = nullptr) {
        test::onModal("selectFieldDialog", [field, offered](QDialog* dialog) {
            auto* fields = dialog->findChild<QListWidget*>("fields");
            if (offered)
                *offered = fields->currentItem() ? fields->currentItem()->text() : QString();
            const auto found = fields->findItems(field, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << field.toStdString();
            fields->setCurrentItem(found[0]);
            test::clickOk(dialog);
        });
        ASSERT_NO_FATAL_FAILURE(test::chooseModel(window, model));
    }

    // Presses F1 in `window` and gives the title of the help window that opened, or nothing.
    static QString helpTitleAfterF1(QWidget* window) {
        QApplication::setActiveWindow(window);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F1);
        auto* browser = window->findChild<QTextBrowser*>("helpBrowser");
        if (!browser)
            return {};
        const QString title = browser->window()->windowTitle();
        delete browser->window();
        return title;
    }

    std::unique_ptr<HostSession> session_;
};

} // namespace

TEST_F(DesktopHabits, F1OpensTheHelpPageOfTheWindowOrDialogInFront) {
    addField(true);
    MainWindow* window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(helpTitleAfterF1(window), "TILMA Help");

    QString title;
    test::onModal("listSetupDialog", [&title](QDialog* dialog) {
        title = helpTitleAfterF1(dialog);
        dialog->reject();
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window, command::kSetupFarms));
    EXPECT_EQ(title, "Setting up farms");

    ASSERT_NO_FATAL_FAILURE(chooseModelAndField(window, "Test Model", "North Block"));
    // Model Configuration has a Help button now, and a page for each of its faces.
    for (const auto& [command, page] :
         {std::pair{command::kModelConfiguration, "Model configuration: outputs"},
          std::pair{command::kWeatherConfiguration, "Model configuration: missing weather data"}}) {
        test::onModal("modelConfigDialog", [&title](QDialog* dialog) {
            EXPECT_NE(dialog->findChild<QPushButton*>("help"), nullptr);
            title = helpTitleAfterF1(dialog);
            dialog->reject();
        });
        window->command(command);
        EXPECT_EQ(title, page);
    }

    test::onModal("schedulerDialog", [&title](QDialog* dialog) {
        title = helpTitleAfterF1(dialog);
        dialog->reject();
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window, command::kSchedule));
    EXPECT_EQ(title, "The scheduler");
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
}

// The field and model of the last session come back, with the Run menu and Output as they were;
// Select Field offers the current field, else the one last used with the model chosen.
TEST_F(DesktopHabits, TheLastFieldAndModelComeBackAfterARestart) {
    const std::string north = addField(true);
    std::string farm = sql("SELECT ID FROM Farms");
    farm.pop_back();
    ASSERT_EQ(TDB_AddField("South Block", farm.c_str()), 1);
    char south[32] = {};
    ASSERT_EQ(TDB_GetFieldID("South Block", farm.c_str(), south, sizeof south), 1);
    MainWindow* window = start();
    ASSERT_NE(window, nullptr);
    QString offered;
    ASSERT_NO_FATAL_FAILURE(chooseModelAndField(window, "Test Model", "South Block", &offered));
    EXPECT_EQ(offered, "North Block"); // nothing current, nothing used yet: the first field
    EXPECT_FALSE(window->menus().action(command::kOutput)->isEnabled());

    // A report of the field and model exists: after the restart Output shows it.
    const int number = reportNumber(south, "TESTMOD");
    std::ofstream(reportPath(number, ".MPR")) << "report";
    window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(readProfileString(kIni, "Defaults", "Field", ""), std::string(south));
    EXPECT_EQ(readProfileString(kIni, "Defaults", "Model", ""), "TESTMOD");
    EXPECT_EQ(hostState().selection.fieldKey, south);
    EXPECT_EQ(window->statusLine()->field(), "South Block");
    EXPECT_EQ(window->statusLine()->farm(), "Orchard Farm");
    EXPECT_EQ(window->statusLine()->model(), "Test Model");
    EXPECT_TRUE(window->menus().runMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(window->menus().action(command::kOutput)->isEnabled());

    // Select New Field offers the current field.
    test::onModal("selectFieldDialog", [&offered](QDialog* dialog) {
        offered = dialog->findChild<QListWidget*>("fields")->currentItem()->text();
        dialog->reject();
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window, command::kSelectNewField));
    EXPECT_EQ(offered, "South Block");

    // Without a current field the model's last field is offered.
    window->clearSelection();
    ASSERT_NO_FATAL_FAILURE(chooseModelAndField(window, "Test Model", "North Block", &offered));
    EXPECT_EQ(offered, "South Block");
    EXPECT_FALSE(window->menus().action(command::kOutput)->isEnabled()); // North has no report

    // A field deleted since is not brought back.
    session_.reset();
    ASSERT_EQ(readProfileString(kIni, "Defaults", "Field", ""), north);
    sql("DELETE FROM Fields WHERE ID=" + north);
    window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->statusLine()->field(), "");
    EXPECT_FALSE(window->menus().runMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
}

TEST_F(DesktopHabits, TheCropMenuSwitchesTheModelsAndLaterStartsKeepTheChoice) {
    MainWindow* window = start();
    ASSERT_NE(window, nullptr);
    QMenu* crop = window->menus().cropMenu();
    QStringList entries;
    for (const QAction* entry : crop->actions())
        entries << entry->text() + (entry->isChecked() ? " (checked)" : "");
    EXPECT_EQ(entries, (QStringList{"Fruit (checked)", "Root"}));
    ASSERT_NE(test::menuEntry(window->menus().modelsMenu(), "Test Model"), nullptr);

    test::menuEntry(crop, "Root")->trigger();
    EXPECT_EQ(hostState().launchArgument, "Root");
    EXPECT_EQ(readProfileString(kIni, "Defaults", "Crop", ""), "Root");
    EXPECT_EQ(test::menuEntry(window->menus().modelsMenu(), "Test Model"), nullptr);
    EXPECT_NE(test::menuEntry(window->menus().modelsMenu(), "SOWPLAN: Red-Beet"), nullptr);
    EXPECT_TRUE(test::menuEntry(crop, "Root")->isChecked());
    EXPECT_FALSE(test::menuEntry(crop, "Fruit")->isChecked());

    window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(test::menuEntry(window->menus().modelsMenu(), "SOWPLAN: Red-Beet"), nullptr);
    EXPECT_TRUE(test::menuEntry(window->menus().cropMenu(), "Root")->isChecked());
}
