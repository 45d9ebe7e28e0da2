// The Model Configuration dialog: its two pages, the cell kinds, New/Delete/Defaults/OK/Cancel and the
// configuration file it writes.

#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/model_config.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/model_config_dialog.h"

#include "TILMAMOD.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

using namespace tilma::host;
using namespace tilma::host::ui;
namespace fs = std::filesystem;

namespace {

// Columns of the two grids, as the dialog lays them out.
enum { kOutputName, kShow, kType, kPage, kX, kY, kWidth, kHeight };
// Columns of the missing-data grid, in the order of the headers the rules page shows.
enum { kColumnLabel, kTolerance, kUnits, kAction, kInfo };

// The test model's four columns; Air Temp bridges 2 days with mean data, Humidity 90 minutes and
// Rainfall 2 hours by interpolation; a graph drawn as "Line & Height Graph" and a hidden table.
ModelConfig fixtureConfig() {
    // Column 2, Leaf wet, gets no rule, so the rules page lists three rows, in the order they are
    // added.
    ModelConfig config;
    config.columns = {{"Air Temp", -1}, {"Humidity", -1}, {"Leaf wet", -1}, {"Rainfall", -1}};
    config.addRule(0, 2880, MODEL_RULE_USE_MEAN_DATA);
    config.addRule(1, 90, MODEL_RULE_INTERPOLATE, "short gaps");
    config.addRule(3, 120, MODEL_RULE_INTERPOLATE);
    // After the name come show, type, page, x, y, width and height; only the first output is
    // shown, and the page lists type 5 as "Line & Height Graph" and type 100 as "Table".
    config.outputs = {{"Test Graph", 1, 5, 1, 0, 0, 100, 50}, {"Test Table", 0, 100, 2, 0, 50, 100, 50}};
    return config;
}

// Reads the display text of every cell in the row; each cell must have an item, as none is checked
// for null.
QStringList rowTexts(const QTableWidget* grid, int row) {
    QStringList texts;
    for (int column = 0; column < grid->columnCount(); ++column)
        texts << grid->item(row, column)->text();
    return texts;
}

// Opens the editor of a cell as a double click would; null when it is not of the kind expected.
template <typename Editor> Editor* openEditor(QTableWidget* grid, int row, int column) {
    // Making the cell current first lets editItem open its editor there; the editor is the cell's
    // index widget, and qobject_cast gives null for any other kind of widget or for none.
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    return qobject_cast<Editor*>(grid->indexWidget(grid->model()->index(row, column)));
}

// Chooses `text` in the drop-down list of a cell, from its pop-up.
void choose(QTableWidget* grid, int row, int column, const QString& text) {
    auto* box = openEditor<QComboBox>(grid, row, column);
    ASSERT_NE(box, nullptr) << "no drop-down list in " << row << "," << column;
    const int entry = box->findText(text);
    ASSERT_GE(entry, 0) << text.toStdString();
    // The entry is picked by a mouse click in the open pop-up, as a user would, and the last check
    // shows the choice reached the cell once the editor closed.
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(entry, 0)).center());
    EXPECT_EQ(grid->item(row, column)->text(), text);
}

// Types `text` into a number or text cell and presses Enter.
template <typename Editor> void type(QTableWidget* grid, int row, int column, const QString& text) {
    auto* editor = openEditor<Editor>(grid, row, column);
    ASSERT_NE(editor, nullptr) << "no editor of the expected kind in " << row << "," << column;
    // Ctrl+A selects what the editor holds so the typed text replaces it, and Return commits the
    // edit to the cell.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Each test starts from TESTMOD's file written from the fixture, with the host's selection on that
// model.
class ModelConfigDialogTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        path_ = modelConfigPath("TESTMOD");
        std::string error;
        ASSERT_TRUE(writeModelConfigFile(path_, "Test Model", fixtureConfig(), &error)) << error;
        hostState().selection.modelStem = "TESTMOD";
        hostState().selection.modelName = "Test Model";
    }
    void TearDown() override {
        // Owner read and write come back first, undoing the read-only mode one test sets on the
        // file, before the file is removed.
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
        fs::remove(path_);
        HostTest::TearDown();
    }

    // The dialog on a page over the configuration as the host loads it.
    std::unique_ptr<ModelConfigDialog> open(int page) {
        // Loads through loadModelConfig as the host does, then waits until the window is exposed,
        // so visibility checks and mouse clicks hit widgets on screen.
        ModelConfig config;
        EXPECT_EQ(loadModelConfig("TESTMOD", config), 1);
        auto dialog = std::make_unique<ModelConfigDialog>(nullptr, page, "TESTMOD", "Test Model", config);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    ModelConfig saved() const {
        // Parses the bytes on disk, so checks see what the dialog wrote rather than what it shows.
        ModelConfig config;
        EXPECT_TRUE(parseModelConfigFile(test::fileBytes(path_), config));
        return config;
    }
    static void click(QWidget* dialog, const char* name) {
        // Fails the test when the button is missing or hidden, so a press of a button the open
        // page hides cannot pass unnoticed.
        auto* button = dialog->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        button->click();
    }

    std::string path_;
};

} // namespace

// Model Configuration (108, also the toolbar's "Model Config") shows the outputs, Weather Configuration
// (131) the missing-data rules; each tolerance in its largest exact unit, each type in its family's list.
TEST_F(ModelConfigDialogTest, TheCommandsOpenTheOutputAndMissingDataPages) {
    ASSERT_NO_FATAL_FAILURE(test::prepareFruitHostStart());
    HostSession session;
    // The test expects start to answer false here; the selection is then set to the test model,
    // whose file bytes are kept to show that Cancel writes nothing.
    ASSERT_FALSE(session.start(""));
    hostState().selection.modelStem = "TESTMOD";
    hostState().selection.modelName = "Test Model";
    const std::string before = test::fileBytes(path_);

    // The handler for the modal dialog is registered before the command that opens it.
    test::onModal("modelConfigDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Model Configuration");
        auto* outputs = dialog->findChild<QTableWidget*>("outputs");
        EXPECT_TRUE(outputs->isVisible());
        EXPECT_FALSE(dialog->findChild<QTableWidget*>("rules")->isVisible());
        EXPECT_FALSE(dialog->findChild<QPushButton*>("new")->isVisible());
        EXPECT_FALSE(dialog->findChild<QPushButton*>("delete")->isVisible());
        ASSERT_EQ(outputs->rowCount(), 2);
        EXPECT_EQ(rowTexts(outputs, 0),
                  (QStringList{"Test Graph", "", "Line & Height Graph", "1", "0", "0", "100", "50"}));
        EXPECT_EQ(rowTexts(outputs, 1),
                  (QStringList{"Test Table", "", "Table", "2", "0", "50", "100", "50"}));
        EXPECT_EQ(outputs->item(0, kShow)->checkState(), Qt::Checked);
        EXPECT_EQ(outputs->item(1, kShow)->checkState(), Qt::Unchecked);
        // A table stays a table: its list holds nothing else.
        auto* tableType = openEditor<QComboBox>(outputs, 1, kType);
        ASSERT_NE(tableType, nullptr);
        EXPECT_EQ(tableType->count(), 1);
        EXPECT_EQ(tableType->itemText(0), "Table");
        auto* graphType = openEditor<QComboBox>(outputs, 0, kType);
        ASSERT_NE(graphType, nullptr);
        EXPECT_EQ(graphType->count(), 18);
        EXPECT_EQ(graphType->currentText(), "Line & Height Graph");
        test::clickNamed(dialog, "cancel");
    });
    session.window()->command(command::kModelConfiguration);

    test::onModal("modelConfigDialog", [](QDialog* dialog) {
        auto* rules = dialog->findChild<QTableWidget*>("rules");
        EXPECT_TRUE(rules->isVisible());
        EXPECT_FALSE(dialog->findChild<QTableWidget*>("outputs")->isVisible());
        EXPECT_TRUE(dialog->findChild<QPushButton*>("new")->isVisible());
        const QStringList headers{"Column Label", "Tolerance", "Units", "Action", "Info"};
        for (int column = 0; column < rules->columnCount(); ++column)
            EXPECT_EQ(rules->horizontalHeaderItem(column)->text(), headers[column]);
        ASSERT_EQ(rules->rowCount(), 3);
        // 2880 minutes shows as 2 Days and 120 as 2 Hours, while 90 is no whole number of hours
        // and stays in Minutes.
        EXPECT_EQ(rowTexts(rules, 0), (QStringList{"Air Temp", "2", "Days", "Use Mean Data", ""}));
        EXPECT_EQ(rowTexts(rules, 1),
                  (QStringList{"Humidity", "90", "Minutes", "Interpolate", "short gaps"}));
        EXPECT_EQ(rowTexts(rules, 2), (QStringList{"Rainfall", "2", "Hours", "Interpolate", ""}));
        test::clickNamed(dialog, "cancel");
    });
    session.window()->command(command::kWeatherConfiguration);

    // Both dialogs were closed with Cancel, so the file must be byte for byte as before.
    EXPECT_EQ(test::fileBytes(path_), before) << "Cancel writes nothing";
    EXPECT_TRUE(boxes_.texts().empty());
}

// The rules are saved with every column's chain running from the longest tolerance down, whatever
// order the rows stand in.
TEST_F(ModelConfigDialogTest, ChainsAreSavedLongestToleranceFirst) {
    // Runs twice with the units swapped between the two rows, so the saved chain order cannot come
    // from the row order.
    const struct {
        const char* firstUnit;
        const char* secondUnit;
    } orders[] = {{"Hours", "Days"}, {"Days", "Hours"}};
    for (const auto& order : orders) {
        auto dialog = open(ModelConfigDialog::kMissingDataPage);
        QTableWidget* rules = dialog->rulesGrid();
        // Delete removes the current row, so the first row is made current before each press until
        // the grid is empty.
        while (rules->rowCount() > 0) {
            rules->setCurrentCell(0, kTolerance);
            click(dialog.get(), "delete");
        }
        click(dialog.get(), "delete"); // no row: nothing happens
        click(dialog.get(), "new");
        click(dialog.get(), "new");
        // A new row starts on the first column, a tolerance of 1 in Minutes and Use Mean Data.
        EXPECT_EQ(rowTexts(rules, 1), (QStringList{"Air Temp", "1", "Minutes", "Use Mean Data", ""}));
        // Both rows keep a tolerance of 1, so the units alone make one rule 60 minutes and the
        // other 1440.
        ASSERT_NO_FATAL_FAILURE(choose(rules, 0, kUnits, order.firstUnit));
        ASSERT_NO_FATAL_FAILURE(choose(rules, 1, kUnits, order.secondUnit));
        ASSERT_NO_FATAL_FAILURE(choose(rules, 1, kAction, "Interpolate"));
        click(dialog.get(), "ok");
        EXPECT_FALSE(dialog->isVisible());

        const ModelConfig config = saved();
        ASSERT_EQ(config.rules.size(), 2u) << order.firstUnit;
        // Whichever row holds it, the 1440-minute rule heads the Air Temp chain and links to the
        // 60-minute one, which ends it.
        const int longest = config.columns[0].firstRule;
        ASSERT_GE(longest, 0);
        EXPECT_EQ(config.rules[std::size_t(longest)].tolerance, 1440) << order.firstUnit;
        const int shorter = config.rules[std::size_t(longest)].next;
        ASSERT_GE(shorter, 0);
        EXPECT_EQ(config.rules[std::size_t(shorter)].tolerance, 60) << order.firstUnit;
        EXPECT_EQ(config.rules[std::size_t(shorter)].next, -1);
        // Row 1 is rule 1, with its own action.
        EXPECT_EQ(config.rules[1].action, MODEL_RULE_INTERPOLATE);
        // Both rows were on Air Temp, so no other column has a chain.
        for (std::size_t c = 1; c < config.columns.size(); ++c)
            EXPECT_EQ(config.columns[c].firstRule, -1) << c;
    }
}

TEST_F(ModelConfigDialogTest, WithoutRuleRowsTheFileHasNoRules) {
    auto dialog = open(ModelConfigDialog::kMissingDataPage);
    while (dialog->rulesGrid()->rowCount() > 0) {
        dialog->rulesGrid()->setCurrentCell(dialog->rulesGrid()->rowCount() - 1, kInfo);
        click(dialog.get(), "delete");
    }
    click(dialog.get(), "ok");
    const std::string bytes = test::fileBytes(path_);
    // Bytes 4 and 5 hold the rule count, here zero.
    EXPECT_EQ(bytes.substr(4, 2), std::string("\0\0", 2)) << "rule count";
    const ModelConfig config = saved();
    EXPECT_TRUE(config.rules.empty());
    ASSERT_EQ(config.columns.size(), 4u);
    for (const ModelColumn& column : config.columns)
        EXPECT_EQ(column.firstRule, -1) << column.name;
    // OK writes the whole configuration, so the outputs left untouched on this page are kept.
    EXPECT_EQ(config.outputs.size(), 2u) << "the outputs are saved too";
}

// What one page saves, the other keeps, and the host reads it all back.
TEST_F(ModelConfigDialogTest, EditsOfBothPagesReadBackThroughTheHost) {
    {
        auto dialog = open(ModelConfigDialog::kOutputPage);
        QTableWidget* outputs = dialog->outputsGrid();
        // The name cell takes a line editor, and the page and height cells take spin boxes; each
        // edit goes through its own editor.
        ASSERT_NO_FATAL_FAILURE(type<QLineEdit>(outputs, 0, kOutputName, "Leaf Graph"));
        outputs->setCurrentCell(0, kShow);
        // Space toggles the check of the Show cell, turning the shown graph off, so it reads back
        // as 0.
        QTest::keyClick(outputs, Qt::Key_Space);
        ASSERT_NO_FATAL_FAILURE(choose(outputs, 0, kType, "Stacked Bar Graph"));
        ASSERT_NO_FATAL_FAILURE(type<QSpinBox>(outputs, 1, kPage, "3"));
        ASSERT_NO_FATAL_FAILURE(type<QSpinBox>(outputs, 1, kHeight, "40"));
        click(dialog.get(), "ok");
    }
    {
        // The second dialog reloads the file, so it starts from what the first one saved.
        auto dialog = open(ModelConfigDialog::kMissingDataPage);
        QTableWidget* rules = dialog->rulesGrid();
        // New appends after the fixture's three rule rows, so the new row is row 3; its unit stays
        // Minutes, making the tolerance 30 minutes.
        click(dialog.get(), "new");
        ASSERT_NO_FATAL_FAILURE(choose(rules, 3, kColumnLabel, "Leaf wet"));
        ASSERT_NO_FATAL_FAILURE(type<QSpinBox>(rules, 3, kTolerance, "30"));
        ASSERT_NO_FATAL_FAILURE(type<QLineEdit>(rules, 3, kInfo, "dew at dawn"));
        click(dialog.get(), "ok");
    }
    // Bytes 6 to 17: a two-byte length of 10, low byte first, then the 10 characters of the model
    // name.
    EXPECT_EQ(test::fileBytes(path_).substr(6, 12), std::string("\x0A\x00", 2) + "Test Model");

    ModelConfig loaded;
    ASSERT_EQ(loadModelConfig("TESTMOD", loaded), 1);
    ASSERT_EQ(loaded.outputs.size(), 2u);
    const ModelOutput& graph = loaded.outputs[0];
    EXPECT_EQ(graph.name, "Leaf Graph");
    EXPECT_EQ(graph.show, 0);
    EXPECT_EQ(graph.type, MODEL_OUTPUT_STACKED_BAR_GRAPH);
    const ModelOutput& table = loaded.outputs[1];
    EXPECT_EQ(
        (std::vector<int>{table.show, table.type, table.page, table.x, table.y, table.width, table.height}),
        (std::vector<int>{0, MODEL_OUTPUT_TABLE, 3, 0, 50, 100, 40}));

    ASSERT_EQ(loaded.rules.size(), 4u);
    // Walks a column's chain from firstRule along next until an index is negative, collecting each
    // rule's tolerance and info.
    const auto chain = [&loaded](int column) {
        std::vector<std::pair<int, std::string>> rules;
        for (int i = loaded.columns[std::size_t(column)].firstRule; i >= 0;
             i = loaded.rules[std::size_t(i)].next)
            rules.emplace_back(loaded.rules[std::size_t(i)].tolerance, loaded.ruleInfo[std::size_t(i)]);
        return rules;
    };
    EXPECT_EQ(chain(0), (std::vector<std::pair<int, std::string>>{{2880, ""}}));
    EXPECT_EQ(chain(1), (std::vector<std::pair<int, std::string>>{{90, "short gaps"}}));
    // Leaf wet had no rule before and now has the new one, while the other chains are as the
    // fixture set them.
    EXPECT_EQ(chain(2), (std::vector<std::pair<int, std::string>>{{30, "dew at dawn"}}));
    EXPECT_EQ(chain(3), (std::vector<std::pair<int, std::string>>{{120, ""}}));
    EXPECT_TRUE(boxes_.texts().empty());
}

// Defaults shows the plug-in's own configuration; only OK writes it.
TEST_F(ModelConfigDialogTest, DefaultsRefillsBothGridsAndWritesNothingByItself) {
    const std::string before = test::fileBytes(path_);
    auto dialog = open(ModelConfigDialog::kMissingDataPage);
    click(dialog.get(), "new");
    // The row added by New is dropped: Defaults leaves four rows, those of the plug-in's own
    // configuration, which gives Leaf wet 12 hours.
    click(dialog.get(), "defaults");
    QTableWidget* rules = dialog->rulesGrid();
    ASSERT_EQ(rules->rowCount(), 4);
    EXPECT_EQ(rowTexts(rules, 2), (QStringList{"Leaf wet", "12", "Hours", "Interpolate", ""}));
    EXPECT_EQ(rowTexts(dialog->outputsGrid(), 1).mid(0, 4), (QStringList{"Test Table", "", "Table", "2"}));
    // Defaults alone leaves the file as it was, and Cancel afterwards still writes nothing.
    EXPECT_EQ(test::fileBytes(path_), before);
    click(dialog.get(), "cancel");
    EXPECT_EQ(test::fileBytes(path_), before);
}

// Each whole-number cell takes only what its column allows.
TEST_F(ModelConfigDialogTest, NumberCellsHaveTheirBounds) {
    // Two dialogs are open at once, one per page, and row 0 of each grid is probed.
    auto outputsPage = open(ModelConfigDialog::kOutputPage);
    auto rulesPage = open(ModelConfigDialog::kMissingDataPage);
    const struct {
        QTableWidget* grid;
        int column, minimum, maximum;
    } cells[] = {
        {rulesPage->rulesGrid(), kTolerance, 1, 10000}, {outputsPage->outputsGrid(), kX, 0, 100},
        {outputsPage->outputsGrid(), kY, 1, 100},       {outputsPage->outputsGrid(), kWidth, 1, 100},
        {outputsPage->outputsGrid(), kHeight, 1, 100},
    };
    // Tolerance runs from 1 to 10000, X from 0 to 100, and Y, width and height from 1 to 100.
    for (const auto& cell : cells) {
        auto* spin = openEditor<QSpinBox>(cell.grid, 0, cell.column);
        ASSERT_NE(spin, nullptr) << cell.column;
        EXPECT_EQ(spin->minimum(), cell.minimum) << cell.column;
        EXPECT_EQ(spin->maximum(), cell.maximum) << cell.column;
    }
}

// A configuration file that may not be written is left as it was, and the user learns why.
TEST_F(ModelConfigDialogTest, AReadOnlyFileShowsTheReasonAndStaysAsItWas) {
    const std::string before = test::fileBytes(path_);
    // Read-only for owner, group and others, so the save on OK must fail.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    test::onModal("modelConfigDialog", [](QDialog* dialog) {
        auto* rules = dialog->findChild<QTableWidget*>("rules");
        rules->setCurrentCell(0, kTolerance);
        test::clickNamed(dialog, "delete");
        test::clickNamed(dialog, "ok");
    });
    // Runs the dialog modally; the handler deletes the first rule and presses OK.
    OpenModelConfiguration(nullptr, ModelConfigDialog::kMissingDataPage);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Permission denied");
    EXPECT_EQ(boxes_.shown()[0].caption, "Error");
    EXPECT_EQ(boxes_.shown()[0].type, tilma::platform::MB_ICONINFORMATION);
    // The failed save leaves the file as it was and no .tmp file beside it.
    EXPECT_EQ(test::fileBytes(path_), before);
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

// A drop-down cell drops its list down on the first click, on both pages.
TEST_F(ModelConfigDialogTest, DropDownCellsOpenOnTheFirstClick) {
    auto outputsPage = open(ModelConfigDialog::kOutputPage);
    auto rulesPage = open(ModelConfigDialog::kMissingDataPage);
    for (const auto& [grid, column] : {std::pair{outputsPage->outputsGrid(), int(kType)},
                                       std::pair{rulesPage->rulesGrid(), int(kAction)}}) {
        // Column 0 is made current first, so the click lands on a cell that is not yet current and
        // the single click must open the list by itself.
        grid->setCurrentCell(0, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(0, column)).center());
        auto* list = qobject_cast<QComboBox*>(grid->cellWidget(0, column));
        ASSERT_NE(list, nullptr) << column;
        EXPECT_TRUE(list->view()->isVisible()) << column;
        // The pop-up is closed so it does not stay open into the next cell or the next test.
        list->hidePopup();
    }
}
