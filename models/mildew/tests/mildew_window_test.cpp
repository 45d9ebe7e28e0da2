// MILDMOD from the main window as a user meets it: the model chosen in the Models menu, the field
// picked, the questions answered in the model's own dialogs, and a run with the progress window that
// ends in the report.
#include "grid_input.h"
#include "mildew_fixture.h"
#include "orchard_window.h"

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

class MildewWindow : public tilma::orchard::test::OrchardWindow<tilma::mildew::test::MildewSeason> {
protected:
    void afterStart() override { writeVarietyTable(); }
};

} // namespace

TEST_F(MildewWindow, ChooseMildewPickAFieldConfigureAndRun) {
    test::installCompilerAndViewer();
    const auto [configure, orchard] = chooseModel("Powdery Mildew");
    ASSERT_TRUE(configure && orchard);
    // The severe-weather diary is the other models' and stays greyed here.
    const QAction* severe = test::menuEntry(window_->menus().runMenu(), "Severe Weather");
    ASSERT_TRUE(severe);
    EXPECT_FALSE(severe->isEnabled());

    // The configuration: the archive's range as the date questions' hint, each answer typed or
    // picked in its cell.
    QString startQuestion;
    test::onModal("questionDialog", [&startQuestion](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configure");
        auto* grid = dialog->findChild<QTableView*>();
        const QModelIndex start = answerCellOf(grid, "Starting Date");
        ASSERT_TRUE(start.isValid());
        startQuestion = start.siblingAtColumn(start.column() - 1).data().toString();
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, start, "01/05/2011"));
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, answerCellOf(grid, "Finishing Date"), "07/05/2011"));
        ASSERT_NO_FATAL_FAILURE(pickInList(grid, answerCellOf(grid, "Powdery Mildew Conidia"), "2.Moderate"));
        test::clickNamed(dialog, "ok");
    });
    configure->trigger();
    EXPECT_EQ(startQuestion.section('\n', 1, 1), "From 2011/05/01 00:00:00 To 2011/05/09 00:00:00");
    EXPECT_EQ(sql("SELECT [Start Date], [Finish Date], [PMConidia] FROM Fields WHERE ID = " + field_),
              "2011-05-01 00:00:00|2011-05-07 00:00:00|2.Moderate\n");

    // The orchard: one block, its variety from the variety table; the dialog asks nothing else.
    int questions = 0;
    test::onModal("blockDialog", [&questions](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configure Orchard");
        auto* grid = dialog->findChild<QTableView*>();
        questions = grid->model()->rowCount();
        ASSERT_NO_FATAL_FAILURE(pickInList(grid, answerCellOf(grid, "Variety of Apple"), "Cox"));
        test::clickNamed(dialog, "ok");
    });
    orchard->trigger();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(sql("SELECT AppleVariety FROM [Field Blocks] WHERE FIELD_ID = " + field_), "Cox\n");

    // The run asks nothing more and ends in the report.
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kRun));
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
    EXPECT_EQ(tilma::orchard::test::gaugeCaptions(), QStringList{"Processing Powdery Mildew"});
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_EQ(test::fileLines(sites() + "/MildewB.ODD"), test::fileLines(TEST_DATA_DIR "/MildewB.expected"));
    EXPECT_EQ(test::fileLines(sites() + "/MILDTAB.ODD").at(3), "Cox - High Susceptibility,1037,,12,,12,,14");
    const std::string report = reportPath(reportNumber(field_, "MILDMOD"), ".MPR");
    EXPECT_TRUE(fs::exists(report));
    const std::vector<std::string> viewer = test::startedViewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(viewer.back(), report);
}
