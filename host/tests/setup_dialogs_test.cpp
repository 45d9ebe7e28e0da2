/*
 * Tests drive the host's setup dialogs for farms, fields, archives, data sources, models and field
 * selection, either built directly or opened from a started host session, by clicking their named
 * buttons. Each test then checks the widgets and also the register's tables through SQL. Answers
 * to nested modal dialogs are queued with test::answerName or test::onModal before the click that
 * opens them, because the click blocks until the modal closes. Message boxes are recorded by the
 * inherited boxes_ and checked by their text, type or count.
 */
#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/plugin_setup.h"
#include "tilma/host/site_setup.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/main_window.h"
#include "tilma/host/ui/setup/add_plugin_dialog.h"
#include "tilma/host/ui/setup/field_dialogs.h"
#include "tilma/host/ui/setup/list_setup_dialog.h"
#include "tilma/host/ui/setup/select_archive_dialog.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

using namespace tilma::host;
using namespace tilma::host::ui;

namespace {

class SetupDialogsTest : public test::HostTest {
protected:
    // Removes the PESTX and NEWLOG plug-ins before the base teardown, so a later test still sees
    // only the stock lists, such as the two data sources the data-source test expects.
    void TearDown() override {
        test::removeInstalled({"PESTX", "NEWLOG"});
        HostTest::TearDown();
    }
    // Starts the host with the models of the crop "Fruit" in its Models menu.
    static void startForFruit(HostSession& session, MainWindow*& window) {
        ASSERT_NO_FATAL_FAILURE(test::prepareFruitHostStart());
        ASSERT_FALSE(session.start(""));
        window = session.window();
        ASSERT_NE(window, nullptr);
    }
    // A disk folder to install plug-ins from, holding `plugin` at `path`.
    static QString diskWith(const char* plugin, const std::string& path) {
        // The disk folder sits under the home directory and is shared by every test that calls
        // this.
        const std::string disk = test::dir(TRH_DIR_HOME) + "/disk";
        // Clears the folder first, so a plug-in copied by an earlier test cannot show up in the
        // dialog's list of available plug-ins.
        std::filesystem::remove_all(disk);
        test::copyTestPlugin(plugin, disk + "/" + path);
        return QString::fromStdString(disk);
    }
    static QPushButton* button(QWidget* dialog, const char* name) {
        return dialog->findChild<QPushButton*>(name);
    }
    // Needs a QDialogButtonBox with an Ok button in the dialog; it finds the first button box
    // among the dialog's children.
    static QPushButton* ok(QWidget* dialog) {
        return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
    static QStringList items(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
};

} // namespace

// Farms setup has no link combo. Delete on a farm that holds fields is refused with a box, while
// New and Rename go through answers queued by name.
TEST_F(SetupDialogsTest, SetupFarmsAddsRenamesAndRefusesToDeleteAFarmWithFields) {
    addFarmAndField("Hill Farm", "North");
    FarmSetup farms;
    ListSetupDialog dialog(nullptr, farms, farmsForm());
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.windowTitle(), "Setup Farms");
    EXPECT_FALSE(dialog.combo()->isVisible());
    EXPECT_EQ(items(dialog.list()), QStringList{"Hill Farm"});

    // Hill Farm holds North, so Delete shows exactly one box and the list is left as it was.
    button(&dialog, "delete")->click();
    EXPECT_EQ(boxes_.texts(),
              (std::vector<std::string>{"The farm is not empty!\r\n\r\nDelete the fields first."}));
    EXPECT_EQ(items(dialog.list()), QStringList{"Hill Farm"});

    test::answerName("nameEntryDialog", "Valley Farm");
    button(&dialog, "new")->click();
    test::answerName("renameDialog", "Hill Top Farm");
    dialog.list()->setCurrentRow(0);
    button(&dialog, "rename")->click();
    // The list shows Hill Top Farm then Valley Farm, alphabetical, and the register holds the same
    // names once OK is clicked.
    EXPECT_EQ(items(dialog.list()), (QStringList{"Hill Top Farm", "Valley Farm"}));
    ok(&dialog)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sql("SELECT NAME FROM Farms ORDER BY NAME"), "Hill Top Farm\nValley Farm\n");
}

// Field names need only be unique within their farm. A refused name shows a box and adds nothing.
TEST_F(SetupDialogsTest, SetupFieldsEditsTheFieldsOfTheChosenFarm) {
    const std::string north = addFarmAndField("Hill Farm", "North");
    ASSERT_EQ(TDB_AddFarm("Valley Farm"), 1);
    ASSERT_EQ(TDB_AddArchive("HILL", "Hill Station"), 1);
    FieldSetup setup;
    SetupFieldsDialog dialog(nullptr, setup);
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.farms()->currentText(), "Hill Farm");
    EXPECT_EQ(items(dialog.fields()), QStringList{"North"});
    EXPECT_EQ(dialog.archives()->currentText(), "(none)");
    // Paste stays off until Duplicate has put a field to paste.
    EXPECT_FALSE(dialog.pasteButton()->isEnabled());

    test::answerName("nameEntryDialog", "North"); // refused: the farm has a North
    button(&dialog, "new")->click();
    test::answerName("renameDialog", "North"); // its own name is fine
    button(&dialog, "rename")->click();
    button(&dialog, "duplicate")->click();
    EXPECT_EQ(items(dialog.fields()), (QStringList{"North", "Copy of North"}));
    EXPECT_TRUE(dialog.pasteButton()->isEnabled());
    dialog.pasteButton()->click(); // "Copy of North" again: refused
    // The two boxes are the refused New "North" and the refused paste of "Copy of North". Renaming
    // North to its own name adds none.
    EXPECT_EQ(boxes_.shown().size(), 2u);

    test::answerName("nameEntryDialog", "East");
    button(&dialog, "new")->click();
    EXPECT_EQ(dialog.fields()->currentItem()->text(), "East");
    // The archive picked here belongs to East, the current field, and is stored by its key: "Hill
    // Station" becomes HILL.
    ASSERT_NO_FATAL_FAILURE(test::pickInCombo(dialog.archives(), "Hill Station"));

    ASSERT_NO_FATAL_FAILURE(test::pickInCombo(dialog.farms(), "Valley Farm"));
    EXPECT_TRUE(items(dialog.fields()).isEmpty());
    test::answerName("nameEntryDialog", "North"); // another farm may have a North
    button(&dialog, "new")->click();
    // Still two boxes: North in Valley Farm is accepted.
    EXPECT_EQ(boxes_.shown().size(), 2u);

    ok(&dialog)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(
        sql("SELECT Farms.NAME || '/' || Fields.NAME || ':' || IFNULL(ARCHIVE, '') FROM Fields JOIN Farms "
            "ON Farms.ID = FARM_ID ORDER BY 1"),
        "Hill Farm/Copy of North:\nHill Farm/East:HILL\nHill Farm/North:\nValley Farm/North:\n");
}

TEST_F(SetupDialogsTest, SelectFieldTakesOneFieldOrFillsTheRunListWithSeveral) {
    addField(true); // "North Block" of "Orchard Farm", archive "North Archive"
    // sql returns rows that end in a newline. substr(0, 1) keeps only the first character, which
    // is the whole ID only while that ID is a single digit.
    const std::string farm = sql("SELECT ID FROM Farms").substr(0, 1);
    ASSERT_EQ(TDB_AddField("South Block", farm.c_str()), 1);
    hostState().selection.modelName = "Test Model";

    SelectFieldDialog two(nullptr);
    ASSERT_TRUE(two.load());
    EXPECT_EQ(items(two.fields()), (QStringList{"North Block", "South Block"}));
    // The dialog opens with one field selected. Selecting a second one makes OK close with
    // kFieldsForRunList and put both fields into the run list.
    EXPECT_EQ(two.fields()->selectedItems().size(), 1);
    two.fields()->item(1)->setSelected(true);
    ok(&two)->click();
    EXPECT_EQ(two.result(), kFieldsForRunList);
    EXPECT_EQ(hostState().runList.entries.size(), 2u);

    SelectFieldDialog one(nullptr);
    ASSERT_TRUE(one.load());
    one.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&one));
    // A double click as the window system delivers it: a click, then the second press as a double click.
    const QPoint at = one.fields()->visualItemRect(one.fields()->item(0)).center();
    QTest::mouseClick(one.fields()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(one.fields()->viewport(), Qt::LeftButton, {}, at);
    // The double click alone closes the dialog as kOneFieldSelected, copying that field's name and
    // its archive's name into the selection.
    EXPECT_EQ(one.result(), kOneFieldSelected);
    EXPECT_EQ(hostState().selection.fieldName, "North Block");
    EXPECT_EQ(hostState().selection.archiveName, "North Archive");
}

// An archive's key comes from its name. "North Farm: 1998" gives NORTHFARM1998, with the spaces
// and colon dropped, as the SQL check shows. The data source picked in the combo is stored as its
// key, so "Text Files" becomes TEXTLOG32.
TEST_F(SetupDialogsTest, ArchivesAreAddedWithTheirDataSourceAndChosenByName) {
    ASSERT_EQ(TDB_AddArchive("SOUTH", "South Station"), 1);
    ArchiveSetup archives;
    ListSetupDialog dialog(nullptr, archives, archivesForm());
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.windowTitle(), "Setup Met Data Archives");
    EXPECT_EQ(dialog.combo()->currentIndex(), 0); // "(none)"
    test::answerName("nameEntryDialog", "North Farm: 1998");
    button(&dialog, "new")->click();
    ASSERT_NO_FATAL_FAILURE(test::pickInCombo(dialog.combo(), "Text Files"));
    ok(&dialog)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sql("SELECT ID || ':' || IFNULL(LOGGER, '') FROM [Met Data Archives] ORDER BY ID"),
              "NORTHFARM1998:TEXTLOG32\nSOUTH:\n");

    // The current archive key preselects that row. The data-source label follows the current row
    // and is blank for SOUTH, which has no logger.
    hostState().selection.archiveKey = "NORTHFARM1998";
    SelectArchiveDialog select(nullptr);
    ASSERT_TRUE(select.load());
    EXPECT_EQ(items(select.archives()), (QStringList{"North Farm: 1998", "South Station"}));
    EXPECT_EQ(select.chosenKey(), "NORTHFARM1998");
    EXPECT_EQ(select.dataSource()->text(), "Text Files");
    select.archives()->setCurrentRow(1);
    EXPECT_EQ(select.dataSource()->text(), "");
    EXPECT_EQ(select.chosenKey(), "SOUTH");
}

// View Data with no current archive first asks for one. Here South Station is picked and holds no
// data, so a Yes/No exclamation box offers help.
TEST_F(SetupDialogsTest, ViewWithoutACurrentArchiveAsksForOneAndOffersHelpWhenItHoldsNoData) {
    ASSERT_EQ(TDB_AddArchive("NORTH", "North Station"), 1);
    ASSERT_EQ(TDB_AddArchive("SOUTH", "South Station"), 1);
    HostSession session;
    MainWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(startForFruit(session, window));

    test::onModal("selectArchiveDialog", [](QDialog* dialog) {
        dialog->findChild<QListWidget*>("archives")->setCurrentRow(1);
        test::clickOk(dialog);
    });
    // The answer is queued before the command, because the command's box is modal.
    boxes_.answerNext(tilma::platform::IDNO);
    window->command(command::kViewData);
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{
                                  "No data in archive 'South Station' to view.  Do you want more help?"});
    EXPECT_EQ(boxes_.shown()[0].type, tilma::platform::MB_YESNO | tilma::platform::MB_ICONEXCLAMATION);
    // The archive picked for this view is not stored in the selection.
    EXPECT_EQ(hostState().selection.archiveKey, ""); // chosen for this view only
}

// Installing copies the plug-in into the loggers directory as NEWLOG.DLL and lists it by its
// display name. Cancel on the setup dialog then deletes that file and leaves the Data Sources
// table untouched.
TEST_F(SetupDialogsTest, SetupDataSourcesInstallsFromAChosenFolderAndCancelTakesTheFileAway) {
    const QString disk = diskWith("FILELOG", "Loggers32/NewLog.dll");
    DataSourceSetup sources;
    ListSetupDialog dialog(nullptr, sources, dataSourcesForm());
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.windowTitle(), "Setup Data Sources");
    EXPECT_TRUE(dialog.combo()->isHidden());
    EXPECT_TRUE(button(&dialog, "rename")->isHidden());
    EXPECT_EQ(items(dialog.list()), (QStringList{"Text Files", "TOA5 Station File"}));

    test::onModal("addPluginDialog", [disk](QDialog* dialog) {
        auto* add = static_cast<AddPluginDialog*>(dialog);
        EXPECT_EQ(add->windowTitle(), "Add Data Source");
        add->chooseFolder(disk + "/Loggers32"); // no Loggers32 inside: nothing to list
        EXPECT_EQ(add->available()->count(), 0);
        EXPECT_TRUE(add->findChild<QLabel*>("note")->text().startsWith("No Loggers32 folder"));
        // The chosen folder must be the one that contains Loggers32. The disk root lists "Station
        // Files".
        add->folder()->setText(disk); // typed, then Enter
        QTest::keyClick(add->folder(), Qt::Key_Return);
        EXPECT_TRUE(add->isVisible()); // Enter lists the folder and nothing more
        EXPECT_EQ(items(add->available()), QStringList{"Station Files"});
        test::clickNamed(add, "install");
        test::clickNamed(add, "done");
    });
    button(&dialog, "new")->click();
    EXPECT_EQ(items(dialog.list()), (QStringList{"Text Files", "TOA5 Station File", "Station Files"}));
    const std::string installed = test::dir(TRH_DIR_LOGGERS) + "/NEWLOG.DLL";
    EXPECT_TRUE(std::filesystem::exists(installed));

    // Cancel undoes the install made while the dialog was open.
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(std::filesystem::exists(installed));
    EXPECT_EQ(sql("SELECT ID FROM [Data Sources] ORDER BY ID"), "TEXTLOG32\nTOA5LOG\n");
}

// The Setup Models dialog opens from the main window's command, so its handling is registered
// before test::choose. The model installed there is appended to the list, linked to the crop
// Fruit, and offered in the Models menu after OK.
TEST_F(SetupDialogsTest, SetupModelsInstallsAModelThatTheModelsMenuThenOffers) {
    const QString disk = diskWith("PESTX", "MODELS32/Pestx.dll");
    HostSession session;
    MainWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(startForFruit(session, window));

    test::onModal("listSetupDialog", [disk](QDialog* setup) {
        EXPECT_EQ(setup->windowTitle(), "Setup Models");
        EXPECT_TRUE(setup->findChild<QPushButton*>("rename")->isHidden());
        // This inner answer is registered only once Setup Models is open, just before the click on
        // "new" that opens the add dialog.
        test::onModal("addPluginDialog", [disk](QDialog* dialog) {
            auto* add = static_cast<AddPluginDialog*>(dialog);
            EXPECT_EQ(add->windowTitle(), "Add New Model");
            add->chooseFolder(disk);
            test::clickNamed(add, "install");
            test::clickNamed(add, "done");
        });
        test::clickNamed(setup, "new");
        auto* list = setup->findChild<QListWidget*>("list");
        // The new model is appended at the end of the list rather than sorted in.
        ASSERT_EQ(list->item(list->count() - 1)->text(), "Pest X"); // added at the end
        list->setCurrentRow(list->count() - 1);
        EXPECT_EQ(setup->findChild<QComboBox*>("links")->currentText(), "Fruit");
        test::clickOk(setup);
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window, command::kSetupModels));
    EXPECT_EQ(sql("SELECT NAME || ':' || CLASS FROM Models WHERE ID='PESTX'"), "Pest X:Fruit\n");
    EXPECT_NE(test::menuEntry(window->menus().modelsMenu(), "Pest X"), nullptr);
}

// An archive's place, clock and forecast source are asked from Setup Met Data Archives: a value that
// cannot be used is said and nothing is stored; a new archive gets its place once it is in the register.
TEST_F(SetupDialogsTest, ArchivesGetTheirPlaceClockAndForecastSource) {
    tilma::platform::deleteProfileSection("TILMA.INI", "Archive SOUTH"); // the settings outlive a test
    ASSERT_EQ(TDB_AddArchive("SOUTH", "South Station"), 1);
    ArchiveSetup archives;
    ListSetupDialog dialog(nullptr, archives, archivesForm());
    ASSERT_TRUE(dialog.load());
    QPushButton* place = button(&dialog, "place");
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->isEnabled());

    // The checks below read this local recorder rather than boxes_.
    tilma::platform::ScriptedMessageBoxes boxes;
    // Each call queues one answer for the next place dialog. If OK leaves the dialog open because
    // a value was refused, the handler rejects it so the modal call returns and the test goes on.
    const auto fill = [](const char* latitude, const char* longitude, const char* zone, bool source) {
        test::onModal("archivePlaceDialog", [=](QDialog* edit) {
            edit->findChild<QLineEdit*>("latitude")->setText(latitude);
            edit->findChild<QLineEdit*>("longitude")->setText(longitude);
            edit->findChild<QLineEdit*>("timeZone")->setText(zone);
            if (source)
                test::pickInCombo(edit->findChild<QComboBox*>("forecastSource"), "Text Files");
            edit->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            if (edit->isVisible())
                edit->reject(); // refused: the test closes it
        });
    };
    // A latitude of 95 is refused. The single box names the latitude, and Latitude stays unset, so
    // the default "none" comes back.
    fill("95", "8", "", false);
    place->click();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("latitude"), std::string::npos) << boxes.texts()[0];
    EXPECT_EQ(tilma::platform::readProfileString("TILMA.INI", "Archive SOUTH", "Latitude", "none"), "none");

    // Accepted values are stored with four decimals, so 47.61 becomes "47.6100". The time zone is
    // kept as typed, and the forecast source is stored by its key, TEXTLOG32. No new box appears.
    fill("47.61", "-122.33", "-07:00", true);
    place->click();
    EXPECT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(tilma::platform::readProfileString("TILMA.INI", "Archive SOUTH", "Latitude", ""), "47.6100");
    EXPECT_EQ(tilma::platform::readProfileString("TILMA.INI", "Archive SOUTH", "Longitude", ""), "-122.3300");
    EXPECT_EQ(tilma::platform::readProfileString("TILMA.INI", "Archive SOUTH", "TimeZone", ""), "-07:00");
    EXPECT_EQ(tilma::platform::readProfileString("TILMA.INI", "Archive SOUTH", "Forecast", ""), "TEXTLOG32");

    test::answerName("nameEntryDialog", "New Station");
    button(&dialog, "new")->click();
    // Once New has added a name, the place button is off, since that archive is not yet in the
    // register.
    EXPECT_FALSE(place->isEnabled());
}

// Each field's answer to "Use weather forecast" shows in Setup Fields (yes until answered) and is
// stored on OK, for that field only; a field not yet in the register has none to change.
TEST_F(SetupDialogsTest, SetupFieldsAsksWhetherAFieldUsesTheForecast) {
    // "Use weather forecast" shows checked until answered. Unchecking it for North stores 0 on OK.
    const std::string north = addFarmAndField("Hill Farm", "North");
    FieldSetup setup;
    SetupFieldsDialog dialog(nullptr, setup);
    ASSERT_TRUE(dialog.load());
    EXPECT_TRUE(dialog.useForecast()->isEnabled());
    EXPECT_TRUE(dialog.useForecast()->isChecked());
    dialog.useForecast()->click();
    EXPECT_FALSE(dialog.useForecast()->isChecked());
    test::answerName("nameEntryDialog", "East");
    button(&dialog, "new")->click();
    // East is not yet in the register, so the box is off, and its USEFORECAST stays NULL, shown
    // empty through IFNULL.
    EXPECT_FALSE(dialog.useForecast()->isEnabled());
    ok(&dialog)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sql("SELECT NAME || ':' || IFNULL(USEFORECAST, '') FROM Fields ORDER BY NAME"),
              "East:\nNorth:0\n");
}
