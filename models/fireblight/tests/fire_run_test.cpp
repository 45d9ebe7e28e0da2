// FIREMOD run by TILMA32 over the small season of season_fixture.h (pears, 1 to 8 May 2005). The files
// expected in data/ were worked out by hand from the fixture's blocks of readings, and the same run was
// recomputed by a separate program written from the model's description alone. Day by day (each day
// from 09:00 to 09:00, named by its first day):
//   30 Apr  1 May 00:00-08:48 only, 10 deg C: nothing.
//   1 May   25 until 21:00, then 15: mean 20, sum 25 - 18 = 7, class 9 (dry and warm) but sum below 17.
//   2 May   30/16: mean 23, sum 19: class 9 with a sum of 17 or more opens blossom record "?01".
//   3 May   18/14, 12 mm (0.4 mm at 12:00-17:48): class 5 (yesterday's mean 23), blossom "R02", shoot
//           "r01"; wet 30 readings plus 6 filled minutes on each side: 361 minutes.
//   4 May   22 from 09:00 to 23:48, then no readings until 6 May: class 9, "?03". Its window holds only
//           those readings: a day the archive has no readings for still gets its step.
//   5 May   6 May 00:00-08:48 at 14: sum kept by the cool-day count (2).
//   6 May   24/20, 4 mm: class 4; the blossom records 1 and 2 reach 17 degree-days above 13 (D02 is
//           the last), shoot record 1 too (D01); blossom "R04", shoot "r02".
//   7 May   17/11, 1 mm: one more cool day makes the count 3: the sum ends.
//   8 May   28/16 to midnight, 0.5 mm: class 1, sum 10; blossom record 3 reaches its symptoms (D03).
#include "season_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
#include "tilma/host/batch_run.h"
#include "tilma/platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace fs = std::filesystem;
using tilma::host::test::fileBytes;
using tilma::host::test::fileLines;
using tilma::test::doubleAt;
using tilma::test::int16At;
using tilma::test::int32At;

namespace {

// Header offsets of an output data set file (the version word comes first).
constexpr std::size_t kTitle = 4 + 150, kPoints = 4 + 1064, kXStyle = 4 + 1084, kStart = 4 + 1120,
                      kInterval = 4 + 1124, kYStyle = 4 + 1128, kYMax = 4 + 1136, kYMin = 4 + 1144,
                      kFlags = 4 + 1168, kSets = 4 + 1172, kAttach = 4 + 1176, kSetRecords = 1188;

class FireRun : public tilma::fireblight::test::FireSeason {
protected:
    // Files the run leaves in Sites, apart from the archive and the model's working folder.
    std::vector<std::string> outputFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(sites()))
            if (entry.is_regular_file() && entry.path().filename() != "21.SMF")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> expected(const std::string& name) {
        return fileLines(std::string(TEST_DATA_DIR "/") + name + ".expected");
    }
};

} // namespace

TEST_F(FireRun, WithoutAnswersTheRunStopsAndWritesNothing) {
    EXPECT_EQ(run(), tilma::host::kBatchRunNoOutputs) << errors_;
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});
    EXPECT_EQ(sql("SELECT ITEM FROM [_fbVariety] ORDER BY ITEM"), "Apples\nPears\n");
}

TEST_F(FireRun, DescribesItselfAndRegistersItsMenu) {
    const auto plugin = tilma::platform::DynamicLibrary::load(FIRE_MODEL_FILE);
    ASSERT_TRUE(plugin);
    char group[30] = "", name[30] = "";
    plugin.function<ModelDescribeFn>("Describe")(group, name);
    EXPECT_STREQ(group, "Fruit");
    EXPECT_STREQ(name, "Fireblight");
    EXPECT_EQ(plugin.function<ModelTotalColumnsFn>("TotalColumns")(), 4);
    EXPECT_EQ(plugin.function<ModelNumberOfRulesFn>("NumberOfRules")(), 4);
    char column[30] = "";
    EXPECT_EQ(plugin.function<ModelColumnsFn>("Columns")(column, 3), 3);
    EXPECT_STREQ(column, "Rainfall");
    int guarded = -1, gap = 0, kind = -1;
    EXPECT_EQ(plugin.function<ModelRulesFn>("Rules")(2, &guarded, &gap, &kind, nullptr), 2);
    EXPECT_EQ(std::tie(guarded, gap, kind), std::make_tuple(2, 720, int(MODEL_RULE_INTERPOLATE)));

    ASSERT_EQ(plugin.function<ModelNumberOfOutputsFn>("NumberOfOutputs")(), 5);
    const struct {
        const char* name;
        int kind, group, top, height;
    } outputs[] = {{"Hours of Wetness", 7, 1, 80, 20},
                   {"ORVA Fireblight", 0, 1, 0, 80},
                   {"Summary Table", 100, 2, 0, 100},
                   {"Phenology Report", 100, 1, 0, 100},
                   {"Severe Weather Report", 100, 1, 0, 100}};
    for (int i = 0; i < 5; ++i) {
        char output[80] = "";
        int kind = -1, group = -1, left = -1, top = -1, width = -1, height = -1, on = 0;
        EXPECT_EQ(plugin.function<ModelOutputsFn>("Outputs")(i, output, &kind, &group, &left, &top, &width,
                                                             &height, &on),
                  i);
        EXPECT_STREQ(output, outputs[i].name);
        EXPECT_EQ(
            std::tie(kind, group, left, top, width, height, on),
            std::make_tuple(outputs[i].kind, outputs[i].group, 0, outputs[i].top, 100, outputs[i].height, 1))
            << outputs[i].name;
    }

    const auto process = plugin.function<ModelProcessFn>("Process");
    ModelMenuRecord record{};
    char stem[] = "1";
    EXPECT_EQ(process(0, stem, &record, nullptr), 1);
    EXPECT_EQ(record.flags, 0);
    EXPECT_STREQ(record.title, "ORVA");
    EXPECT_EQ(record.items[0].kind, '@');
    EXPECT_STREQ(record.items[0].text, "Configure...");
    EXPECT_STREQ(record.items[1].text, "Orchard...");
    EXPECT_EQ(record.items[8].kind, 'B');
    EXPECT_STREQ(record.items[8].text, "Report");
    EXPECT_EQ(record.items[9].kind, 0);
    EXPECT_EQ(sql("SELECT [Question] FROM [Fields Columns] WHERE [Column] = 'AutoFinishDate'"),
              "Automatically update Finishing date\n");
    for (int mode : {5, 8, 11, 99, -1})
        EXPECT_EQ(process(mode, stem, nullptr, nullptr), 0) << mode;
    EXPECT_EQ(plugin.function<ModelAddEventFn>("AddEvent")(3, "2005/05/01 00:00:00"), 0);
}

TEST_F(FireRun, SeasonThroughTheProgramWritesLabelsGraphsSummaryAndDebugFile) {
    run(); // registers the questions
    configure();
    const auto outcome = tilma::host::test::runProgram(
        "TILMA_DEBUG=1 " + tilma::host::test::shellWord(TILMA32_PROGRAM) + " --run FIREMOD " + field_);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;

    // The label files: one line a day from 30 April to 8 May.
    for (const char* file : {"FireA", "FireB", "FireC", "FireD", "FireE"})
        EXPECT_EQ(fileLines(sites() + "/" + file + ".ODD"), expected(file)) << file;
    EXPECT_EQ(fileLines(sites() + "/FIRETAB.ODD"), expected("FIRETAB"));
    EXPECT_EQ(fileLines(sites() + "/FIREBLIG.$$$"), expected("FIREBLIG"));

    // Output records in the order written: the table, then the two graphs.
    const std::string records = fileBytes(sites() + "/" + field_ + ".ODM");
    ASSERT_EQ(records.size(), 3 * 36u);
    const char* names[] = {"FIRETAB", "FireA", "FireB"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(records.c_str() + 36 * i, names[i]);
        EXPECT_EQ(int32At(records, 36 * i + 28), 100);
    }
    const std::string table = fileBytes(sites() + "/FIRETAB.ODS");
    EXPECT_EQ(std::string(table.c_str() + kTitle), "Summary Table");
    EXPECT_EQ(int32At(table, kSets), 4);
    EXPECT_EQ(int32At(table, kPoints), 15);

    // Both graphs: one point a day from 1 May (finish day less start day), daily, attached to each other.
    const struct {
        const char* name;
        const char* title;
        int attach, yStyle;
    } graphs[] = {{"FireA", "Hours of Wetness", 2, 196}, {"FireB", "ORVA Fireblight", 1, 207}};
    for (const auto& g : graphs) {
        const std::string ods = fileBytes(sites() + "/" + g.name + ".ODS");
        ASSERT_EQ(ods.size(), kSetRecords + 12u) << g.name;
        EXPECT_EQ(std::string(ods.c_str() + kTitle), g.title);
        EXPECT_EQ(int32At(ods, kPoints), 7);
        EXPECT_EQ(int32At(ods, kSets), 1);
        EXPECT_EQ(int32At(ods, kXStyle), 256);
        EXPECT_EQ(int32At(ods, kStart), TRH_DateToMinutes("2005/05/01 00:00:00"));
        EXPECT_EQ(int32At(ods, kInterval), 1440);
        EXPECT_EQ(int32At(ods, kAttach), g.attach);
        EXPECT_EQ(int32At(ods, kYStyle), g.yStyle);
        EXPECT_EQ(doubleAt(ods, kYMin), 0);
    }
    const std::string wetness = fileBytes(sites() + "/FireA.ODS");
    EXPECT_EQ(int32At(wetness, kSetRecords), 0x02FF0000); // blue
    EXPECT_EQ(int32At(wetness, kSetRecords + 4), 10);     // bar spacing
    const std::string labels = fileBytes(sites() + "/FireB.ODS");
    EXPECT_EQ(doubleAt(labels, kYMax), 1.0);
    EXPECT_EQ(int32At(labels, kFlags), 2);

    // The label graph's texts: every day's label letter on its row (shoot infections at 0.2, blossom
    // infections at 0.4, shoot symptoms at 0.6, blossom symptoms at 0.8); days without one have none.
    const std::string annotations = fileBytes(sites() + "/FireB.ODA");
    std::vector<std::tuple<double, double, std::string>> texts;
    for (std::size_t at = 0; at + 30 < annotations.size();) {
        EXPECT_EQ(int16At(annotations, at), 3);
        const int length = int16At(annotations, at + 2);
        EXPECT_EQ(int16At(annotations, at + 20), 14);
        EXPECT_EQ(int32At(annotations, at + 22), 0);
        texts.emplace_back(doubleAt(annotations, at + 4), doubleAt(annotations, at + 12),
                           annotations.substr(at + 30, static_cast<std::size_t>(length - 30)));
        at += static_cast<std::size_t>(length);
    }
    EXPECT_EQ(texts, (std::vector<std::tuple<double, double, std::string>>{{3, 1 * 0.2, "r"},
                                                                           {6, 1 * 0.2, "r"},
                                                                           {2, 2 * 0.2, "?"},
                                                                           {3, 2 * 0.2, "R"},
                                                                           {4, 2 * 0.2, "?"},
                                                                           {6, 2 * 0.2, "R"},
                                                                           {6, 3 * 0.2, "D"},
                                                                           {6, 4 * 0.2, "D"},
                                                                           {8, 4 * 0.2, "D"}}));
    EXPECT_FALSE(fs::exists(sites() + "/FireA.ODA"));
}
