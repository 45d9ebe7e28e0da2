/*
 * Drives the block dialog through TDB_QueryInfo with four registered keys: a whole-number question
 * with range 0..99, a type 99 note and two type 100 form buttons, one of which names no export.
 * Each test opens the dialog through whenShown, works the grid and buttons inside the callback,
 * and then checks the Field Blocks tables, the first recorded model call and the message boxes
 * shown. Grid cells are addressed by part, key row and block slot.
 */
#include "TILMADB32.h"
#include "answer_grid.h"
#include "block_dialog.h"
#include "dialog_fixture.h"

#include <QPushButton>

using namespace tilma::db::test;
using namespace tilma::db::ui;
namespace p = tilma::platform;
using Part = QuestionGridModel::Part;

class BlockDialogs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_EQ(TDB_Register(3, "Rows", "Rows in the block", "", "", 2, 0, 0, 99), 1);
        ASSERT_EQ(TDB_Register(3, "Note", "Spraying", "", "", 99, 0, 0, 0), 1);
        // Type 100 entries answer 2 from TDB_Register, where the plain questions above answer 1.
        ASSERT_EQ(TDB_Register(3, "SprayForm", "Spray records", "", "", 100, 0, 0, 0), 2);
        ASSERT_EQ(TDB_Register(3, "NoSuchForm", "Other records", "", "", 100, 0, 0, 0), 2);
    }
    // The key order sets the grid rows: Rows is row 0, Note 1, SprayForm 2 and NoSuchForm 3.
    static constexpr const char* kKeys = "Rows\tNote\tSprayForm\tNoSuchForm";

    std::string blockIDs() const { return sql("SELECT ID FROM [Field Blocks] ORDER BY ID"); }
};

// A field without blocks gets one; Add stores the answers and adds a block; each block's form button
// calls the model's export of that name with the block, and OK stores every block's answers.
TEST_F(BlockDialogs, AddBlocksAnswerEachAndOpenTheirForms) {
    int blocksAtOpen = 0, blocksAfterAdd = 0;
    QString header;
    whenShown<BlockDialog>([&](BlockDialog* dialog) {
        // slotCount counts the block slots; a field with no blocks opens with one.
        blocksAtOpen = dialog->gridModel()->slotCount();
        ASSERT_NO_FATAL_FAILURE(
            typeInto(dialog->grid(), dialog->gridModel()->indexOf(Part::Answer, 0, 0), "4"));
        dialog->addButton()->click();
        QuestionGridModel* model = dialog->gridModel();
        blocksAfterAdd = model->slotCount();
        header = model->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(model->value(0, 0), "4") << "answers survive Add";
        ASSERT_NO_FATAL_FAILURE(typeInto(dialog->grid(), model->indexOf(Part::Answer, 0, 1), "7"));
        // The Note row, of type 99, has no answer format in the second block's slot.
        EXPECT_EQ(model->indexOf(Part::Answer, 1, 1).data(FormatRole).value<CellFormat>().kind,
                  CellKind::None);
        // Clicking the SprayForm cell of slot 1 calls that export for block 2. The NoSuchForm cell
        // has no export behind it, so a box is shown.
        clickCell(dialog->grid(), model->indexOf(Part::Answer, 2, 1));
        clickCell(dialog->grid(), model->indexOf(Part::Answer, 3, 0));
        dialog->okButton()->click();
    });
    EXPECT_EQ(TDB_QueryInfo(0x2000, "Blocks", 3, 4, kKeys, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(blocksAtOpen, 1);
    EXPECT_EQ(blocksAfterAdd, 2);
    EXPECT_EQ(header, "Block 2");
    // Each block's Rows answer is stored in its own row, in block ID order.
    EXPECT_EQ(sql("SELECT ROWS FROM [Field Blocks] ORDER BY ID"), "4\n7\n");
    EXPECT_EQ(blockIDs(), "1\n2\n");
    EXPECT_EQ(firstCall("SprayForm"), "SprayForm 2 owned")
        << "the second block, with the dialog as main window";
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].caption, "NoSuchForm");
    EXPECT_NE(boxes_.shown()[0].text.find("NoSuchForm"), std::string::npos) << boxes_.shown()[0].text;
    EXPECT_EQ(boxes_.shown()[0].type, p::MB_OK | p::MB_ICONINFORMATION);
}

// With 0x2000 every block must be answered; Delete removes the block of the current cell.
TEST_F(BlockDialogs, EveryBlockMustBeAnsweredAndDeleteTakesTheCurrentBlock) {
    // The second block has no Rows answer, so the first OK must be refused. The private row
    // belongs to that block.
    sql("INSERT INTO [Field Blocks] (FIELD_ID, ROWS) VALUES (" + field_ + ", 3), (" + field_ + ", NULL)");
    sql("INSERT INTO [Field Blocks Private] (Block, Model, Key, Value) VALUES (2, 'DLGMOD', 'k', 'v')");
    int blocksLeft = 0;
    whenShown<BlockDialog>([&](BlockDialog* dialog) {
        dialog->okButton()->click();
        // The refused OK leaves the dialog open.
        EXPECT_TRUE(dialog->isVisible());
        // The current cell in slot 1 makes block 2 the one Delete removes.
        dialog->grid()->setCurrentIndex(dialog->gridModel()->indexOf(Part::Answer, 0, 1));
        dialog->deleteButton()->click();
        blocksLeft = dialog->gridModel()->slotCount();
        dialog->okButton()->click();
    });
    EXPECT_EQ(TDB_QueryInfo(0x2000, nullptr, 3, 4, kKeys, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(boxes_.texts(), std::vector<std::string>{"An answer to all questions is required."});
    EXPECT_EQ(boxes_.shown()[0].caption, "TILMA Database");
    EXPECT_EQ(blocksLeft, 1);
    EXPECT_EQ(blockIDs(), "1\n");
    // Deleting the block also removes its private model data.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Field Blocks Private]"), "0\n");
}
