// NECTMOD run by the host core over the small season of season_fixture.h. The files expected in data/
// (the hourly graphs, the summary table and the debug file) were worked out independently of this code
// from the same readings, by a separate implementation of the model's description (minute buffer,
// three-minute steps, periods, forecasts and formats); the temperature and wetness lines follow from the
// readings alone.
#include "family_exports.h"
#include "season_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
#include "tilma/host/batch_run.h"
#include "tilma/host/model_run.h"
#include "tilma/reports/run_outputs.h"

#include "scripted_views.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using tilma::host::test::fileLines;
using tilma::test::doubleAt;
using tilma::test::int16At;
using tilma::test::int32At;

namespace {

constexpr std::uint32_t kRed = 0x020000FF, kGreen = 0x02008000, kTeal = 0x02808000;

class NectriaRun : public tilma::nectria::test::OctoberSeason {
protected:
    std::vector<std::string> expected(const std::string& name) {
        return fileLines(std::string(TEST_DATA_DIR "/") + name + ".expected");
    }
};

} // namespace

TEST_F(NectriaRun, WithoutAnswersTheRunStopsAndWritesNothing) {
    EXPECT_EQ(run(), tilma::host::kBatchRunNoOutputs) << errors_;
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Fields Columns] WHERE [Column] IN ('Start Date','Finish Date',"
                  "'AutoFinishDate')"),
              "3\n");
    // Outside silent mode the missing answers open the question dialog; the grower cancels it.
    tilma::db::test::ScriptedViews views;
    views.expect(tilma::db::test::cancelledDialog());
    EXPECT_EQ(tilma::host::runModelForField("NECTMOD", field_), MODEL_RESULT_STOPPED);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});
}

TEST_F(NectriaRun, AFinishBeforeTheStartStopsTheRun) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(TDB_SetInfo(2, "Finish Date", "2005/10/08 00:00:00"), 1);
    EXPECT_EQ(run(), tilma::host::kBatchRunNoOutputs) << errors_;
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});
}

TEST_F(NectriaRun, DescribesItselfAndRegistersItsMenu) {
    const tilma::orchard::test::ExpectedOutput outputs[] = {{"ORVA Nectria", 0, 1, 0, 60},
                                                            {"Temperature", 0, 1, 60, 25},
                                                            {"Wetness", 8, 1, 85, 15},
                                                            {"Summary Table", 100, 2, 0, 100},
                                                            {"Phenology Report", 100, 1, 0, 100},
                                                            {"Severe Weather Report", 100, 1, 0, 100}};
    tilma::orchard::test::expectFamilyExports(NECT_MODEL_FILE, "Nectria", outputs);
}

TEST_F(NectriaRun, SeasonWritesTheHourlyGraphsTheSummaryTableAndTheDebugFile) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;

    // What the report compiler reads of the run: four data sets in the order written.
    tilma::reports::RunOutputs outputs;
    std::string error;
    ASSERT_TRUE(tilma::reports::readRunOutputs(sites() + "/" + field_ + ".ODM", outputs, error)) << error;
    ASSERT_EQ(outputs.dataSets.size(), 4u);
    const struct {
        const char* name;
        const char* title;
        int sets, attach, yStyle;
        std::uint32_t colour;
        const char* scale;
    } graphs[] = {{"NectA", "ORVA Nectria", 2, 6, 204, kRed, "% infection"},
                  {"NectB", "Temperature", 1, 5, 192, kTeal,
                   "\xB0"
                   "C"},
                  {"NectC", "Wetness", 1, 3, 192, kTeal, ""}};
    for (std::size_t i = 0; i < 3; ++i) {
        const tilma::reports::DataSet& set = outputs.dataSets[i];
        SCOPED_TRACE(graphs[i].name);
        EXPECT_EQ(set.name, graphs[i].name);
        EXPECT_EQ(set.record.values, (std::array<int, 4>{0, 0, 100, 100}));
        EXPECT_EQ(set.graphTitle, graphs[i].title);
        // Two days of 24 points from 10 October 00:00, hourly: the finish date's day and the one before.
        EXPECT_EQ(set.points, 48);
        EXPECT_EQ(set.xStyle, 256);
        EXPECT_EQ(set.startMinutes, TRH_DateToMinutes("2005/10/10 00:00:00"));
        EXPECT_EQ(set.intervalMinutes, 60);
        EXPECT_EQ(set.attachXAxis, graphs[i].attach);
        EXPECT_EQ(set.yStyle, graphs[i].yStyle);
        EXPECT_EQ(set.leftTitle, graphs[i].scale);
        ASSERT_EQ(set.columns.size(), static_cast<std::size_t>(graphs[i].sets));
        EXPECT_EQ(set.columns[0].colour, graphs[i].colour);
        // 24 lines on 10 October, the missing line for each hour of 11 October (no data), 13 on 12 October
        // (data until noon), which the run still reads: it goes on to the day after the finish date's.
        EXPECT_EQ(set.dataLines, expected(graphs[i].name));
    }
    const tilma::reports::DataSet& infection = outputs.dataSets[0];
    EXPECT_EQ(infection.yMinimum, 0);
    EXPECT_EQ(infection.yMaximum, 100);
    for (std::size_t set = 0; set < 2; ++set) {
        EXPECT_EQ(infection.columns[set].colour, set == 0 ? kRed : kGreen);
        EXPECT_EQ(infection.columns[set].pattern, 75);
        EXPECT_EQ(infection.columns[set].flags, 1);
    }
    // The legend: two text records stacked by their line offset.
    const std::string legend(infection.annotations.begin(), infection.annotations.end());
    std::size_t at = 0;
    const char* texts[] = {" Rots", " Canker"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_LT(at + 30, legend.size());
        EXPECT_EQ(int16At(legend, at), 3);
        const int length = int16At(legend, at + 2);
        EXPECT_EQ(doubleAt(legend, at + 4), -1E-80);
        EXPECT_EQ(static_cast<std::uint32_t>(int32At(legend, at + 22)), i == 0 ? kRed : kGreen);
        EXPECT_EQ(int16At(legend, at + 26), i);
        EXPECT_EQ(legend.substr(at + 30, static_cast<std::size_t>(length - 30)), texts[i]);
        at += static_cast<std::size_t>(length);
    }
    EXPECT_EQ(at, legend.size());

    // The summary: Gala (no phenology) gets no rot rows and no canker forecasts; Cox's three periods
    // landed 283.3, 283.8 and 285.4 days into the year, 17 weeks after its full bloom (day 110), after
    // its 10 % (day 263) and 50 % leaf fall (day 274) and less than 5 days after its 90 % (day 281).
    const tilma::reports::DataSet& table = outputs.dataSets[3];
    EXPECT_EQ(table.name, "NECTTAB");
    EXPECT_EQ(table.graphTitle, "Summary Table");
    EXPECT_EQ(table.columns.size(), 5u);
    EXPECT_EQ(table.dataLines, expected("NECTTAB"));
    EXPECT_EQ(table.points, static_cast<int>(table.dataLines.size()));
    // The forecasts' debug file is written on every run: that of the last block's canker forecasts.
    EXPECT_EQ(fileLines(sites() + "/NECTRIA.TXT"), expected("NECTRIA"));
}

TEST_F(NectriaRun, AutomaticFinishDateFollowsTheArchive) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(TDB_SetInfo(2, "AutoFinishDate", "1"), 1);
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    EXPECT_EQ(sql("SELECT [Finish Date] FROM Fields WHERE ID = " + field_), "2005-10-12 12:00:00\n");
    // Three days of points now; the lines are those of the same readings.
    EXPECT_EQ(fileLines(sites() + "/NectA.ODD"), expected("NectA"));
}

TEST_F(NectriaRun, WithoutOrchardBlocksNoSummaryAndNoDebugFile) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    sql("DELETE FROM [Field Blocks]");
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    EXPECT_EQ(outputFiles(), (std::vector<std::string>{field_ + ".ODM", "NectA.ODA", "NectA.ODD", "NectA.ODS",
                                                       "NectB.ODD", "NectB.ODS", "NectC.ODD", "NectC.ODS"}));
}

TEST_F(NectriaRun, ProgramRunOfAConfiguredFieldExitsWithZero) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    const auto outcome = tilma::host::test::runProgram(tilma::host::test::shellWord(TILMA32_PROGRAM) +
                                                       " --run NECTMOD " + field_);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(fileLines(sites() + "/NectA.ODD"), expected("NectA"));
    EXPECT_EQ(fileLines(sites() + "/NECTTAB.ODD"), expected("NECTTAB"));
}

// A season that starts the day before the archive's first reading: that day's hours get the missing
// line, and every later line is the one of a start on the archive's first day, at its own date.
TEST_F(NectriaRun, AStartBeforeTheArchiveKeepsEveryLineAtItsDate) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    expectAnEarlierStartToKeepTheLines(
        "2005/10/09 00:00:00", {{"NectA", "-99,-99"}, {"NectB", "-99"}, {"NectC", "-99"}}, 24, TEST_DATA_DIR);
}
