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
#include "family_exports.h"
#include "season_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
#include "tilma/host/batch_run.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using tilma::host::test::fileBytes;
using tilma::host::test::fileLines;
using tilma::test::doubleAt;
using tilma::test::int16At;
using tilma::test::int32At;

namespace {

using namespace tilma::host::test::ods;

class FireRun : public tilma::fireblight::test::FireSeason {
protected:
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
    const tilma::orchard::test::ExpectedOutput outputs[] = {{"Hours of Wetness", 7, 1, 80, 20},
                                                            {"ORVA Fireblight", 0, 1, 0, 80},
                                                            {"Summary Table", 100, 2, 0, 100},
                                                            {"Phenology Report", 100, 1, 0, 100},
                                                            {"Severe Weather Report", 100, 1, 0, 100}};
    tilma::orchard::test::expectFamilyExports(FIRE_MODEL_FILE, "Fireblight", outputs);
    EXPECT_EQ(sql("SELECT [Question] FROM [Fields Columns] WHERE [Column] = 'AutoFinishDate'"),
              "Automatically update Finishing date\n");
}

TEST_F(FireRun, SeasonThroughTheProgramWritesLabelsGraphsSummaryAndDebugFile) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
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

// A season that starts the day before the archive's first reading: that day's days get the missing
// line, and every later line is the one of a start on the archive's first day, at its own date.
TEST_F(FireRun, AStartBeforeTheArchiveKeepsEveryLineAtItsDate) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    expectAnEarlierStartToKeepTheLines("2005/04/30 00:00:00",
                                       {{"FireA", " 0.00000000000000e+0000"},
                                        {"FireB", " "},
                                        {"FireC", " "},
                                        {"FireD", " "},
                                        {"FireE", " "}},
                                       1, TEST_DATA_DIR);
}
