// SOWPLAN from the main window as a grower meets it: the host started for the root crops, the beet field
// picked, the drill and the seed answered in the model's settings dialogs (which lock the questions the
// answers make meaningless and refuse a drill that does not fit), and a run that ends in the report.
#include "beet_field.h"
#include "grid_input.h"
#include "gui_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/reports.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_menus.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/main_window.h"

#include "TILMADB32.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QTableView>

#include <filesystem>
#include <memory>

using namespace tilma::host;
using namespace tilma::host::ui;
using tilma::db::test::answerCellOf;
using tilma::db::test::clickCell;
using tilma::db::test::pickInList;
using tilma::db::test::typeInto;
namespace fs = std::filesystem;

namespace {

// Matches the action text exactly and returns nullptr when nothing matches, so callers can assert
// that an entry is present.
QAction* entry(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The test takes a locked question to be a cell without the editable flag, and an open one to be a
// valid cell that has it.
bool open(const QModelIndex& answer) {
    return answer.isValid() && (answer.flags() & Qt::ItemIsEditable);
}

// Starts the host for the root crops with the beet field picked, the way a grower reaches SOWPLAN.
class BeetWindow : public tilma::beet::test::BeetField {
protected:
    void SetUp() override {
        BeetField::SetUp();
        test::prepareHostStart();
        test::installCompilerAndViewer();
        // The host offers the root crops' models and asks at once for the field of the first.
        test::onModal("selectFieldDialog", [](QDialog* dialog) {
            auto* fields = dialog->findChild<QListWidget*>("fields");
            const auto found = fields->findItems("Beet Field", Qt::MatchExactly);
            // Exactly one entry must match, or the handler stops before choosing a field.
            ASSERT_EQ(found.size(), 1);
            fields->setCurrentItem(found[0]);
            test::clickOk(dialog);
        });
        session_ = std::make_unique<HostSession>();
        // "Root" is the group the plug-in describes itself under, so its models are the ones
        // offered.
        ASSERT_FALSE(session_->start("Root"));
        window_ = session_->window();
        // Lets pending events run before the test touches the window.
        test::settle(200);
    }
    void TearDown() override {
        // The session and its window go first, while the base fixture's environment still stands.
        session_.reset();
        BeetField::TearDown();
    }

    std::unique_ptr<HostSession> session_;
    MainWindow* window_ = nullptr;
};

} // namespace

TEST_F(BeetWindow, RootCropsOfferSowplanWhoseDialogsAnswerTheDrillAndTheSeedBeforeItRuns) {
    ASSERT_NE(window_, nullptr);
    // The models menu lists the plug-in under the name its Describe gives.
    EXPECT_NE(entry(window_->menus().modelsMenu(), "SOWPLAN: Red-Beet"), nullptr);
    // The field picked in the start dialog becomes the host's selection.
    EXPECT_EQ(hostState().selection.fieldKey, field_);
    QMenu* run = window_->menus().runMenu();
    EXPECT_EQ(run->title(), "SOWPLAN");
    QAction* fieldSettings = entry(run, "Field Settings...");
    QAction* targetSettings = entry(run, "Target Settings...");
    QAction* financialSettings = entry(run, "Financial Settings...");
    ASSERT_TRUE(fieldSettings && targetSettings && financialSettings);

    // The drill. Ticking "grouped" opens the group questions and locks the number of coulters; a drill
    // whose coulters exactly fill the bed is refused with the sum that shows it, and the dialog stays.
    bool stayedOpen = false;
    // The handler checks the locking both ways, then submits a drill that exactly fills the bed,
    // then one that fits.
    test::onModal("questionDialog", [&stayedOpen](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Field Settings");
        auto* grid = dialog->findChild<QTableView*>();
        const auto groups = [grid] {
            return answerCellOf(grid, "Number of Groups of Coulters");
        };
        const auto coulters = [grid] {
            return answerCellOf(grid, "Number of Coulters Between");
        };
        // With grouping unticked, the group questions are locked and the plain coulter count is
        // open.
        EXPECT_FALSE(open(groups()));
        EXPECT_TRUE(open(coulters()));
        clickCell(grid, answerCellOf(grid, "Are the Coulters grouped"));
        EXPECT_TRUE(open(groups()));
        EXPECT_FALSE(open(coulters()));
        // A second click unticks grouping again, so the answers typed below are for an ungrouped
        // drill.
        clickCell(grid, answerCellOf(grid, "Are the Coulters grouped"));
        EXPECT_FALSE(open(groups()));

        typeInto(grid, answerCellOf(grid, "Number of Growing Days"), "100");
        typeInto(grid, answerCellOf(grid, "Distance Between Tractor Wheels"), "1.83");
        typeInto(grid, answerCellOf(grid, "Distance Between Coulters"), "0.41");
        typeInto(grid, answerCellOf(grid, "Coulter Width"), "0.19");
        pickInList(grid, answerCellOf(grid, "Number of Lines Sown"), "1. Single");
        typeInto(grid, coulters(), "5");
        // 0.41 × (5 − 1) + 0.19 = 1.83 equals the bed width, so the check refuses the drill and
        // the dialog stays visible.
        test::clickNamed(dialog, "ok");
        stayedOpen = dialog->isVisible();
        // 0.3 × (6 − 1) + 0.05 = 1.55 is under 1.83, and 0.05 is narrower than 0.3, so this drill
        // is accepted and the dialog closes.
        typeInto(grid, answerCellOf(grid, "Distance Between Coulters"), "0.3");
        typeInto(grid, answerCellOf(grid, "Coulter Width"), "0.05");
        typeInto(grid, coulters(), "6");
        test::clickNamed(dialog, "ok");
    });
    fieldSettings->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(
        boxes_.texts(),
        std::vector<std::string>{
            "Not enough space between tractor wheels.\r\ni.e.\r\n0.41 \xD7 ( 5 - 1 ) + 0.19 = 1.83 > 1.83"});
    // Only the second, accepted drill reaches the Fields row.
    EXPECT_EQ(
        sql("SELECT [Crop Duration], [Bed Width], [Coulter Distance], [Coulter Width], [Number of Lines], "
            "[Grouped], [Number of Coulters] FROM Fields WHERE ID = " +
            field_),
        "100|1.83|0.3|0.05|1. Single|0|6\n");

    test::onModal("questionDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Target Settings");
        auto* grid = dialog->findChild<QTableView*>();
        // The target grade is picked from the dialog's list, not typed.
        pickInList(grid, answerCellOf(grid, "Target Diameter"), "40 - 45");
        typeInto(grid, answerCellOf(grid, "Seed Germination"), "80");
        typeInto(grid, answerCellOf(grid, "Viable Seeds Harvested"), "0.8");
        test::clickNamed(dialog, "ok");
    });
    targetSettings->trigger();

    // The money: seed bought by 50,000 opens only its price.
    for (const char* grade :
         {"25 - 40", "40 - 45", "45 - 50", "50 - 55", "55 - 60", "60 - 65", "65 - 75", "75 +"})
        ASSERT_EQ(TDB_SetInfo(1, (std::string("Value Red-Beets") + grade).c_str(), "100"), 1);
    // The grade values were stored straight into the farm register beforehand, so this dialog only
    // has to answer the costs and the seed.
    test::onModal("questionDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Financial Settings");
        auto* grid = dialog->findChild<QTableView*>();
        typeInto(grid, answerCellOf(grid, "Fixed Costs per Hectare"), "1500");
        typeInto(grid, answerCellOf(grid, "Expected Yield Loss"), "5");
        pickInList(grid, answerCellOf(grid, "Seed Bought By"), "50,000 Seeds");
        // Picking the unit updates the question states: only the price for that unit opens, and
        // the 1000-seed weight stays locked because it is opened only for seed bought by the
        // kilogram.
        EXPECT_TRUE(open(answerCellOf(grid, "Seed Price per 50,000 Seeds")));
        for (const char* locked :
             {"Seed Price per Million Seeds", "Seed Price per Kg of Seeds", "Weight of 1000 Seeds"})
            EXPECT_FALSE(open(answerCellOf(grid, locked))) << locked;
        typeInto(grid, answerCellOf(grid, "Seed Price per 50,000 Seeds"), "4.5");
        test::clickNamed(dialog, "ok");
    });
    financialSettings->trigger();
    // Farm-level answers land in the Farms table, in columns named by the question keys.
    EXPECT_EQ(sql("SELECT [Red-Beet SeedsQuan], [Red-Beet Seed Costs 50Thousand] FROM Farms"),
              "50,000 Seeds|4.5\n");

    // The run asks nothing more and ends in the report.
    test::choose(window_, command::kRun);
    // The only box is the field dialog's refusal; the run opens no question and shows no message,
    // so every answer was already in place.
    EXPECT_EQ(boxes_.texts().size(), 1u) << ::testing::PrintToString(boxes_.texts());
    const std::vector<std::string> rows = test::fileLines(sites() + "/Sowplan.ODD");
    ASSERT_GT(rows.size(), 20u);
    // Report rows are comma-separated cells; row 15 gives the price for the chosen unit with two
    // decimals.
    EXPECT_EQ(rows[15], ",0,,0,Seed Price per 50 Thousand Seeds:,64,4.50,0,,0");
    EXPECT_EQ(rows[19], ",0,,0,Rows adjacent to wheeling:,64,21.4 Seeds per metre of row,0,,0");
    // The report file is found through the report number of the field and model with the .MPR
    // extension, and it must be the last file the viewer was started on.
    const std::string report = reportPath(reportNumber(field_, "BEETSOW"), ".MPR");
    EXPECT_TRUE(fs::exists(report));
    const std::vector<std::string> viewer = test::startedViewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(viewer.back(), report);
}
