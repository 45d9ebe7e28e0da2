// MILDMOD run by the host core over the small season of mildew_fixture.h. The files expected in data/
// (MildewA/B/C.expected, MILDTAB.expected, OIDEX.expected) were worked out from the same readings by a
// separate implementation of the model's description (one-minute buffer, windows, model days,
// forecasts), written apart from this code.
#include "family_exports.h"
#include "mildew_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
#include "tilma/host/batch_run.h"
#include "tilma/platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using tilma::host::test::fileBytes;
using tilma::host::test::fileLines;
using tilma::test::doubleAt;
using tilma::test::int16At;
using tilma::test::int32At;

namespace {

using namespace tilma::host::test::ods;

class MildewRun : public tilma::mildew::test::MildewSeason {
protected:
    std::vector<std::string> expected(const std::string& name) {
        return fileLines(std::string(TEST_DATA_DIR "/") + name + ".expected");
    }
};

} // namespace

TEST_F(MildewRun, WithoutAnswersTheRunStopsAndWritesNothing) {
    EXPECT_EQ(run(), tilma::host::kBatchRunNoOutputs) << errors_;
    EXPECT_EQ(outputFiles(), std::vector<std::string>{});
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Fields Columns] WHERE [Column] IN ('Start Date','PMConidia')"),
              "2\n");
    EXPECT_EQ(sql("SELECT ITEM FROM [_PMConidia] ORDER BY ITEM"), "1.High\n2.Moderate\n3.Low\n");
}

TEST_F(MildewRun, DescribesItselfAndRegistersItsMenu) {
    // The phenology report and the severe-weather diary are greyed: this model does not keep them.
    const tilma::orchard::test::ExpectedOutput outputs[] = {{"ORVA Powdery Mildew", 0, 1, 0, 60},
                                                            {"Min / Max Temperatures", 0, 1, 60, 25},
                                                            {"Hours of Wetness", 8, 1, 85, 15},
                                                            {"Summary Table", 100, 2, 0, 100}};
    tilma::orchard::test::expectFamilyExports(MILDEW_MODEL_FILE, "Powdery Mildew", outputs,
                                              tilma::orchard::FrameMenu::OrchardAndPhenologyDialogs);
    // The severe-weather event was refused; a phenology event goes into the diary.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Events"), "0\n");
    const auto plugin = tilma::platform::DynamicLibrary::load(MILDEW_MODEL_FILE);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin.function<ModelAddEventFn>("AddEvent")(1, "2011/05/03 00:00:00\tCox\tFull Bloom"), 1);
    EXPECT_EQ(sql("SELECT SOURCE, EVENT, VALUE_KEY FROM Events"), "ORVA|Full Bloom - Cox|5\n");
}

TEST_F(MildewRun, SeasonWritesTheDailyGraphsTheSummaryTableAndTheDebugFile) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    const int code = runWithDebugFile();
    ASSERT_EQ(code, tilma::host::kBatchRunOutputs) << errors_;

    // Output records in the order written.
    const std::string records = fileBytes(sites() + "/" + field_ + ".ODM");
    ASSERT_EQ(records.size(), 4 * 36u);
    const char* names[] = {"MildewA", "MildewB", "MildewC", "MILDTAB"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(records.c_str() + 36 * i, names[i]);
        EXPECT_EQ(int32At(records, 36 * i + 32), 100);
    }

    // One line a day from 1 May: 1, 2, 3 (no model day: 4 May had no weather), 4 to 8 May.
    for (const char* file : {"MildewA", "MildewB", "MildewC", "MILDTAB"})
        EXPECT_EQ(fileLines(sites() + "/" + file + ".ODD"), expected(file)) << file;

    // Graph descriptions: 7 days from 1 May 00:00, daily.
    const struct {
        const char* name;
        const char* title;
        int sets, attach, yStyle;
        const char* scale;
    } graphs[] = {{"MildewA", "ORVA Powdery Mildew", 2, 6, 204, "%"},
                  {"MildewB", "Min / Max Temperatures", 2, 5, 192,
                   "\xB0"
                   "C"},
                  {"MildewC", "Hours of Wetness", 1, 3, 192, ""}};
    for (const auto& g : graphs) {
        const std::string ods = fileBytes(sites() + "/" + g.name + ".ODS");
        ASSERT_EQ(ods.size(), kSetRecords + 12u * g.sets) << g.name;
        EXPECT_EQ(std::string(ods.c_str() + 4), field_);
        EXPECT_EQ(std::string(ods.c_str() + kTitle), g.title);
        EXPECT_EQ(int32At(ods, kPoints), 7);
        EXPECT_EQ(int32At(ods, kXStyle), 256);
        EXPECT_EQ(int32At(ods, kStart), TRH_DateToMinutes("2011/05/01 00:00:00"));
        EXPECT_EQ(int32At(ods, kInterval), 1440);
        EXPECT_EQ(int32At(ods, kYStyle), g.yStyle);
        EXPECT_STREQ(ods.c_str() + kLeftTitle, g.scale);
        EXPECT_EQ(int32At(ods, kSets), g.sets);
        EXPECT_EQ(int32At(ods, kAttach), g.attach);
    }
    // Colour, pattern and thick lines of each set.
    const struct {
        const char* graph;
        std::size_t set;
        int colour, pattern, thick;
    } sets[] = {{"MildewA", 0, 0x02008000, 100, 1},
                {"MildewA", 1, 0x02FF00FF, 100, 1},
                {"MildewB", 0, 0x020000FF, 0, 0},
                {"MildewB", 1, 0x02FF0000, 0, 0},
                {"MildewC", 0, 0x02808000, 10, 0}};
    for (const auto& s : sets) {
        const std::string ods = fileBytes(sites() + "/" + s.graph + ".ODS");
        EXPECT_EQ(int32At(ods, kSetRecords + 12 * s.set), s.colour) << s.graph << s.set;
        EXPECT_EQ(int32At(ods, kSetRecords + 12 * s.set + 4), s.pattern) << s.graph << s.set;
        EXPECT_EQ(int32At(ods, kSetRecords + 12 * s.set + 8), s.thick) << s.graph << s.set;
    }
    const std::string a = fileBytes(sites() + "/MildewA.ODS");
    EXPECT_EQ(doubleAt(a, kYMax), 100);
    EXPECT_EQ(int32At(a, kFlags), 2);

    // The legend: two text records.
    const std::string legend = fileBytes(sites() + "/MildewA.ODA");
    std::size_t at = 0;
    const char* texts[] = {" Infection", " Sporulation"};
    const int colours[] = {0x02008000, 0x02FF00FF};
    for (int i = 0; i < 2; ++i) {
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

    const std::string table = fileBytes(sites() + "/MILDTAB.ODS");
    EXPECT_EQ(std::string(table.c_str() + kTitle), "Summary Table");
    EXPECT_EQ(int32At(table, kSets), 4);
    EXPECT_EQ(int32At(table, kPoints), static_cast<int>(expected("MILDTAB").size()));

    // The debug file collects every block's days and forecasts, and grows with each run.
    EXPECT_EQ(fileLines(sites() + "/OIDEX.$$$"), expected("OIDEX"));
    runWithDebugFile();
    EXPECT_EQ(fileLines(sites() + "/OIDEX.$$$").size(), 2 * expected("OIDEX").size());
}

TEST_F(MildewRun, AutomaticFinishDateRunsToTheEndOfTheArchive) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(TDB_SetInfo(2, "AutoFinishDate", "1"), 1);
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    EXPECT_EQ(sql("SELECT [Finish Date] FROM Fields WHERE ID = " + field_), "2011-05-09 00:00:00\n");
    // 1 to 9 May: the archive ends with 9 May, so the last model day is 8 May.
    EXPECT_EQ(fileLines(sites() + "/MildewB.ODD"), expected("MildewB"));
    EXPECT_EQ(int32At(fileBytes(sites() + "/MildewB.ODS"), kPoints), 9);
}

TEST_F(MildewRun, ProgramRunOfAConfiguredFieldExitsWithZero) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    const auto outcome = tilma::host::test::runProgram(tilma::host::test::shellWord(TILMA32_PROGRAM) +
                                                       " --run MILDMOD " + field_);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(fileLines(sites() + "/MildewA.ODD"), expected("MildewA"));
    EXPECT_EQ(fileLines(sites() + "/MILDTAB.ODD"), expected("MILDTAB"));
    EXPECT_FALSE(fs::exists(sites() + "/OIDEX.$$$"));
}

// A season that starts the day before the archive's first reading: that day's days get the missing
// line, and every later line is the one of a start on the archive's first day, at its own date.
TEST_F(MildewRun, AStartBeforeTheArchiveKeepsEveryLineAtItsDate) {
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    expectAnEarlierStartToKeepTheLines("2011/04/30 00:00:00",
                                       {{"MildewA", "-99,-99"}, {"MildewB", "-99,-99"}, {"MildewC", "-99"}},
                                       1, TEST_DATA_DIR);
}
