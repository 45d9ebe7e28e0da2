// SCABMOD from the main window as a user meets it: the model chosen in the Models menu, the field
// picked, the questions answered in the model's own dialogs, and a run with the progress window that
// ends in the report.
#include "grid_input.h"
#include "gui_test_support.h"
#include "season_fixture.h"

#include "tilma/host/host_state.h"
#include "tilma/host/reports.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/main_window.h"
#include "tilma/host/ui/progress_window.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <filesystem>
#include <memory>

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

QAction* entry(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class ScabWindow : public tilma::scab::test::ScabSeason {
protected:
    void SetUp() override {
        ScabSeason::SetUp();
        test::prepareHostStart();
        tilma::platform::writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit");
        // A second field, so that picking the season's field is a choice.
        addFarmAndField("Orchard Farm", "South Block", "SCABMOD");
        writeVarietyTable();
        session_ = std::make_unique<HostSession>();
        ASSERT_FALSE(session_->start(""));
        window_ = session_->window();
        gauge = GaugeNotes{};
        TRH_RegisterGauge(noteShow, noteClose, noteUpdate, ResetGauge);
    }
    void TearDown() override {
        session_.reset();
        ScabSeason::TearDown();
    }

    std::unique_ptr<HostSession> session_;
    MainWindow* window_ = nullptr;
};

} // namespace

TEST_F(ScabWindow, ChooseScabPickAFieldConfigureAndRun) {
    test::installCompilerAndViewer();
    test::onModal("selectFieldDialog", [](QDialog* dialog) {
        auto* fields = dialog->findChild<QListWidget*>("fields");
        const auto found = fields->findItems("North Block", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        fields->setCurrentItem(found[0]);
        test::clickOk(dialog);
    });
    test::chooseModel(window_, "Scab");
    EXPECT_EQ(hostState().selection.fieldKey, field_);
    QMenu* run = window_->menus().runMenu();
    EXPECT_EQ(run->title(), "ORVA");
    QAction* configure = entry(run, "Configure...");
    QAction* orchard = entry(run, "Orchard...");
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
        typeInto(grid, start, "10/04/2005");
        typeInto(grid, answerCellOf(grid, "Finishing Date"), "12/04/2005");
        typeInto(grid, answerCellOf(grid, "Summer Time Start Date"), "27/03/2005");
        typeInto(grid, answerCellOf(grid, "Summer Time Finish Date"), "30/10/2005");
        pickInList(grid, answerCellOf(grid, "Scab Inoculum"), "Both");
        pickInList(grid, answerCellOf(grid, "Scab Ascospore"), "1.High");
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
        pickInList(grid, answerCellOf(grid, "Variety of Apple"), "Cox");
        pickInList(grid, answerCellOf(grid, "Scab Conidia"), "2.Moderate");
        test::clickNamed(dialog, "ok");
    });
    orchard->trigger();
    EXPECT_EQ(sql("SELECT AppleVariety, ScabConidia FROM [Field Blocks] WHERE FIELD_ID = " + field_),
              "Cox|2.Moderate\n");

    // The run asks nothing more; the progress window covers it and hands the window back.
    test::choose(window_, command::kRun);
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
