// SCABMOD run by the host core over the small season of season_fixture.h. The hourly lines expected in
// data/*.expected, the records of the debug dump and the summary's forecasts were worked out by a separate
// implementation, kept outside the repository and written from the rules alone, of the archive's answers
// (levels on the straight line between records, rain since the previous read), the one-minute weather
// buffer with its samples, the model's steps and the summary table; it gives these files line for line.
// The temperature and wetness lines also follow from the readings by hand.
#include "family_exports.h"
#include "season_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
#include "tilma/archive/archive_file.h"
#include "tilma/host/batch_run.h"
#include "tilma/host/model_config.h"
#include "tilma/host/model_run.h"

#include "scripted_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using tilma::host::test::fileBytes;
using tilma::host::test::fileLines;
using tilma::test::doubleAt;
using tilma::test::int16At;
using tilma::test::int32At;

namespace {

using namespace tilma::host::test::ods;

using ScabRun = tilma::scab::test::ScabSeason;

} // namespace

TEST_F(ScabRun, WithoutAnswersTheRunStopsAndWritesNothing) {
    EXPECT_EQ(run(), tilma::host::kBatchRunNoOutputs) << errors_;
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});
    // The questions were registered on the way: the field table has their columns.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Fields Columns] WHERE [Column] IN ('Start Date','ScabAscospore')"),
              "2\n");
}

TEST_F(ScabRun, CancelledConfigurationDialogStopsTheRunBeforeAnythingIsWritten) {
    // Outside silent mode the missing answers open the question dialog; the grower cancels it.
    tilma::db::test::ScriptedViews views;
    views.expect(tilma::db::test::cancelledDialog());
    EXPECT_EQ(tilma::host::runModelForField("SCABMOD", field_), MODEL_RESULT_STOPPED);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});
}

TEST_F(ScabRun, DescribesItselfAndRegistersItsMenu) {
    const tilma::orchard::test::ExpectedOutput outputs[] = {{"ORVA Leaf Scab", 0, 1, 0, 60},
                                                            {"Temperature", 0, 1, 60, 25},
                                                            {"Wetness", 8, 1, 85, 15},
                                                            {"Scab Summary Table", 100, 2, 0, 100},
                                                            {"Phenology Report", 100, 1, 0, 100},
                                                            {"Severe Weather Report", 100, 1, 0, 100}};
    tilma::orchard::test::expectFamilyExports(SCAB_MODEL_FILE, "Scab", outputs);
    EXPECT_EQ(sql("SELECT ITEM FROM [_ScabSpore] ORDER BY ITEM"), "Ascospore\nBoth\nConidia\n");
}

TEST_F(ScabRun, SeasonWritesTheHourlyGraphsAndTheSummaryTable) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    const int code = runWithDebugFile();
    ASSERT_EQ(code, tilma::host::kBatchRunOutputs) << errors_;

    // Output records in the order written.
    const std::string records = fileBytes(sites() + "/" + field_ + ".ODM");
    ASSERT_EQ(records.size(), 4 * 36u);
    const char* names[] = {"ScabA", "ScabB", "ScabC", "SCABTAB"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(records.c_str() + 36 * i, names[i]);
        EXPECT_EQ(int32At(records, 36 * i + 20), 0);
        EXPECT_EQ(int32At(records, 36 * i + 32), 100);
    }

    // Hourly lines: 24 on 10 April, the missing line for each hour of 11 April (no data), 13 on 12 April
    // (data until noon).
    for (const char* graph : {"ScabA", "ScabB", "ScabC"})
        EXPECT_EQ(fileLines(sites() + "/" + graph + ".ODD"),
                  fileLines(std::string(TEST_DATA_DIR "/") + graph + ".expected"))
            << graph;

    // Graph descriptions: 3 days of 24 points from 10 April 00:00, hourly.
    const struct {
        const char* name;
        int sets, attach, yStyle;
        const char* scale;
    } graphs[] = {{"ScabA", 3, 6, 204, "% infection"},
                  {"ScabB", 1, 5, 192,
                   "\xB0"
                   "C"},
                  {"ScabC", 1, 3, 192, ""}};
    for (const auto& g : graphs) {
        const std::string ods = fileBytes(sites() + "/" + g.name + ".ODS");
        ASSERT_EQ(ods.size(), kSetRecords + 12u * g.sets) << g.name;
        EXPECT_EQ(std::string(ods.c_str() + 4), field_);
        EXPECT_EQ(int32At(ods, kPoints), 72);
        EXPECT_EQ(int32At(ods, kXStyle), 256);
        EXPECT_EQ(int32At(ods, kStart), TRH_DateToMinutes("2005/04/10 00:00:00"));
        EXPECT_EQ(int32At(ods, kInterval), 60);
        EXPECT_EQ(int32At(ods, kYStyle), g.yStyle);
        EXPECT_STREQ(ods.c_str() + kLeftTitle, g.scale);
        EXPECT_EQ(int32At(ods, kSets), g.sets);
        EXPECT_EQ(int32At(ods, kAttach), g.attach);
    }
    const std::string a = fileBytes(sites() + "/ScabA.ODS");
    EXPECT_EQ(std::string(a.c_str() + 4 + 150), "ORVA Leaf Scab");
    EXPECT_EQ(doubleAt(a, kYMax), 100);
    EXPECT_EQ(int32At(a, kFlags), 2);
    const int colours[] = {0x020000FF, 0x02008000, 0x02FF0000};
    for (std::size_t set = 0; set < 3; ++set) {
        EXPECT_EQ(int32At(a, kSetRecords + 12 * set), colours[set]);
        EXPECT_EQ(int32At(a, kSetRecords + 12 * set + 4), 75);
        EXPECT_EQ(int32At(a, kSetRecords + 12 * set + 8), 1);
    }
    EXPECT_EQ(int32At(fileBytes(sites() + "/ScabC.ODS"), kSetRecords), 0x02808000);

    // The legend: three text records stacked by their line offset.
    const std::string legend = fileBytes(sites() + "/ScabA.ODA");
    std::size_t at = 0;
    const char* texts[] = {" Conidia", " Ascospore Light", " Ascospore Night"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_LT(at + 30, legend.size());
        EXPECT_EQ(int16At(legend, at), 3);
        const int length = int16At(legend, at + 2);
        EXPECT_EQ(length, 30 + static_cast<int>(std::strlen(texts[i])));
        EXPECT_EQ(doubleAt(legend, at + 4), -1E-80);
        EXPECT_EQ(int32At(legend, at + 22), colours[i]);
        EXPECT_EQ(int16At(legend, at + 26), i);
        EXPECT_EQ(legend.substr(at + 30, static_cast<std::size_t>(length - 30)), texts[i]);
        at += static_cast<std::size_t>(length);
    }
    EXPECT_EQ(at, legend.size());

    // The summary. The season is over: its elapsed times count to noon of 13 April, the day after its
    // finish date (from 100.5875 and 102.0396 on the model axis). One conidia period (severity 91.79) and one
    // night ascospore period (99.50), both landed at 08:00 (still night with summer time), merged per block:
    // Cox 36.72 and 79.60 give 87.09, Gala (unknown: the High row, conidial dose taken as high) 73.44
    // and 79.60 give 94.58. One fruit period (severity 42, landed 9.33 days after full bloom) gives 17.10.
    const std::vector<std::string> summary = {
        "Forecast of Leaf Scab: North Block - High Scab Ascospore,1024,,0,,0,,0",
        ",0,,0,,0,,0",
        "Cox - High Susceptibility - 2.Moderate Scab Conidia,1037,,12,,12,,14",
        "Time When,135,Time Elapsed Since,134,Forecast % of,134,Accumulated,134",
        "Spores Landed,139,Earliest Infection,138,Scabbed Leaves,138,Scab Forecast,138",
        "10 Apr 2005 08:00,131,       2 Days 21 Hours,131,   87.09,131,   87.09,131,",
        ",4,,4,,4,,4",
        "Gala -  Unknown Susceptibility - Error Scab Conidia,1037,,12,,12,,14",
        "Time When,135,Time Elapsed Since,134,Forecast % of,134,Accumulated,134",
        "Spores Landed,139,Earliest Infection,138,Scabbed Leaves,138,Scab Forecast,138",
        "10 Apr 2005 08:00,131,       2 Days 21 Hours,131,   94.58,131,   94.58,131,",
        ",4,,4,,4,,4",
        "Forecast of Fruit Scab: North Block - High Scab Ascospore,1024,,0,,0,,0",
        ",0,,0,,0,,0",
        "Cox (Full Bloom 1 Apr 2005),1037,,12,,12,,14",
        "Time When,135,Time Elapsed Since,135,Forecast % of,135,Accumulated,135",
        "Spores Landed,139,Earliest Infection,139,Scabbed Fruits,139,Scab Forecast,139",
        "10 Apr 2005 08:00,131,       1 Days 11 Hours,131,   17.10,131,   17.10,131,",
        ",4,,4,,4,,4",
        "Gala (Full Bloom Date Not Available),1037,,12,,12,,14",
    };
    EXPECT_EQ(fileLines(sites() + "/SCABTAB.ODD"), summary);
    const std::string table = fileBytes(sites() + "/SCABTAB.ODS");
    EXPECT_EQ(std::string(table.c_str() + 4 + 150), "Scab Summary Table");
    EXPECT_EQ(int32At(table, kSets), 4);
    EXPECT_EQ(int32At(table, kPoints), 20);

    // The debug dump lists every record of each spore type.
    const std::vector<std::string> dump = fileLines(sites() + "/KESTIN.$$$");
    ASSERT_GE(dump.size(), 6u);
    EXPECT_EQ(dump[0], "           ********** KESTIN Version 4.0 Scab Dump **********");
    EXPECT_EQ(dump[3], "   Maximum memory is 2147483647");
    const std::vector<std::string> records4(dump.begin() + 6, dump.end());
    EXPECT_EQ(records4, (std::vector<std::string>{
                            "Conidia had 1 infections.", "   1= 100.333  100.588   91.794", "",
                            "Ascospore Light had 0 infections.", "", "Ascospore Night had 1 infections.",
                            "   1= 100.333  100.529   99.501", "", "Fruit Scab had 1 infections.",
                            "   1= 100.333  102.040   42.000"}));
}

TEST_F(ScabRun, ProgramRunOfAConfiguredFieldExitsWithZero) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    const auto outcome = tilma::host::test::runProgram(tilma::host::test::shellWord(TILMA32_PROGRAM) +
                                                       " --run SCABMOD " + field_);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(fileLines(sites() + "/ScabA.ODD"), fileLines(TEST_DATA_DIR "/ScabA.expected"));
    EXPECT_EQ(fileBytes(sites() + "/" + field_ + ".ODM").size(), 4 * 36u);
}

// A season that starts the day before the archive's first reading: that day's hours get the missing
// line, and every later line is the one of a start on the archive's first day, at its own date.
TEST_F(ScabRun, AStartBeforeTheArchiveKeepsEveryLineAtItsDate) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    expectAnEarlierStartToKeepTheLines("2005/04/09 00:00:00",
                                       {{"ScabA", "-99,-99,-99"}, {"ScabB", "-99"}, {"ScabC", "-99"}}, 24,
                                       TEST_DATA_DIR);
}

// An archive without a leaf-wetness column: with "Estimate from humidity" chosen for "Leaf wet" in the
// model's configuration the run goes on, each hour wet exactly when the humidity reaches the rule's
// threshold, and the graphs say the wetness was estimated.
TEST_F(ScabRun, WithoutAWetnessSensorTheWetHoursFollowTheHumidityThreshold) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    tilma::archive::Archive recorded;
    ASSERT_EQ(tilma::archive::Archive::load(sites() + "/21.SMF", recorded), tilma::archive::kArchiveOk);
    tilma::archive::Archive withoutSensor({"Air Temp", "Humidity", "Rainfall"});
    const int from[] = {recorded.findColumn("Air Temp"), recorded.findColumn("Humidity"),
                        recorded.findColumn("Rainfall")};
    const int to[] = {0, 1, 2};
    for (std::size_t r = 0; r < recorded.recordCount(); ++r) {
        const double values[] = {recorded.value(r, from[0]), recorded.value(r, from[1]),
                                 recorded.value(r, from[2])};
        withoutSensor.putRecord(recorded.stamp(r), to, values);
    }
    ASSERT_TRUE(withoutSensor.save(sites() + "/21.SMF"));

    const std::vector<std::string> sensor = fileLines(TEST_DATA_DIR "/ScabC.expected");
    // The season's humidity is 98 % from 08:00 to 19:48 on 10 April and 96 % until midnight, 70 % and
    // 60 % when dry: at 90 % the wet hours are those the sensor read; at 97 % the last four are dry.
    for (const int threshold : {90, 97}) {
        SCOPED_TRACE(threshold);
        tilma::host::ModelConfig config;
        ASSERT_EQ(tilma::host::loadModelConfig("SCABMOD", config), 1);
        int wetness = -1;
        for (std::size_t c = 0; c < config.columns.size(); ++c)
            if (config.columns[c].name == "Leaf wet")
                wetness = static_cast<int>(c);
        config.columns[static_cast<std::size_t>(wetness)].firstRule = -1;
        ASSERT_TRUE(config.addRule(wetness, threshold, MODEL_RULE_ESTIMATE_FROM_HUMIDITY));
        ASSERT_TRUE(
            tilma::host::writeModelConfigFile(tilma::host::modelConfigPath("SCABMOD"), "Scab", config));

        ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
        std::vector<std::string> expected = sensor;
        if (threshold == 97)
            for (std::size_t hour = 20; hour < 24; ++hour)
                expected[hour] = "0";
        EXPECT_EQ(fileLines(sites() + "/ScabC.ODD"), expected);
        EXPECT_NE(fileBytes(sites() + "/ScabA.ODA").find("leaf wetness estimated from humidity"),
                  std::string::npos);
    }
}
