// BEETSOW as the host runs it: its description and registration, a run from the answers stored in the
// register, the files the run writes, and runs that must stop before writing anything. The report rows
// expected in data/ were worked out by an independent program outside the repository (see
// prediction_test.cpp).
#include "beet_field.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
#include "tilma/host/batch_run.h"
#include "tilma/host/model_run.h"
#include "tilma/platform/dynamic_library.h"

#include "scripted_views.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using tilma::host::test::fileBytes;
using tilma::host::test::fileLines;
using tilma::test::doubleAt;
using tilma::test::int16At;
using tilma::test::int32At;

namespace {

using namespace tilma::host::test::ods;

using BeetRun = tilma::beet::test::BeetField;

} // namespace

TEST_F(BeetRun, DescribesItselfAndRegistersItsMenuAndQuestions) {
    const auto plugin = tilma::platform::DynamicLibrary::load(BEET_MODEL_FILE);
    ASSERT_TRUE(plugin);
    char group[30] = "", name[30] = "";
    plugin.function<ModelDescribeFn>("Describe")(group, name);
    EXPECT_STREQ(group, "Root");
    EXPECT_STREQ(name, "SOWPLAN: Red-Beet");
    const char* about[] = {"SOWPLAN.CHM", "SOWPLAN: Red-Beet Drilling, Version 1.0",
                           "Copyright (c) the TILMA developers", "The TILMA developers"};
    for (int item = 0; item < 4; ++item) {
        char text[256] = "";
        EXPECT_EQ(plugin.function<ModelAboutFn>("About")(item, text), item);
        EXPECT_STREQ(text, about[item]);
    }

    // No weather: no columns and no rules, and the buffers stay as they were.
    EXPECT_EQ(plugin.function<ModelTotalColumnsFn>("TotalColumns")(), 0);
    EXPECT_EQ(plugin.function<ModelNumberOfRulesFn>("NumberOfRules")(), 0);
    char column[30] = "x";
    EXPECT_EQ(plugin.function<ModelColumnsFn>("Columns")(column, 0), 0);
    EXPECT_STREQ(column, "x");
    int guarded = -1;
    EXPECT_EQ(plugin.function<ModelRulesFn>("Rules")(0, &guarded, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(guarded, -1);

    const tilma::host::test::ExpectedOutput outputs[] = {{"Plant Spacing Report", 100, 1, 0, 100},
                                                         {"Scale Diagram of Seed Drill", 0, 2, 0, 100}};
    tilma::host::test::expectOutputs(plugin, outputs);

    const auto process = plugin.function<ModelProcessFn>("Process");
    ModelMenuRecord record{};
    char stem[] = "1";
    EXPECT_EQ(process(0, stem, &record, nullptr), 1);
    EXPECT_EQ(record.flags, MODEL_FLAG_RUNS_WITHOUT_ARCHIVE);
    EXPECT_STREQ(record.title, "SOWPLAN");
    const char* entries[] = {"Field Settings...", "Target Settings...", "Financial Settings..."};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(record.items[i].kind, '@');
        EXPECT_STREQ(record.items[i].text, entries[i]);
    }
    EXPECT_EQ(record.items[3].kind, 0);
    for (int mode : {5, 99, -1})
        EXPECT_EQ(process(mode, stem, nullptr, nullptr), 0) << mode;

    // The field's drill, and the farm's target, seed and prices.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Fields Columns] WHERE [Column] IN ('Crop Duration', 'Bed Width', "
                  "'Grouped', 'Number of Coulters')"),
              "4\n");
    EXPECT_EQ(sql("SELECT [Type], [Parameter], [Maxiumn] FROM [Fields Columns] WHERE [Column] = 'Bed Width'"),
              "3|3|10000000000.0\n");
    EXPECT_EQ(
        sql("SELECT COUNT(*) FROM [Farms Columns] WHERE [Column] LIKE 'Value Red-Beets%' OR [Column] IN "
            "('Red-Beet Target Grade', 'Red-Beet SeedsQuan', 'RED-BEET Weight1000Seeds')"),
        "11\n");
    EXPECT_EQ(sql("SELECT ITEM FROM [_Number of Lines] ORDER BY ITEM"), "1. Single\n2. Double\n3. Triple\n");
    EXPECT_EQ(sql("SELECT ITEM FROM [_Red-Beet SeedsQuan] ORDER BY ITEM"),
              "1Kg of Seeds\n50,000 Seeds\nMillion Seeds\n");
}

TEST_F(BeetRun, AGroupedDrillRunsFromItsStoredAnswersWithoutAWeatherArchive) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(answerGroupedDrill());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    EXPECT_EQ(outputFiles(), (std::vector<std::string>{field_ + ".ODM", "PLOUGH.ODA", "PLOUGH.ODD",
                                                       "PLOUGH.ODS", "Sowplan.ODD", "Sowplan.ODS"}));

    // The report, and the records of both outputs in the order written.
    const std::vector<std::string> rows = fileLines(sites() + "/Sowplan.ODD");
    EXPECT_EQ(rows, fileLines(TEST_DATA_DIR "/grouped-drill.expected"));
    const std::string records = fileBytes(sites() + "/" + field_ + ".ODM");
    ASSERT_EQ(records.size(), 2 * 36u);
    EXPECT_STREQ(records.c_str(), "Sowplan");
    EXPECT_STREQ(records.c_str() + 36, "PLOUGH");
    EXPECT_EQ(int32At(records, 36 + 28), 100);

    // The report's description: a table of five columns 10 wide, a row per line written, under the
    // field's name.
    const std::string report = fileBytes(sites() + "/Sowplan.ODS");
    ASSERT_EQ(report.size(), kSetRecords + 5 * 12u);
    EXPECT_STREQ(report.c_str() + kSiteName, "Beet Field");
    EXPECT_STREQ(report.c_str() + kTitle, "Plant Spacing Report");
    EXPECT_EQ(int32At(report, kPoints), static_cast<int>(rows.size()));
    EXPECT_EQ(int32At(report, kSets), 5);
    for (std::size_t column = 0; column < 5; ++column)
        EXPECT_EQ(int32At(report, kSetRecords + 12 * column + 4), 10) << column;

    // The diagram: an empty graph whose axes span the bed, and its annotations.
    EXPECT_EQ(fileBytes(sites() + "/PLOUGH.ODD"), "");
    const std::string diagram = fileBytes(sites() + "/PLOUGH.ODS");
    ASSERT_EQ(diagram.size(), kSetRecords);
    EXPECT_STREQ(diagram.c_str() + kTitle, "Scale Diagram of Seed Drill");
    EXPECT_EQ(int32At(diagram, kSets), 0);
    EXPECT_EQ(int32At(diagram, kPoints), 0);
    EXPECT_EQ(int32At(diagram, kXStyle), 15);
    EXPECT_DOUBLE_EQ(doubleAt(diagram, kXMin), -0.55 * 1.83);
    EXPECT_DOUBLE_EQ(doubleAt(diagram, kXMax), 0.55 * 1.83);
    EXPECT_EQ(int32At(diagram, kYStyle), 15);
    EXPECT_EQ(doubleAt(diagram, kYMin), -1.0);
    EXPECT_EQ(doubleAt(diagram, kYMax), 0.5);
    EXPECT_EQ(int32At(diagram, kFlags), 2);
    // Its first record is the ground line across the axis; its texts measure the wheels and the groups.
    const std::string marks = fileBytes(sites() + "/PLOUGH.ODA");
    ASSERT_GE(marks.size(), 44u);
    EXPECT_EQ(int16At(marks, 0), 1);
    EXPECT_EQ(int16At(marks, 2), 44);
    EXPECT_DOUBLE_EQ(doubleAt(marks, 4), -0.55 * 1.83);
    EXPECT_EQ(doubleAt(marks, 12), -0.9);
    std::vector<std::string> texts;
    for (std::size_t at = 0; at + 4 <= marks.size(); at += static_cast<std::size_t>(int16At(marks, at + 2))) {
        ASSERT_GE(int16At(marks, at + 2), 4);
        if (int16At(marks, at) == 3)
            texts.emplace_back(marks.substr(at + 30, static_cast<std::size_t>(int16At(marks, at + 28))));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Distance between tractor wheels 1.830 m",
                                               "Distance Between Groups 0.900 m"}));
}

TEST_F(BeetRun, AnswersThatCannotGiveAPredictionStopTheRunBeforeAnythingIsWritten) {
    // A silent run takes the answers as they stand: none at all here.
    EXPECT_EQ(run(), tilma::host::kBatchRunNoOutputs);
    EXPECT_NE(errors_.find("stopped without outputs"), std::string::npos) << errors_;
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});

    // Outside silent mode the user is told why.
    ASSERT_NO_FATAL_FAILURE(answerGroupedDrill());
    ASSERT_EQ(TDB_SetInfo(2, "Crop Duration", "8"), 1);
    EXPECT_EQ(tilma::host::runModelForField("BEETSOW", field_), MODEL_RESULT_STOPPED);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0], "The crop duration is too short for the beet to grow.");
}

TEST_F(BeetRun, CancelledSettingsDialogStopsTheRunBeforeAnythingIsWritten) {
    // Outside silent mode the missing answers open the field settings; the grower cancels it.
    tilma::db::test::ScriptedViews views;
    views.expect(tilma::db::test::cancelledDialog());
    EXPECT_EQ(tilma::host::runModelForField("BEETSOW", field_), MODEL_RESULT_STOPPED);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});
}
