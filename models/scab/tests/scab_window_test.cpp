// SCABMOD from the main window as a user meets it: the model chosen in the Models menu, the field
// picked, the questions answered in the model's own dialogs, and a run with the progress window that
// ends in the report.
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

#include <algorithm>
#include <filesystem>

using namespace tilma::host;
using namespace tilma::host::ui;
using tilma::db::test::answerCellOf;
using tilma::db::test::pickInList;
using tilma::db::test::typeInto;
namespace fs = std::filesystem;

namespace {

// What the progress window showed while the model ran, noted around the host's own routines.
struct GaugeNotes {
    QStringList captions;
    bool visible = false;
    bool ownerDisabled = false;
    std::vector<int> lengths; // the bar's filled length after each update
    int closes = 0;
};
GaugeNotes gauge;

int noteShow(const char* caption) {
    ShowGauge(caption);
    const ProgressWindow* window = openProgressWindow();
    gauge.captions << (window ? window->caption() : QString());
    gauge.visible = window && window->isVisible();
    gauge.ownerDisabled = !static_cast<QWidget*>(TRH_GetMainWindow())->isEnabled();
    return 1;
}

int noteUpdate(int percent) {
    UpdateGauge(percent);
    if (const ProgressWindow* window = openProgressWindow())
        gauge.lengths.push_back(window->bar()->filledLength());
    return 1;
}

int noteClose() {
    ++gauge.closes;
    return CloseGauge();
}

class ScabWindow : public tilma::orchard::test::OrchardWindow<tilma::scab::test::ScabSeason> {
protected:
    void afterStart() override {
        writeVarietyTable();
        gauge = GaugeNotes{};
        TRH_RegisterGauge(noteShow, noteClose, noteUpdate, ResetGauge);
    }
};

} // namespace

TEST_F(ScabWindow, ChooseScabPickAFieldConfigureAndRun) {
    test::installCompilerAndViewer();
    const auto [configure, orchard] = chooseModel("Scab");
    ASSERT_TRUE(configure && orchard);

    // The configuration: the archive's range as the date questions' hint, each answer typed or
    // picked in its cell.
    QString startQuestion;
    test::onModal("questionDialog", [&startQuestion](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Scab Configure");
        auto* grid = dialog->findChild<QTableView*>();
        const QModelIndex start = answerCellOf(grid, "Starting Date");
        ASSERT_TRUE(start.isValid());
        startQuestion = start.siblingAtColumn(start.column() - 1).data().toString();
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, start, "10/04/2005"));
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, answerCellOf(grid, "Finishing Date"), "12/04/2005"));
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, answerCellOf(grid, "Summer Time Start Date"), "27/03/2005"));
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, answerCellOf(grid, "Summer Time Finish Date"), "30/10/2005"));
        ASSERT_NO_FATAL_FAILURE(pickInList(grid, answerCellOf(grid, "Scab Inoculum"), "Both"));
        ASSERT_NO_FATAL_FAILURE(pickInList(grid, answerCellOf(grid, "Scab Ascospore"), "1.High"));
        test::clickNamed(dialog, "ok");
    });
    configure->trigger();
    EXPECT_EQ(startQuestion.section('\n', 1, 1), "From 2005/04/10 00:00:00 To 2005/04/12 12:00:00");
    EXPECT_EQ(
        sql("SELECT [Start Date], [Finish Date], [AutoFinishDate], [ScabSpore], [SummerStart Date], "
            "[SummerFinish Date], [ScabAscospore] FROM Fields WHERE ID = " +
            field_),
        "2005-04-10 00:00:00|2005-04-12 00:00:00|0|Both|2005-03-27 00:00:00|2005-10-30 00:00:00|1.High\n");

    // The orchard: one block, its variety from the variety table.
    test::onModal("blockDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configure Orchard");
        auto* grid = dialog->findChild<QTableView*>();
        ASSERT_NO_FATAL_FAILURE(pickInList(grid, answerCellOf(grid, "Variety of Apple"), "Cox"));
        ASSERT_NO_FATAL_FAILURE(pickInList(grid, answerCellOf(grid, "Scab Conidia"), "2.Moderate"));
        test::clickNamed(dialog, "ok");
    });
    orchard->trigger();
    EXPECT_EQ(sql("SELECT AppleVariety, ScabConidia FROM [Field Blocks] WHERE FIELD_ID = " + field_),
              "Cox|2.Moderate\n");

    // The run asks nothing more; the progress window covers it and hands the window back.
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kRun));
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
    EXPECT_EQ(gauge.captions, QStringList{"Processing Scab"});
    EXPECT_TRUE(gauge.visible);
    EXPECT_TRUE(gauge.ownerDisabled);
    ASSERT_FALSE(gauge.lengths.empty());
    EXPECT_TRUE(std::is_sorted(gauge.lengths.begin(), gauge.lengths.end()));
    EXPECT_GT(gauge.lengths.back(), gauge.lengths.front());
    EXPECT_EQ(gauge.closes, 1);
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_TRUE(window_->isEnabled());

    // The outputs, and the report the compiler made of them in the viewer.
    EXPECT_EQ(test::fileLines(sites() + "/ScabA.ODD"), test::fileLines(TEST_DATA_DIR "/ScabA.expected"));
    EXPECT_EQ(test::fileLines(sites() + "/SCABTAB.ODD").at(2),
              "Cox - High Susceptibility - 2.Moderate Scab Conidia,1037,,12,,12,,14");
    const std::string report = reportPath(reportNumber(field_, "SCABMOD"), ".MPR");
    EXPECT_TRUE(fs::exists(report));
    const std::vector<std::string> viewer = test::startedViewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(viewer.back(), report);
    EXPECT_TRUE(window_->menus().action(command::kOutput)->isEnabled());
}
