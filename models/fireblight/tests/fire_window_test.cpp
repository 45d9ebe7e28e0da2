// FIREMOD from the main window as a grower meets it: Models > Fireblight, the field picked, the
// questions answered in the model's own dialogs, and Run with the progress window, ending in the report.
#include "grid_input.h"
#include "orchard_window.h"
#include "season_fixture.h"

#include "tilma/host/reports.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/progress_window.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"

#include <gtest/gtest.h>

#include <QTableView>

#include <filesystem>

using namespace tilma::host;
using namespace tilma::host::ui;
using tilma::db::test::answerCellOf;
using tilma::db::test::pickInList;
using tilma::db::test::typeInto;
namespace fs = std::filesystem;

namespace {

// Runs the fireblight season fixture inside the orchard main window, so the menu, dialogs and run
// go through the same paths a grower uses.
class FireWindow : public tilma::orchard::test::OrchardWindow<tilma::fireblight::test::FireSeason> {
protected:
    // The block dialog offers only the varieties in the ORVA grid, so one row holding Conference
    // is added before the test picks it.
    void afterStart() override {
        // A variety to choose for the block.
        sql("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ('ORVARows','1'), ('ORVAColumns','3'), "
            "('ORVACust(1,1)','Conference'), ('ORVACust(2,1)','Low'), ('ORVACust(3,1)','Low')");
    }
};

} // namespace

TEST_F(FireWindow, ChooseFireblightPickAFieldConfigureAndRun) {
    test::installCompilerAndViewer();
    // chooseModel gives back the Configure and Orchard actions that the Fireblight menu adds; both
    // must exist for the steps below.
    const auto [configure, orchard] = chooseModel("Fireblight");
    ASSERT_TRUE(configure && orchard);

    QString startQuestion;
    // The handler is set up before trigger because the dialog is modal: trigger returns only after
    // the handler presses ok.
    test::onModal("questionDialog", [&startQuestion](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Fireblight Configure");
        auto* grid = dialog->findChild<QTableView*>();
        const QModelIndex start = answerCellOf(grid, "Starting Date");
        ASSERT_TRUE(start.isValid());
        // The question text sits in the column to the left of its answer cell, and its second line
        // is checked once the dialog has closed.
        startQuestion = start.siblingAtColumn(start.column() - 1).data().toString();
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, start, "01/05/2005"));
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, answerCellOf(grid, "Finishing Date"), "08/05/2005"));
        ASSERT_NO_FATAL_FAILURE(pickInList(grid, answerCellOf(grid, "Fireblight Variety"), "Pears"));
        test::clickNamed(dialog, "ok");
    });
    configure->trigger();
    // The range offered is the archive's own, from its first reading to its last.
    EXPECT_EQ(startQuestion.section('\n', 1, 1), "From 2005/05/01 00:00:00 To 2005/05/09 12:00:00");
    // Dates typed day first, as 01/05/2005, are stored as 1 May 2005.
    EXPECT_EQ(sql("SELECT [Start Date], [Finish Date], [fbVariety] FROM Fields WHERE ID = " + field_),
              "2005-05-01 00:00:00|2005-05-08 00:00:00|Pears\n");

    // The orchard dialog asks the variety of each block, nothing else.
    test::onModal("blockDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configure Orchard");
        auto* grid = dialog->findChild<QTableView*>();
        // This dialog has no scab question: only the block's variety is asked.
        EXPECT_FALSE(answerCellOf(grid, "Scab Conidia").isValid());
        ASSERT_NO_FATAL_FAILURE(pickInList(grid, answerCellOf(grid, "Variety of Apple"), "Conference"));
        test::clickNamed(dialog, "ok");
    });
    orchard->trigger();
    EXPECT_EQ(sql("SELECT AppleVariety FROM [Field Blocks] WHERE FIELD_ID = " + field_), "Conference\n");

    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kRun));
    // No message box may appear during the run, and only the fireblight gauge caption is shown.
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
    EXPECT_EQ(tilma::orchard::test::gaugeCaptions(), QStringList{"Processing Fireblight"});
    // Once the run ends the progress window is closed and the main window takes input again.
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_TRUE(window_->isEnabled());

    // The window run must write the same day labels as the batch run's expected file.
    EXPECT_EQ(test::fileLines(sites() + "/FireC.ODD"), test::fileLines(TEST_DATA_DIR "/FireC.expected"));
    // The block has no full bloom date in this field's diary.
    EXPECT_EQ(test::fileLines(sites() + "/FIRETAB.ODD").at(1),
              "Conference (No Full Bloom Date),1037,,12,,12,,14");
    const std::string report = reportPath(reportNumber(field_, "FIREMOD"), ".MPR");
    EXPECT_TRUE(fs::exists(report));
    // The viewer is started with the new report as its last argument.
    const std::vector<std::string> viewer = test::startedViewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(viewer.back(), report);
}
