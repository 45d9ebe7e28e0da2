// The overview window over a register with one run: the scab model's season for North Block, compiled
// by the standard report compiler, which keeps the run beside its report.
#include "../../models/scab/tests/season_fixture.h"
#include "gui_test_support.h"

#include "tilma/host/batch_run.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_menus.h"
#include "tilma/host/ui/overview_window.h"
#include "tilma/host/ui/toolbar.h"

#include "MODSVC32.h"
#include "SMFIO32.h"
#include "TILMADB32.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tilma::host;

namespace {

class OverviewWindowTest : public tilma::scab::test::ScabSeason {};

} // namespace

TEST_F(OverviewWindowTest, ShowsEachFieldsAdviceOpensItsReportAndSaysWhatIsDamaged) {
    test::installCompilerAndViewer();
    run(); // registers the questions, makes no report
    EXPECT_FALSE(ui::registerHasRuns());
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), kBatchRunOutputs) << errors_;
    EXPECT_TRUE(ui::registerHasRuns());

    ui::OverviewWindow window;
    ASSERT_TRUE(window.reload());
    window.show();
    QTableWidget* grid = window.grid();
    ASSERT_EQ(grid->rowCount(), 2);
    // The field's season answers are all the nectria model asks: a column for it, not run yet.
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Field");
    EXPECT_EQ(grid->item(1, 2)->text(), "not run\nRun the model for this field to see its advice.");
    EXPECT_EQ(grid->item(0, 0)->text(), "Orchard Farm");
    EXPECT_EQ(grid->item(1, 0)->text(), "North Block");
    QTableWidgetItem* cell = grid->item(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(),
              "high\n1 leaf and 1 fruit scab infection periods this season (no spray recorded); the "
              "worst, 10 Apr 08:00, scabs 94.58 % of leaves.\nWeather: to 12 Apr 12:59\nNo forecast");
    EXPECT_EQ(cell->background().color(), QColor(0xff, 0xb0, 0xb0));
    EXPECT_FALSE(window.findChild<QPushButton*>("overviewRefresh")->isEnabled());
    EXPECT_EQ(window.findChild<QLabel*>("overviewNote")->text(), "No cell is out of date.");

    // A spray at midday, after the 08:00 periods of its day: the field shows it with its time, and the
    // cell counts no period after it.
    TDB_RegisterInfo("", field_.c_str(), "");
    ASSERT_EQ(TDB_AddEvent(2, 0, "2005/04/10 12:00:00", "SPRAY", "Spray Captan (Protectant)", 1, "Captan"),
              1);
    ASSERT_TRUE(window.reload());
    EXPECT_EQ(grid->item(1, 0)->text(), "North Block\nsprayed 2005/04/10 12:00, Captan");
    cell = grid->item(1, 1);
    EXPECT_EQ(cell->text(),
              "none\nNo scab infection period since the spray of 10 Apr 12:00 (Captan).\nWeather: "
              "to 12 Apr 12:59\nNo forecast");

    // A click on the cell opens its report in the viewer.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(cell).center());
    test::settle(300);
    const std::vector<std::string> viewer = test::startedViewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_TRUE(viewer.back().ends_with("/REPORTS/00000001.MPR")) << viewer.back();
    // A model that has not run has no report to open.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 2)).center());
    test::settle(300);
    EXPECT_EQ(test::startedViewer().size(), viewer.size());

    // A damaged kept run: no level, the reader's message in the cell and its tooltip.
    const std::string table = test::dir(TRH_DIR_REPORTS) + "/00000001.RUN/SCABTAB.ODD";
    std::filesystem::resize_file(table, 100);
    ASSERT_TRUE(window.reload());
    cell = grid->item(1, 1);
    EXPECT_EQ(cell->text(), "not run\nthe table SCABTAB.ODD is cut: 3 of 20 rows");
    EXPECT_EQ(cell->toolTip(), "the table SCABTAB.ODD is cut: 3 of 20 rows");
    EXPECT_EQ(window.overview().problems.size(), 1u);
}

// A run into a forecast with rain on its third day: the cell's last line is what the days ahead give.
TEST_F(OverviewWindowTest, ShowsTheNextThreeDaysOfARunIntoTheForecast) {
    test::installCompilerAndViewer();
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(TDB_SetInfo(2, "AutoFinishDate", "1"), 1);
    ASSERT_NO_FATAL_FAILURE(writeForecast(72, 14));
    ASSERT_EQ(run(), kBatchRunOutputs) << errors_;

    ui::OverviewWindow window;
    ASSERT_TRUE(window.reload());
    const QString text = window.grid()->item(1, 1)->text();
    EXPECT_TRUE(text.endsWith("\nWeather: to 12 Apr 12:11, forecast to 15 Apr 12:59\nhigh: Scab infection "
                              "likely on Thu 14 from rain in the forecast."))
        << text.toStdString();
}

// A reading after the run's last one makes the cell out of date; Refresh runs it again.
TEST_F(OverviewWindowTest, RefreshRunsTheOutOfDateCellsAgain) {
    test::installCompilerAndViewer();
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), kBatchRunOutputs) << errors_;
    const int archive = OpenSMFFile((sites() + "/21").c_str(), 4, "Air Temp\tHumidity\tLeaf wet\tRainfall");
    ASSERT_GE(archive, 0);
    const double reading[] = {14, 60, 0, 0};
    ASSERT_EQ(WriteSMFRecord(archive, "2005/04/12 18:00:00", reading), 1);
    ASSERT_EQ(CloseSMFFile(archive), 1);

    ui::OverviewWindow window;
    ASSERT_TRUE(window.reload());
    window.show();
    QTableWidget* grid = window.grid();
    EXPECT_TRUE(grid->item(1, 1)->text().startsWith("out of date\n1 leaf and 1 fruit"))
        << grid->item(1, 1)->text().toStdString();
    EXPECT_EQ(grid->item(1, 1)->toolTip(),
              "out of date: the archive has readings up to 12 Apr 18:00, the run ends at 12 Apr 12:59");
    QPushButton* refresh = window.findChild<QPushButton*>("overviewRefresh");
    ASSERT_TRUE(refresh->isEnabled());
    EXPECT_EQ(window.findChild<QLabel*>("overviewNote")->text(), "1 cell is out of date.");

    refresh->click();
    EXPECT_TRUE(grid->item(1, 1)->text().startsWith("high\n")) << grid->item(1, 1)->text().toStdString();
    EXPECT_TRUE(grid->item(1, 1)->text().endsWith("Weather: to 12 Apr 18:59\nNo forecast"))
        << grid->item(1, 1)->text().toStdString();
    EXPECT_FALSE(refresh->isEnabled());
}

// The overview opens from View > Overview and from its toolbar button; the overview pages from
// Reports > Overview Page, below the reports.
TEST(OverviewCommands, TheMenuAndTheToolbarSendTheOverviewCommands) {
    std::vector<int> sent;
    ui::HostToolbar toolbar([&sent](int command) { sent.push_back(command); });
    ASSERT_NE(toolbar.button(ui::kOverviewButton), nullptr);
    toolbar.button(ui::kOverviewButton)->click();
    EXPECT_EQ(sent, std::vector<int>{ui::command::kOverview});

    QMenuBar bar;
    ui::HostMenus menus(&bar, [&sent](int command) { sent.push_back(command); });
    QAction* overview = menus.action(ui::command::kOverview);
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->text(), "&Overview");
    overview->trigger();
    QAction* page = menus.action(ui::command::kOverviewPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(menus.reportsMenu()->actions().back(), page);
    EXPECT_EQ(sent, (std::vector<int>{ui::command::kOverview, ui::command::kOverview}));
}
