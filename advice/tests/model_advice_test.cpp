// Each model's reader over the files the model itself wrote: a run over the model's own fixture
// archive (the seasons of the models' run tests), then the advice read from the Sites folder it left,
// as it is, cut, out of date and after a spray.
#include "tilma/advice/model_advice.h"

#include "beet_field.h"
#include "tilma/host/batch_run.h"
#include "year_fixture.h"

#include "../../models/fireblight/tests/season_fixture.h"
#include "../../models/mildew/tests/mildew_fixture.h"
#include "../../models/nectria/tests/season_fixture.h"
#include "../../models/scab/tests/season_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "tilma/advice/overview.h"
#include "tilma/db/sessions.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using namespace tilma::advice;

namespace {

// What a model's reader says after the fixture's run.
struct Expected {
    std::string model;
    Level level;
    std::string sentence;
    std::string lastReading; // date text of the run's last reading; empty: none
    std::size_t periods;
    bool seasonWentOn; // the season went on after the last reading: newer readings make the run stale
};

// The runs of the models' own fixtures (see their season_fixture.h), in the readers' words.
const Expected kAdvice[] = {
    // One conidia and one night ascospore period landed at 08:00 on 10 April (Gala 94.58 % of leaves), and
    // one fruit period; data until noon of 12 April.
    {"SCABMOD", Level::High,
     "1 leaf and 1 fruit scab infection periods this season (no spray recorded); the worst, 10 Apr 08:00, "
     "scabs 94.58 % of leaves.",
     "2005/04/12 12:59:00", 2, true},
    // Blossom R04 and shoot r02 on 6 May (class 4) lie in the last 3 days of a season to 8 May, and
    // blossom infection 3 shows symptoms on 8 May.
    {"FIREMOD", Level::High,
     "Blossom infection R04 by rain after a warm spell and shoot infection r02 by rain on 6 May, class 4 "
     "(maximum 24+ \xB0"
     "C, mean 22+ \xB0"
     "C, rain 3+ mm); symptoms of blossom infection 3 due 8 May: look for them.",
     "2005/05/09 08:59:00", 6, false},
    // Three periods; the first has Cox's rot forecast of 5.84 %; the third is too short for a figure.
    {"NECTMOD", Level::Moderate,
     "3 nectria infection periods in the last 14 days; the worst, 10 Oct 08:00: rot 5.84 %, canker 0.28 / "
     "3.89 / 0.00 % at 10 / 50 / 90 % leaf fall, fresh leaf scars 7.11 %.",
     "2005/10/12 12:59:00", 3, false},
    // 8 May's forecast: Cox 1.78 is the highest.
    {"MILDMOD", Level::Moderate,
     "Mildew forecast for 8 May: Cox 1.78, Gala 1.19, Discovery 0.21; infection index rising.",
     "2011/05/08 23:59:00", 8, false},
    // A whole recorded year: both windows are behind its last day.
    {"PSYLLID", Level::None,
     "No spray window left this year after 31 Dec; generation 1 (summer adults) active.",
     "2013/12/31 23:59:00", 2, false},
    // The grouped drill; the plan reads no weather and has no level.
    {"BEETSOW", Level::None, "Drill 18.1 Seeds per metre of row, 1491262.5 Seeds per ha.", "", 0, false},
};

const Expected& expectedFor(const std::string& model) {
    for (const Expected& expected : kAdvice)
        if (expected.model == model)
            return expected;
    throw std::logic_error("no expectation for " + model);
}

std::string dateText(std::int32_t minutes) {
    if (minutes < 0)
        return {};
    char text[32] = "";
    TRH_MinutesToDate(text, minutes);
    return text;
}

std::int32_t minutes(const char* date) {
    return TRH_DateToMinutes(date);
}

RunContext runIn(const std::string& folder, std::int32_t newestReading = -1, std::vector<Spray> sprays = {},
                 bool archiveWritten = false) {
    RunContext context;
    context.folder = folder;
    context.newestReading = newestReading;
    context.sprays = std::move(sprays);
    context.archiveWrittenSinceRun = archiveWritten;
    return context;
}

// Checks the advice of the run in `sites` against the table, then the same run with its table cut and
// with a newer reading in the archive.
void expectRunAdvice(const std::string& model, const std::string& sites, const std::string& table) {
    const Expected& expected = expectedFor(model);
    const ModelAdvice advice = readAdvice(model, runIn(sites));
    EXPECT_EQ(levelName(advice.level), levelName(expected.level)) << advice.problem;
    EXPECT_EQ(advice.sentence, expected.sentence);
    EXPECT_EQ(dateText(advice.lastReading), expected.lastReading);
    EXPECT_EQ(advice.periods.size(), expected.periods);
    EXPECT_EQ(advice.problem, "");

    // Newer readings: stale when the season went on after the run's last reading, or when the archive
    // was written since the run; an earlier reading changes nothing.
    if (advice.lastReading >= 0) {
        const std::int32_t newer = advice.lastReading + 60;
        for (const bool written : {false, true}) {
            const ModelAdvice stale = readAdvice(model, runIn(sites, newer, {}, written));
            if (!expected.seasonWentOn && !written) {
                EXPECT_EQ(stale.level, expected.level);
                EXPECT_EQ(stale.problem, "");
                continue;
            }
            EXPECT_EQ(stale.level, Level::OutOfDate) << written;
            EXPECT_EQ(stale.sentence, expected.sentence);
            EXPECT_NE(stale.problem.find("out of date: the archive has readings up to"), std::string::npos)
                << stale.problem;
        }
        EXPECT_EQ(readAdvice(model, runIn(sites, advice.lastReading, {}, true)).level, expected.level);
    }

    // The table cut in the middle of a line: no level, the reader's message.
    const std::string path = sites + "/" + table + ".ODD";
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    const ModelAdvice cut = readAdvice(model, runIn(sites));
    EXPECT_EQ(cut.level, Level::NotRun);
    EXPECT_TRUE(cut.damaged);
    EXPECT_NE(cut.problem.find(table + ".ODD is cut"), std::string::npos) << cut.problem;
    EXPECT_EQ(cut.sentence, "");
}

// A cell when the run's weather turned to forecast at `seam` ("07 May 2005 09:00"): the level and the
// sentence the reader gives then.
struct SeamCase {
    const char* seam;
    Level level;
    const char* sentence;
};

// Marks graph `graph` of the run in `sites` with the words the host writes at a forecast seam, case by
// case (the graph's own annotations kept), and checks that the cell rests on the weather before it.
void expectCellsBeforeTheSeam(const std::string& model, const std::string& sites, const std::string& graph,
                              std::initializer_list<SeamCase> cases) {
    const std::string path = sites + "/" + graph + ".ODA";
    std::string own;
    if (std::ifstream in(path, std::ios::binary); in)
        own.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (const SeamCase& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << own << "Forecast from " << c.seam << "\r\n";
        const ModelAdvice advice = readAdvice(model, runIn(sites));
        EXPECT_EQ(advice.problem, "") << c.seam;
        EXPECT_EQ(levelName(advice.level), levelName(c.level)) << c.seam;
        EXPECT_EQ(advice.sentence, c.sentence) << c.seam;
        EXPECT_EQ(advice.periods.size(), expectedFor(model).periods) << "the outlook keeps every period";
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << own;
}

class ScabAdvice : public tilma::scab::test::ScabSeason {};
class FireAdvice : public tilma::fireblight::test::FireSeason {};
class NectriaAdvice : public tilma::nectria::test::OctoberSeason {};
class MildewAdvice : public tilma::mildew::test::MildewSeason {};
class PsyllidAdvice : public tilma::psyllid::test::PsyllidYear {};
class BeetAdvice : public tilma::beet::test::BeetField {};

} // namespace

TEST_F(ScabAdvice, SeasonTableCutAndStale) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;

    // Sprays: the periods after the last spray up to the run's end count; a spray after the run's last
    // reading is not yet the last one.
    const struct {
        const char* sprayed;
        Level level;
        const char* sentence;
    } sprays[] = {
        {"2005/04/10 06:00:00", Level::High,
         "1 leaf and 1 fruit scab infection periods since the spray of 10 Apr 06:00 (Captan); the worst, 10 "
         "Apr 08:00, scabs 94.58 % of leaves."},
        {"2005/04/10 09:00:00", Level::None,
         "No scab infection period since the spray of 10 Apr 09:00 (Captan)."},
        {"2005/04/20 09:00:00", Level::High,
         "1 leaf and 1 fruit scab infection periods since the spray of 1 Apr 12:00 (Early); the worst, 10 "
         "Apr "
         "08:00, scabs 94.58 % of leaves."},
    };
    for (const auto& spray : sprays) {
        const ModelAdvice advice =
            readAdvice("SCABMOD", runIn(sites(), -1,
                                        {{minutes("2005/04/01 12:00:00"), "Early", "protectant"},
                                         {minutes(spray.sprayed), "Captan", "protectant"}}));
        EXPECT_EQ(advice.level, spray.level) << spray.sprayed;
        EXPECT_EQ(advice.sentence, spray.sentence) << spray.sprayed;
    }

    // Two periods of one day: the fruit period moved from 08:00 to 18:00, the leaf period left at 08:00.
    // A spray counts from its time of day: at midday only the evening period is after it; a spray at
    // 00:00 (as stored before sprays had a time) counts from the start of the day; a period that starts
    // at the spray's own minute is not after it.
    const std::string table = sites() + "/SCABTAB.ODD";
    std::string own;
    if (std::ifstream in(table, std::ios::binary); in)
        own.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::size_t fruit = own.find("10 Apr 2005 08:00", own.find("Forecast of Fruit Scab"));
    ASSERT_NE(fruit, std::string::npos);
    std::string moved = own;
    moved.replace(fruit, 17, "10 Apr 2005 18:00");
    std::ofstream(table, std::ios::binary | std::ios::trunc) << moved;
    const struct {
        const char* sprayed;
        Level level;
        const char* sentence;
    } oneDay[] = {
        {"2005/04/10 12:00:00", Level::Moderate,
         "1 fruit scab infection period since the spray of 10 Apr 12:00 (Captan); the worst, 10 Apr 18:00, "
         "scabs 17.10 % of fruits."},
        {"2005/04/10 00:00:00", Level::High,
         "1 leaf and 1 fruit scab infection periods since the spray of 10 Apr (Captan); the worst, 10 Apr "
         "08:00, scabs 94.58 % of leaves."},
        {"2005/04/10 07:59:00", Level::High,
         "1 leaf and 1 fruit scab infection periods since the spray of 10 Apr 07:59 (Captan); the worst, 10 "
         "Apr 08:00, scabs 94.58 % of leaves."},
        {"2005/04/10 18:00:00", Level::None,
         "No scab infection period since the spray of 10 Apr 18:00 (Captan)."},
    };
    for (const auto& spray : oneDay) {
        const ModelAdvice advice =
            readAdvice("SCABMOD", runIn(sites(), -1, {{minutes(spray.sprayed), "Captan", "protectant"}}));
        EXPECT_EQ(advice.level, spray.level) << spray.sprayed;
        EXPECT_EQ(advice.sentence, spray.sentence) << spray.sprayed;
    }
    std::ofstream(table, std::ios::binary | std::ios::trunc) << own;
    expectRunAdvice("SCABMOD", sites(), "SCABTAB");
}

// The season run on into a forecast: the next 3 days after the seam give their own level and sentence,
// by the scab table; the days after those and a run without a forecast give none. The cell's own level
// and sentence stay those of the recorded season.
TEST_F(ScabAdvice, TheNextThreeDaysOfTheForecast) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(TDB_SetInfo(2, "AutoFinishDate", "1"), 1);
    const struct {
        int hours, rainDay; // the forecast (0 hours: none)
        Level level;
        const char* sentence;
        int days;
    } cases[] = {
        {83, 14, Level::High, "Scab infection likely on Thu 14 from rain in the forecast.", 3},
        {83, 0, Level::None, "No infection expected in the next 3 days.", 3},
        // Rain on the fourth day lies beyond the outlook.
        {107, 16, Level::None, "No infection expected in the next 3 days.", 3},
        // A forecast of one day covers that day only.
        {23, 0, Level::None, "No infection expected in the next 1 day.", 1},
        {0, 0, Level::None, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        std::filesystem::remove(sites() + "/21~FC.SMF");
        if (c.hours > 0) {
            ASSERT_NO_FATAL_FAILURE(writeForecast(c.hours, c.rainDay));
        }
        ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
        const ModelAdvice advice = readAdvice("SCABMOD", runIn(sites()));
        ASSERT_EQ(advice.problem, "");
        EXPECT_EQ(levelName(advice.outlook.level), levelName(c.level));
        EXPECT_EQ(advice.outlook.sentence, c.sentence);
        EXPECT_EQ(advice.outlook.days, c.days);
        EXPECT_EQ(dateText(advice.outlook.forecastFrom), c.hours > 0 ? "2005/04/12 12:12:00" : "");
        // The cell itself rests on the recorded hours only, whatever the forecast brings.
        EXPECT_EQ(levelName(advice.level), levelName(expectedFor("SCABMOD").level));
        EXPECT_EQ(advice.sentence, expectedFor("SCABMOD").sentence);
    }
}

// Each model's periods around a seam at 13:00 on Tue 12 April: hourly periods count from the seam, a
// daily model's day once it reaches past it; three days on, nothing counts; the worst period names the
// day; a model without levels and a run without a forecast have no outlook.
TEST(Outlook, ThePeriodsOfTheThreeDaysAfterTheSeam) {
    const std::int32_t seam = minutes("2005/04/12 13:00:00");
    const struct {
        const char* model;
        std::vector<Period> periods;
        std::int32_t seam;
        Level level;
        const char* sentence;
    } cases[] = {
        {"FIREMOD",
         {{minutes("2005/04/12 00:00:00"), "blossom infection R04", 4, Level::High}},
         seam,
         Level::High,
         "Fireblight infection likely on Tue 12 in the forecast."},
        {"FIREMOD",
         {{minutes("2005/04/11 00:00:00"), "blossom infection R04", 4, Level::High}},
         seam,
         Level::None,
         "No infection expected in the next 3 days."},
        {"MILDMOD",
         {{minutes("2005/04/14 00:00:00"), "day", 1.6, Level::Moderate}},
         seam,
         Level::Moderate,
         "Mildew infection weather on Thu 14 in the forecast."},
        {"NECTMOD",
         {{minutes("2005/04/12 10:00:00"), "infection period", 20, Level::High},
          {minutes("2005/04/15 13:00:00"), "infection period", 20, Level::High}},
         seam,
         Level::None,
         "No infection expected in the next 3 days."},
        {"NECTMOD",
         {{minutes("2005/04/15 12:00:00"), "infection period", 20, Level::High}},
         seam,
         Level::High,
         "Nectria infection likely on Fri 15 from rain in the forecast."},
        // A window that opens in the forecast days opens within seven days, whatever the run's end said.
        {"PSYLLID",
         {{minutes("2005/04/13 00:00:00"), "selective spray window", 0, Level::None}},
         seam,
         Level::Moderate,
         "A spray window opens on Wed 13 in the forecast."},
        {"SCABMOD",
         {{minutes("2005/04/13 08:00:00"), "leaf infection", 5, Level::Low},
          {minutes("2005/04/14 08:00:00"), "fruit infection", 50, Level::High},
          {minutes("2005/04/15 08:00:00"), "leaf infection", 12, Level::Moderate}},
         seam,
         Level::High,
         "Scab infection likely on Thu 14 from rain in the forecast."},
        {"BEETSOW", {}, seam, Level::None, ""},
        {"SCABMOD",
         {{minutes("2005/04/14 08:00:00"), "leaf infection", 50, Level::High}},
         -1,
         Level::None,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.sentence);
        ModelAdvice advice;
        advice.level = Level::None;
        advice.lastReading = seam + 5 * 24 * 60;
        advice.periods = c.periods;
        const Outlook outlook = outlookOf(c.model, advice, c.seam);
        EXPECT_EQ(levelName(outlook.level), levelName(c.level));
        EXPECT_EQ(outlook.sentence, c.sentence);
        EXPECT_EQ(outlook.forecastFrom, *c.sentence ? seam : -1);
    }
}

TEST_F(FireAdvice, SeasonTableCutAndStale) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    expectRunAdvice("FIREMOD", sites(), "FIRETAB");
}

TEST_F(NectriaAdvice, SeasonTableCutAndStale) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    expectRunAdvice("NECTMOD", sites(), "NECTTAB");
}

TEST_F(MildewAdvice, SeasonTableCutAndStale) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    expectRunAdvice("MILDMOD", sites(), "MILDTAB");
}

TEST_F(PsyllidAdvice, YearTableCutAndStale) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    expectRunAdvice("PSYLLID", sites(), field_ + "E");
}

// The same year with its recorded readings ending on a day inside and on a day before a spray window
// (the later days as the backup data serves them: -99 in the recorded column).
TEST_F(PsyllidAdvice, TheLastRecordedDayMeetsTheSprayWindows) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    const std::string graph = sites() + "/" + field_ + ".ODD";
    std::vector<std::string> year;
    {
        std::ifstream in(graph);
        for (std::string line; std::getline(in, line);)
            year.push_back(line);
    }
    const struct {
        int lastDay; // of the year, from 1
        Level level;
        const char* sentence;
    } cases[] = {
        {150, Level::High,
         "In the selective spray window now, 13 May to 20 Jul; generation 1 (summer adults) active."},
        {60, Level::Moderate,
         "Next: the broad-spectrum spray window, 3 Mar to 12 Mar; overwintered adults active."},
        {30, Level::Low,
         "Next: the broad-spectrum spray window, 3 Mar to 12 Mar; overwintered adults active."},
    };
    for (const auto& c : cases) {
        std::ofstream out(graph, std::ios::trunc);
        for (std::size_t day = 0; day < year.size(); ++day)
            out << (int(day) < c.lastDay ? year[day] : " -9.90000000000000e+0001, 1.00000000000000e+0000")
                << "\r\n";
        out.close();
        const ModelAdvice advice = readAdvice("PSYLLID", runIn(sites()));
        EXPECT_EQ(advice.level, c.level) << c.lastDay;
        EXPECT_EQ(advice.sentence, c.sentence) << c.lastDay;
    }
}

TEST_F(BeetAdvice, DrillingPlanAndCut) {
    run();
    ASSERT_NO_FATAL_FAILURE(answerGroupedDrill());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    expectRunAdvice("BEETSOW", sites(), "Sowplan");
}

// What the cell says without a usable run: no run at all, another model's run, a cut output record file.
TEST_F(ScabAdvice, NoRunAnotherModelsRunAndACutRecordFile) {
    const std::string empty = sites() + "/empty";
    std::filesystem::create_directories(empty);
    const ModelAdvice none = readAdvice("SCABMOD", runIn(empty));
    EXPECT_EQ(none.level, Level::NotRun);
    EXPECT_FALSE(none.damaged);
    EXPECT_EQ(none.problem, "not run: no outputs in " + empty);

    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    const ModelAdvice other = readAdvice("FIREMOD", runIn(sites()));
    EXPECT_EQ(other.level, Level::NotRun);
    EXPECT_EQ(other.problem, "not run: the outputs are not those of the fireblight model");
    EXPECT_EQ(readAdvice("NOSUCH", runIn(sites())).problem, "no advice for model NOSUCH");

    const std::string records = sites() + "/" + field_ + ".ODM";
    std::filesystem::resize_file(records, 50);
    const ModelAdvice cut = readAdvice("SCABMOD", runIn(sites()));
    EXPECT_EQ(cut.level, Level::NotRun);
    EXPECT_TRUE(cut.damaged);
    EXPECT_EQ(cut.problem, records + " is cut: not a whole number of output records");
}

// The help page "Reading the overview" and each model's own page state every threshold with its reason.
TEST(AdviceHelp, TheOverviewPageAndEachModelsPageStateEveryThreshold) {
    const auto page = [](const std::string& name) {
        std::ifstream in(TILMA_SOURCE_DIR "/help/" + name);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::map<std::string, std::string> modelPages = {{"SCABMOD", "ORVA/5.html"},
                                                           {"FIREMOD", "ORVA/8.html"},
                                                           {"NECTMOD", "ORVA/7.html"},
                                                           {"MILDMOD", "ORVA/6.html"},
                                                           {"PSYLLID", "VERMALT/6.html"}};
    const std::string overview = page("TILMA4/overview.html");
    ASSERT_FALSE(overview.empty());
    for (const ThresholdTable& table : thresholdTables())
        for (const Threshold& row : table.rows) {
            char from[96];
            std::snprintf(from, sizeof from, "<tr><td>%g</td><td>%s</td><td>", row.from,
                          std::string(levelName(row.level)).c_str());
            const std::string line = std::string(from) + std::string(row.reason) + "</td></tr>";
            EXPECT_NE(overview.find(line), std::string::npos) << table.model << " " << row.reason;
            const auto own = modelPages.find(std::string(table.model));
            ASSERT_NE(own, modelPages.end()) << table.model;
            EXPECT_NE(page(own->second).find(line), std::string::npos) << own->second << " " << row.reason;
        }
}

namespace {

// The event dialog as a grower fills it: a spray on 10 April with Captan, a protectant, at midday. A
// time that is not one is refused as typed and leaves the answer as it was.
void enterSpray(TDB_EventSession* session) {
    tilma::db::client::Events events(session);
    EXPECT_EQ(events.caption(), "Sprays");
    tilma::db::client::Questions spray = events.newEvent();
    spray.typeAnswer(0, 0, "10/4/2005");
    spray.typeAnswer(spray.questionKeyed("SprayProduct"), 0, "Captan");
    spray.typeAnswer(spray.questionKeyed("SprayKind"), 0, "Protectant");
    const int time = spray.questionKeyed("SprayTime");
    ASSERT_GE(time, 0);
    EXPECT_EQ(spray.answer(time), "");
    for (const char* bad : {"25:00", "12:75", "noon"})
        EXPECT_EQ(spray.typeAnswer(time, 0, bad), 0) << bad;
    EXPECT_EQ(spray.typeAnswer(time, 0, "12:00"), 1);
    EXPECT_EQ(spray.answer(time), "12:00");
    const auto added = events.add();
    EXPECT_EQ(added.result, TDB_EVENT_ADDED) << added.message;
}

} // namespace

// Run menu > Sprays... stores the spray with its time of day through the event dialog's sessions; the
// scab advice then counts the periods after it (the 08:00 periods of its day are before it).
TEST_F(ScabAdvice, ASprayEnteredThroughTheSpraysDialogCountsForTheAdvice) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    tilma::host::CurrentSelection& selection = tilma::host::hostState().selection;
    selection.fieldKey = field_;
    selection.archiveKey = "21";
    const auto menu = tilma::host::selectModel("SCABMOD", "Scab");
    ASSERT_TRUE(menu);
    int sprays = 0;
    for (const auto& entry : menu->entries)
        if (entry.text == "Sprays...")
            sprays = entry.command;
    ASSERT_NE(sprays, 0);
    TDB_RegisterDialogs(nullptr, nullptr, enterSpray);
    tilma::host::runMenuCommand(sprays);
    TDB_RegisterDialogs(nullptr, nullptr, nullptr);
    EXPECT_EQ(sql("SELECT SOURCE, EVENT, VALUE_KEY, COMMENTS FROM Events WHERE SOURCE = 'SPRAY'"),
              "SPRAY|Spray Captan (Protectant)|1|Captan\n");

    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_; // the run's files again in Sites
    const std::vector<Spray> diary = fieldSprays(field_);
    ASSERT_EQ(diary.size(), 1u);
    EXPECT_EQ(dateText(diary[0].minutes), "2005/04/10 12:00:00");
    EXPECT_EQ(readAdvice("SCABMOD", runIn(sites(), -1, diary)).sentence,
              "No scab infection period since the spray of 10 Apr 12:00 (Captan).");
}

// Runs into a forecast: the cell's level and sentence count only what rests on recorded weather; the
// days and periods after the seam are the outlook's (each reader keeps them among its periods).
TEST_F(FireAdvice, TheCellRestsOnTheRecordedDays) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    // From 09:00 on 7 May the forecast: 8 May's symptoms are the outlook's, 6 May's are due.
    // From 09:00 on 6 May: the latest recorded day is the 5th, with 4 May's infection.
    expectCellsBeforeTheSeam(
        "FIREMOD", sites(), "FireB",
        {{"07 May 2005 09:00", Level::High,
          "Blossom infection R04 by rain after a warm spell and shoot infection r02 by rain on 6 May, class "
          "4 "
          "(maximum 24+ \xB0"
          "C, mean 22+ \xB0"
          "C, rain 3+ mm); symptoms of shoot infection 1 due 6 May: look for them."},
         {"06 May 2005 09:00", Level::Low,
          "Blossom infection ?03 on a dry warm day after a warm spell on 4 May, class 1 (maximum 21+ \xB0"
          "C, mean 22+ \xB0"
          "C)."}});
}

TEST_F(NectriaAdvice, TheCellRestsOnTheRecordedHours) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    // The seam at the first period's landing leaves none recorded; a day later two are.
    expectCellsBeforeTheSeam(
        "NECTMOD", sites(), "NectA",
        {{"10 Oct 2005 08:00", Level::None, "No nectria infection period in the last 14 days."},
         {"11 Oct 2005 12:00", Level::Moderate,
          "2 nectria infection periods in the last 14 days, one still open; the worst, 10 Oct 08:00: rot "
          "5.84 %, "
          "canker 0.28 / 3.89 / 0.00 % at 10 / 50 / 90 % leaf fall, fresh leaf scars 7.11 %."}});
}

TEST_F(MildewAdvice, TheCellRestsOnTheRecordedDays) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    // A day that reaches past the seam is forecast: from noon on 7 May the latest recorded day is the 6th.
    expectCellsBeforeTheSeam(
        "MILDMOD", sites(), "MildewA",
        {{"08 May 2011 00:00", Level::Moderate,
          "Mildew forecast for 7 May: Cox 1.75, Gala 0.60, Discovery 0.20; infection index steady."},
         {"07 May 2011 12:00", Level::Moderate,
          "Mildew forecast for 6 May: Cox 1.96, Gala 0.80, Discovery 0.23; infection index rising."}});
}

TEST_F(PsyllidAdvice, TheCellRestsOnTheRecordedDays) {
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_EQ(run(), tilma::host::kBatchRunOutputs) << errors_;
    expectCellsBeforeTheSeam(
        "PSYLLID", sites(), field_,
        {{"02 Mar 2013 00:00", Level::Moderate,
          "Next: the broad-spectrum spray window, 3 Mar to 12 Mar; overwintered adults active."}});
}
