/*
 * Exercises the table dialog opened by TDB_CustomDialog with the variety formats: a table of
 * variable length (rows -2) and one of fixed size 3. It checks what OK and Cancel leave in
 * DataBase Data under the prefix ORVA. Cells are stored under "ORVACust(column,row)", counting
 * from 1, and ORVARows and ORVAColumns hold the size; TDB_GetCustomCell and
 * TDB_GetCustomRowsColumns read these back. The grid is worked through the dialog's named actions
 * and through the combo box editor of a list cell.
 */
#include "TILMADB32.h"
#include "answer_grid.h"
#include "custom_dialog.h"
#include "custom_grid_model.h"
#include "dialog_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QTest>

#include <cstring>

using namespace tilma::db::test;
using namespace tilma::db::ui;

namespace {

// Builds one format record. The row and column count from 1, with -1 meaning every row, and the
// type 1007 item records at 0,0 supply the texts of the list format before them.
TDB_CellFormat format(int row, int column, int type, const char* text = "") {
    TDB_CellFormat record{row, column, type, {}};
    std::strncpy(record.text, text, sizeof record.text);
    return record;
}

// The variety table of the orchard models: names, and a choice of susceptibility.
const TDB_CellFormat kVarietyFormats[] = {
    format(-1, 1, 1),          format(-1, 2, 7), format(0, 0, 1007, "High"), format(0, 0, 1007, "Medium"),
    format(0, 0, 1007, "Low"), format(-1, 3, 3),
};

// Three columns, the given row count, the key prefix ORVA, tab-separated titles and the six format
// records: column 1 text, column 2 a list of High, Medium and Low, and column 3 numbers.
int showVarieties(int rows) {
    return TDB_CustomDialog("Edit Varieties", 15, 3, rows, "ORVA", "ORVA Varieties",
                            "Select the susceptibility.", "Variety\tLeaf Scab\tYield", nullptr,
                            kVarietyFormats, 6, "@0121ORVA.CHM");
}

} // namespace

using CustomDialogs = DialogTest;

// A table of variable length starts empty; Insert Row and Tab past the last cell add rows, and OK
// stores the size and every cell under the key prefix.
TEST_F(CustomDialogs, VariableTablesGrowAndAreStoredOnOk) {
    int rowsAtOpen = -1;
    QStringList headers;
    QModelIndex currentAfterInsert;
    whenShown<CustomDialog>([&](CustomDialog* dialog) {
        CustomGridModel* model = dialog->gridModel();
        AnswerGrid* grid = dialog->grid();
        rowsAtOpen = model->rowCount();
        for (int c = 0; c < 3; ++c)
            headers << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // On the empty table, Insert Row adds the first row and makes its first cell current.
        dialog->action("insertRow")->trigger();
        currentAfterInsert = grid->currentIndex();
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, model->index(0, 0), "Cox"));
        grid->setCurrentIndex(model->index(0, 1));
        grid->edit(model->index(0, 1));
        auto* choice = qobject_cast<QComboBox*>(grid->indexWidget(model->index(0, 1)));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->count(), 3);
        // Key Down in the list editor picks High, which is stored for column 2 of row 1.
        QTest::keyClick(choice, Qt::Key_Down);
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, model->index(0, 2), "2.50", Qt::Key_Tab));
        EXPECT_EQ(model->rowCount(), 2) << "Tab past the last cell adds a row";
        EXPECT_EQ(grid->currentIndex(), model->index(1, 0));
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, model->index(1, 0), "Gala"));
        dialog->accept();
    });
    EXPECT_EQ(showVarieties(-2), 1);
    EXPECT_EQ(rowsAtOpen, 0);
    EXPECT_EQ(headers, QStringList({"Variety", "Leaf Scab", "Yield"}));
    EXPECT_EQ(currentAfterInsert.row(), 0);
    EXPECT_EQ(currentAfterInsert.column(), 0);
    // Empty cells are stored as a single blank, and the typed 2.50 is stored as 2.5.
    EXPECT_EQ(sql("SELECT Key, Value FROM [DataBase Data] ORDER BY Key"),
              "ORVAColumns|3\nORVACust(1,1)|Cox\nORVACust(1,2)|Gala\nORVACust(2,1)|High\nORVACust(2,2)| \n"
              "ORVACust(3,1)|2.5\nORVACust(3,2)| \nORVARows|2\n");
    // The last argument 0 asks for the row count and 1 for the column count; an unknown prefix
    // gives 0.
    EXPECT_EQ(TDB_GetCustomRowsColumns(15, "ORVA", 0), 2);
    EXPECT_EQ(TDB_GetCustomRowsColumns(15, "ORVA", 1), 3);
    EXPECT_EQ(TDB_GetCustomRowsColumns(15, "NONE", 0), 0);

    // A cell is read under "Cust(column,row)".
    sql("INSERT INTO [DataBase Data] (Key, Value) VALUES ('ORVACust(2,3)', 'Low')");
    char cell[50] = "stale";
    // Column comes before row here, in the same order as the stored key.
    EXPECT_EQ(TDB_GetCustomCell(15, 2, 3, "ORVA", cell, sizeof cell), 1);
    EXPECT_STREQ(cell, "Low");
    // The blank stored for an empty cell reads back as an empty text.
    EXPECT_EQ(TDB_GetCustomCell(15, 3, 2, "ORVA", cell, sizeof cell), 1);
    EXPECT_STREQ(cell, "");

    // Opened again, the table shows what was stored; Cancel stores nothing.
    QString first;
    whenShown<CustomDialog>([&](CustomDialog* dialog) {
        first = dialog->gridModel()->value(1, 0);
        dialog->gridModel()->setData(dialog->gridModel()->index(1, 0), "Changed", Qt::EditRole);
        // Cancel stores nothing, so the stored Gala remains.
        dialog->reject();
    });
    EXPECT_EQ(showVarieties(-2), 1);
    EXPECT_EQ(first, "Gala");
    EXPECT_EQ(TDB_GetCustomCell(15, 1, 2, "ORVA", cell, sizeof cell), 1);
    EXPECT_STREQ(cell, "Gala");

    disconnectAll();
    // Without a connection, both the row query and the cell read answer 3, while the dialog call
    // still answers 1.
    EXPECT_EQ(TDB_GetCustomRowsColumns(15, "ORVA", 0), 3);
    EXPECT_EQ(TDB_GetCustomCell(15, 1, 1, "ORVA", cell, sizeof cell), 3);
    EXPECT_EQ(showVarieties(-2), 1) << "nothing to show without a connection";
}

// A table of fixed size keeps its rows on Insert Row; a deleted row does not come back.
TEST_F(CustomDialogs, FixedTablesKeepTheirSizeAndTheClipboardCopiesCells) {
    // Stores V1, V2 and V3 in column 1 as the fixed table's contents.
    for (int row = 1; row <= 3; ++row)
        sql("INSERT INTO [DataBase Data] (Key, Value) VALUES ('ORVACust(1," + std::to_string(row) + ")', 'V" +
            std::to_string(row) + "')");
    int rowsAfterInsert = 0;
    bool gridKeptFocus = true;
    QString pasted, pastedIntoNumber, afterCut;
    whenShown<CustomDialog>([&](CustomDialog* dialog) {
        CustomGridModel* model = dialog->gridModel();
        AnswerGrid* grid = dialog->grid();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        grid->setFocus();
        // A fixed table keeps its 3 rows on Insert Row, and the focus leaves the grid.
        dialog->action("insertRow")->trigger();
        rowsAfterInsert = model->rowCount();
        gridKeptFocus = grid->hasFocus();

        grid->setCurrentIndex(model->index(0, 0));
        dialog->action("copy")->trigger();
        grid->setCurrentIndex(model->index(2, 2));
        dialog->action("paste")->trigger();
        pastedIntoNumber = model->value(2, 2);
        grid->setCurrentIndex(model->index(2, 0));
        dialog->action("paste")->trigger();
        pasted = model->value(2, 0);
        dialog->action("cut")->trigger();
        afterCut = model->value(2, 0);

        grid->setCurrentIndex(model->index(1, 0));
        // Deleting row 2 leaves V1 and the cut cell, so Rows becomes 2. The third row's cell is
        // stored blank so that V3 does not come back.
        dialog->action("deleteRow")->trigger();
        dialog->accept();
    });
    EXPECT_EQ(showVarieties(3), 1);
    EXPECT_EQ(rowsAfterInsert, 3);
    EXPECT_FALSE(gridKeptFocus) << "the focus moves on to the next control";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "V1");
    EXPECT_EQ(pastedIntoNumber, "") << "a number cell takes no text";
    EXPECT_EQ(pasted, "V1");
    EXPECT_EQ(afterCut, "");
    EXPECT_EQ(sql("SELECT Key, Value FROM [DataBase Data] WHERE substr(Key, 1, 11) = 'ORVACust(1,' OR "
                  "Key='ORVARows' "
                  "ORDER BY Key"),
              "ORVACust(1,1)|V1\nORVACust(1,2)| \nORVACust(1,3)| \nORVARows|2\n");
}
