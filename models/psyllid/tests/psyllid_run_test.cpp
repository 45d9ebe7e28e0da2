// PSYLLID run by the host core over the Seattle year of year_fixture.h. The files expected in
// data/*.expected were worked out independently of this code, by a separate implementation of the
// model's description fed with the same daily minima and maxima (the gap days answered from the
// backup archive's same day of the year), and agree to the last written digit.
#include "year_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
#include "tilma/host/batch_run.h"
#include "tilma/platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using tilma::host::test::fileBytes;
using tilma::host::test::fileLines;
using tilma::test::int16At;
using tilma::test::int32At;

namespace {

using namespace tilma::host::test::ods;

// The colours that the graph set records and the annotation text records are compared with below.
constexpr int kGreen = 0x02007700, kBlue = 0x02FF0000, kRed = 0x020000FF, kTeal = 0x02777700,
              kMagenta = 0x02FF00FF;

class PsyllidRun : public tilma::psyllid::test::PsyllidYear {
protected:
    // The raw bytes of a graph description file in the sites directory.
    std::string ods(const std::string& name) { return fileBytes(sites() + "/" + name + ".ODS"); }

    // The texts and colours of an annotation file's text records, in order.
    std::vector<std::pair<std::string, int>> legend(const std::string& name) {
        // Each text record starts with the type 3 and its total length, which includes the 30-byte
        // header. The colour sits at offset 22, the line index at offset 26, and the text runs
        // from offset 30 to the record's end.
        const std::string bytes = fileBytes(sites() + "/" + name + ".ODA");
        std::vector<std::pair<std::string, int>> texts;
        // The loop stops when fewer than a header's 30 bytes are left, so a short tail adds no
        // entry.
        for (std::size_t at = 0; at + 30 <= bytes.size();) {
            const auto length = static_cast<std::size_t>(int16At(bytes, at + 2));
            EXPECT_EQ(int16At(bytes, at), 3);
            EXPECT_EQ(int16At(bytes, at + 26), static_cast<int>(texts.size())); // stacked line by line
            texts.emplace_back(bytes.substr(at + 30, length - 30), int32At(bytes, at + 22));
            at += length;
        }
        return texts;
    }
};

// The minute count of 1 January 00:00 of the current year, which is what kStart of a graph
// description holds after an automatic-year run.
int thisYearsStart() {
    char date[20];
    TRH_SetDate(date, TRH_ThisYear(), 1, 1, 0, 0, 0);
    return TRH_DateToMinutes(date);
}

} // namespace

// The plugin is loaded directly and its exports are called by name, with no host run. It reports
// one column and one rule with a 720 gap of the mean-data kind.
TEST_F(PsyllidRun, DescribesItselfAndRegistersItsMenu) {
    const auto plugin = tilma::platform::DynamicLibrary::load(PSYLLID_MODEL_FILE);
    ASSERT_TRUE(plugin);
    char group[30] = "", name[30] = "";
    plugin.function<ModelDescribeFn>("Describe")(group, name);
    EXPECT_STREQ(group, "Fruit");
    EXPECT_STREQ(name, "Pear Psyllid");
    const char* about[] = {"VERMALT.CHM", "VERMALT for TILMA"};
    for (int item = 0; item < 2; ++item) {
        char text[80] = "";
        EXPECT_EQ(plugin.function<ModelAboutFn>("About")(item, text), 1);
        EXPECT_STREQ(text, about[item]);
    }
    EXPECT_EQ(plugin.function<ModelTotalColumnsFn>("TotalColumns")(), 1);
    char column[30] = "";
    EXPECT_EQ(plugin.function<ModelColumnsFn>("Columns")(column, 0), 0);
    EXPECT_STREQ(column, "Air Temp");
    ASSERT_EQ(plugin.function<ModelNumberOfRulesFn>("NumberOfRules")(), 1);
    int guarded = -1, gap = 0, kind = -1;
    char text[100] = "x";
    EXPECT_EQ(plugin.function<ModelRulesFn>("Rules")(0, &guarded, &gap, &kind, text), 0);
    EXPECT_EQ(guarded, 0);
    EXPECT_EQ(gap, 720);
    EXPECT_EQ(kind, MODEL_RULE_USE_MEAN_DATA);
    EXPECT_STREQ(text, "");

    // One entry per output in the order the model gives them, from the five population and spray
    // graphs to the table and the temperature graph.
    const tilma::host::test::ExpectedOutput outputs[] = {{"Winter Adults", 0, 1, 0, 22},
                                                         {"Eggs", 0, 1, 22, 22},
                                                         {"Larvae", 0, 1, 44, 22},
                                                         {"Summer Adults", 0, 1, 66, 22},
                                                         {"Suitable Spray Periods", 7, 1, 88, 12},
                                                         {"Recommendations", 100, 2, 0, 100},
                                                         {"Temperature Graph", 0, 3, 0, 100}};
    tilma::host::test::expectOutputs(plugin, outputs);

    // Mode 0 fills the menu record and registers the two year questions and the help file in the
    // database.
    const auto process = plugin.function<ModelProcessFn>("Process");
    ModelMenuRecord record{};
    char stem[] = "1";
    EXPECT_EQ(process(0, stem, &record, nullptr), 1);
    EXPECT_EQ(record.flags, 0);
    EXPECT_STREQ(record.title, "VERMALT");
    EXPECT_EQ(record.items[0].kind, '@');
    EXPECT_STREQ(record.items[0].text, "VERMALT Configuration...");
    EXPECT_EQ(record.items[1].kind, 0);
    // The column names are spelled here as they stand in the table. The automatic-year answer is
    // of type 4, and the year of type 2 ranges from 1900 to 2100.
    EXPECT_EQ(sql("SELECT [Question], [Type], [Miniumn], [Maxiumn] FROM [Fields Columns] WHERE [Column] "
                  "LIKE 'Vermalt%' ORDER BY [Column]"),
              "Auto Year Selection|4|0.0|0.0\nYear|2|1900.0|2100.0\n");
    EXPECT_EQ(sql("SELECT Name FROM HelpFiles WHERE FileName = 'VERMALT.CHM'"), "VERMALT\n");
    // Any mode other than 0 returns 0, even with null pointers.
    for (int mode : {3, 4, 99, -1})
        EXPECT_EQ(process(mode, stem, nullptr, nullptr), 0) << mode;
}

// On the first run the questions are still unanswered, so the run stores -1 (automatic) and the
// current year.
TEST_F(PsyllidRun, FirstRunAnswersAutomaticYearAndRunsForTheCurrentYear) {
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    EXPECT_EQ(sql("SELECT VermaltAutoYear, VermaltYear FROM Fields WHERE ID = " + field_),
              "-1|" + std::to_string(TRH_ThisYear()) + "\n");
    EXPECT_EQ(int32At(ods(field_), kStart), thisYearsStart());
    // The answers stay: a year given by hand is used once automatic selection is off ...
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    EXPECT_EQ(sql("SELECT VermaltAutoYear, VermaltYear FROM Fields WHERE ID = " + field_), "0|2013\n");
    EXPECT_EQ(int32At(ods(field_), kStart), TRH_DateToMinutes("2013/01/01 00:00:00"));
    // ... and a year outside the question's range falls back to the current one.
    ASSERT_EQ(TDB_SetInfo(2, "VermaltYear", "12"), 1);
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    EXPECT_EQ(int32At(ods(field_), kStart), thisYearsStart());
}

TEST_F(PsyllidRun, YearOfRealWeatherGivesTheIndependentlyComputedFiles) {
    // Its result is not checked: configure() needs the questions this run registers.
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;

    const struct {
        std::string file, expected;
    } files[] = {{field_ + ".ODD", "graph"},   {field_ + "A.ODD", "graphA"}, {field_ + "B.ODD", "graphB"},
                 {field_ + "C.ODD", "graphC"}, {field_ + "D.ODD", "graphD"}, {field_ + "E.ODD", "graphE"},
                 {"TEMPER.ODD", "TEMPER"},     {"CACO16.TXT", "CACO16"}};
    // Every file is compared line by line with its expected copy, with the file's name in the
    // failure message.
    for (const auto& f : files)
        EXPECT_EQ(fileLines(sites() + "/" + f.file), fileLines(TEST_DATA_DIR "/" + f.expected + ".expected"))
            << f.file;
    // The gap days: 10 April (day 100) alone is where both series meet; 20 June (day 171) starts the
    // backup line, 6 July (day 187) joins the recorded line again.
    const std::vector<std::string> winter = fileLines(sites() + "/" + field_ + ".ODD");
    // Each line of the winter graph is a recorded column of 23 characters, a comma, and then the
    // backup column. Index 98 is day 99, so index 99 is day 100, where both columns hold the same
    // value.
    const std::string none = "-9.90000000000000e+0001";
    EXPECT_EQ(winter.at(98).substr(24), none);
    EXPECT_NE(winter.at(99).substr(24), none);
    EXPECT_EQ(winter.at(99).substr(0, 23), winter.at(99).substr(24));
    EXPECT_EQ(winter.at(100).substr(24), none);
    // Index 171 is day 172, the first with the recorded column empty, and index 186 is day 187,
    // which writes both columns again.
    EXPECT_EQ(winter.at(171).substr(0, 23), none);
    EXPECT_EQ(winter.at(186).substr(0, 23), winter.at(186).substr(24));

    // Output records: the five graphs, the table and the temperature graph, in that order.
    const std::string records = fileBytes(sites() + "/" + field_ + ".ODM");
    // The output records are 36 bytes each: a name string at the start and an int32 at offset 28,
    // which is 100 for every graph and 0 for the table at index 5.
    ASSERT_EQ(records.size(), 7 * 36u);
    const std::string names[] = {field_,       field_ + "A", field_ + "B", field_ + "C",
                                 field_ + "D", field_ + "E", "TEMPER"};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_STREQ(records.c_str() + 36 * i, names[i].c_str());
        EXPECT_EQ(int32At(records, 36 * i + 28), i == 5 ? 0 : 100);
    }

    // The graph descriptions: titles naming their outputs, a year of days from 1 January 2013; the
    // population graphs under the field's name, the temperature graph under its key.
    const std::vector<int> generations = {kGreen, kBlue, kRed, kGreen, kBlue, kRed};
    const std::vector<int> recordedThick = {1, 1, 1, 0, 0, 0};
    const std::vector<int> recordedWide = {100, 100, 100, 0, 0, 0};
    const struct {
        std::string name, site;
        const char* title;
        const char* scale; // the left title: what the values count (the populations relative to their peak)
        int points, sets, xStyle, yStyle, attach;
        std::vector<int> colours, flags, patterns;
    } graphs[] = {
        // clang-format off
        {field_, "Conference", "Winter Adults", "% of peak", 366, 2, 257, 196, 30, {kGreen, kGreen}, {1, 0}, {100, 2}},
        {field_ + "A", "Conference", "Eggs", "% of peak", 366, 6, 257, 196, 29, generations, recordedThick, recordedWide},
        {field_ + "B", "Conference", "Larvae", "% of peak", 366, 6, 257, 196, 27, generations, recordedThick, recordedWide},
        {field_ + "C", "Conference", "Summer Adults", "% of peak", 366, 4, 257, 196, 23,
         {kBlue, kRed, kBlue, kRed}, {1, 1, 0, 0}, {100, 100, 2, 2}},
        {field_ + "D", "Conference", "Suitable Spray Periods", "", 366, 2, 256, 196, 15,
         {kTeal, kMagenta}, {0, 0}, {-1, -1}},
        {"TEMPER", field_, "Temperature Graph", "\xB0" "C", 365, 6, 256, 0, 0,
         {kBlue, kBlue, kBlue, kGreen, kGreen, kGreen}, {1, 1, 1, 1, 1, 1}, {30, 30, 100, 30, 30, 100}},
        // clang-format on
    };
    // A description is the header up to kSetRecords plus one 12-byte record per set, holding
    // colour, pattern and flags at offsets 0, 4 and 8. The size check therefore also checks the
    // set count.
    for (const auto& g : graphs) {
        SCOPED_TRACE(g.title);
        const std::string bytes = ods(g.name);
        ASSERT_EQ(bytes.size(), kSetRecords + 12u * g.sets);
        EXPECT_EQ(std::string(bytes.c_str() + 4), g.site);
        EXPECT_STREQ(bytes.c_str() + kTitle, g.title);
        EXPECT_EQ(int32At(bytes, kPoints), g.points);
        EXPECT_EQ(int32At(bytes, kStart), TRH_DateToMinutes("2013/01/01 00:00:00"));
        EXPECT_EQ(int32At(bytes, kXStyle), g.xStyle);
        EXPECT_EQ(int32At(bytes, kYStyle), g.yStyle);
        EXPECT_STREQ(bytes.c_str() + kLeftTitle, g.scale);
        EXPECT_EQ(int32At(bytes, kSets), g.sets);
        EXPECT_EQ(int32At(bytes, kAttach), g.attach);
        for (std::size_t set = 0; set < static_cast<std::size_t>(g.sets); ++set) {
            EXPECT_EQ(int32At(bytes, kSetRecords + 12 * set), g.colours[set]) << set;
            EXPECT_EQ(int32At(bytes, kSetRecords + 12 * set + 4), g.patterns[set]) << set;
            EXPECT_EQ(int32At(bytes, kSetRecords + 12 * set + 8), g.flags[set]) << set;
        }
    }
    // The summer adults graph, with flag 2, carries the generation legend. The eggs graph has no
    // annotation file at all.
    EXPECT_EQ(int32At(ods(field_ + "C"), kFlags), 2);
    EXPECT_EQ(legend(field_ + "C"),
              (std::vector<std::pair<std::string, int>>{
                  {"First Generation", kGreen}, {"Second Generation", kBlue}, {"Third Generation", kRed}}));
    EXPECT_EQ(legend(field_ + "D"), (std::vector<std::pair<std::string, int>>{
                                        {"Broad Spectrum", kTeal}, {"Selective Spray", kMagenta}}));
    EXPECT_FALSE(fs::exists(sites() + "/" + field_ + "A.ODA"));

    // The recommendations table: two runs and its heading, two columns 20 wide.
    const std::string table = ods(field_ + "E");
    EXPECT_STREQ(table.c_str() + kTitle, "Recommendations");
    EXPECT_EQ(int32At(table, kPoints), 3);
    EXPECT_EQ(int32At(table, kSets), 2);
    EXPECT_EQ(int32At(table, kSetRecords + 4), 20);
    EXPECT_EQ(int32At(table, kSetRecords + 16), 20);

    // The temperature legend texts begin with a space and list backup before recorded.
    EXPECT_EQ(legend("TEMPER"), (std::vector<std::pair<std::string, int>>{{" Backup Data", kGreen},
                                                                          {" Recorded Data", kBlue}}));
}
