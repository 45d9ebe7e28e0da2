#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/site_setup.h"
#include "tilma/host/ui/setup/field_dialogs.h"
#include "tilma/host/ui/setup/list_setup_dialog.h"

#include "TILMADB32.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTest>

using namespace tilma::host;
using namespace tilma::host::ui;

namespace {

class SetupDialogsTest : public test::HostTest {
protected:
    static QPushButton* button(QWidget* dialog, const char* name) {
        return dialog->findChild<QPushButton*>(name);
    }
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

TEST_F(SetupDialogsTest, SetupFarmsAddsRenamesAndRefusesToDeleteAFarmWithFields) {
    addFarmAndField("Hill Farm", "North");
    FarmSetup farms;
    ListSetupDialog dialog(nullptr, farms, farmsForm());
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.windowTitle(), "Setup Farms");
    EXPECT_FALSE(dialog.combo()->isVisible());
    EXPECT_EQ(items(dialog.list()), QStringList{"Hill Farm"});

    button(&dialog, "delete")->click();
    EXPECT_EQ(boxes_.texts(),
              (std::vector<std::string>{"The farm is not empty!\r\n\r\nDelete the fields first."}));
    EXPECT_EQ(items(dialog.list()), QStringList{"Hill Farm"});

    test::answerName("nameEntryDialog", "Valley Farm");
    button(&dialog, "new")->click();
    test::answerName("renameDialog", "Hill Top Farm");
    dialog.list()->setCurrentRow(0);
    button(&dialog, "rename")->click();
    EXPECT_EQ(items(dialog.list()), (QStringList{"Hill Top Farm", "Valley Farm"}));
    ok(&dialog)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sql("SELECT NAME FROM Farms ORDER BY NAME"), "Hill Top Farm\nValley Farm\n");
}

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
    EXPECT_FALSE(dialog.pasteButton()->isEnabled());

    test::answerName("nameEntryDialog", "North"); // refused: the farm has a North
    button(&dialog, "new")->click();
    test::answerName("renameDialog", "North"); // its own name is fine
    button(&dialog, "rename")->click();
    button(&dialog, "duplicate")->click();
    EXPECT_EQ(items(dialog.fields()), (QStringList{"North", "Copy of North"}));
    EXPECT_TRUE(dialog.pasteButton()->isEnabled());
    dialog.pasteButton()->click(); // "Copy of North" again: refused
    EXPECT_EQ(boxes_.shown().size(), 2u);

    test::answerName("nameEntryDialog", "East");
    button(&dialog, "new")->click();
    EXPECT_EQ(dialog.fields()->currentItem()->text(), "East");
    ASSERT_NO_FATAL_FAILURE(test::pickInCombo(dialog.archives(), "Hill Station"));

    ASSERT_NO_FATAL_FAILURE(test::pickInCombo(dialog.farms(), "Valley Farm"));
    EXPECT_TRUE(items(dialog.fields()).isEmpty());
    test::answerName("nameEntryDialog", "North"); // another farm may have a North
    button(&dialog, "new")->click();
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
    const std::string farm = sql("SELECT ID FROM Farms").substr(0, 1);
    ASSERT_EQ(TDB_AddField("South Block", farm.c_str()), 1);
    hostState().selection.modelName = "Test Model";

    SelectFieldDialog two(nullptr);
    ASSERT_TRUE(two.load());
    EXPECT_EQ(items(two.fields()), (QStringList{"North Block", "South Block"}));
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
    EXPECT_EQ(one.result(), kOneFieldSelected);
    EXPECT_EQ(hostState().selection.fieldName, "North Block");
    EXPECT_EQ(hostState().selection.archiveName, "North Archive");
}
