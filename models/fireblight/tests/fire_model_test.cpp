// The fireblight model's daily step on hand-made days. A model without a day before starts its
// degree-day sum at the first day's maximum less 18, which lets one step set up the sum a case needs.
#include "fire_model.h"

#include "tilma/advice/report_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tilma::fireblight;

namespace {

DayWeather day(double rainfall, double mean, double maximum, SevereWeather flags = {}) {
    return {rainfall, mean, mean - 5, maximum, flags};
}
const DayWeather kCoolDry = day(0, 10, 12);

std::string label(const DayRecord& record, int which) {
    return std::string(record.label(which));
}

} // namespace

TEST(FireClass, RainAndWarmthOfTodayOrYesterday) {
    struct Case {
        double rainfall, mean, previousMean;
        int expected;
    } cases[] = {
        // Read as at least 18 on either day: 20 mm at a mean of 18 is class 6, not 5.
        {20, 18, 0, 6},  {19.99, 18, 0, 5}, {20, 15, 0, 5},   {20, 13, 0, 4}, {20, 12.9, 0, 0},
        {20, 12, 18, 6}, // yesterday's warmth counts as well
        {10, 18, 0, 5},  {9.999, 18, 0, 4}, {3, 13, 0, 2},    {3, 12, 14, 2}, {2.999, 18, 0, 1},
        {0.2, 15, 0, 1}, {0.19, 15, 0, 9},  {0, 14.9, 25, 0}, // below the bands only today's mean counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(infectionClass(c.rainfall, c.mean, c.previousMean), c.expected)
            << c.rainfall << " mm, mean " << c.mean << ", yesterday " << c.previousMean;
}

TEST(FireSymbols, BandsAndTheirEdges) {
    struct Case {
        std::span<const SymbolBand> table;
        double value;
        char expected;
    } cases[] = {
        {kDegreeDaySymbols, 16.99, ' '}, {kDegreeDaySymbols, 17, 'm'}, {kDegreeDaySymbols, 50.9, 'H'},
        {kDegreeDaySymbols, 67.9, 'X'},  {kDegreeDaySymbols, 68, 'U'}, {kMaximumSymbols, -9999, ' '},
        {kMaximumSymbols, 18, '.'},      {kMaximumSymbols, 23.9, 'm'}, {kMaximumSymbols, 26, 'H'},
        {kMaximumSymbols, 29.9, 'X'},    {kMaximumSymbols, 30, 'U'},   {kMeanSymbols, 12.9, ' '},
        {kMeanSymbols, 13, '.'},         {kMeanSymbols, 17, 'm'},      {kMeanSymbols, 19, 'H'},
        {kMeanSymbols, 20, 'X'},         {kMeanSymbols, 22, 'U'},      {kRainSymbols, 0.09, ' '},
        {kRainSymbols, 0.1, '.'},        {kRainSymbols, 0.999, 'm'},   {kRainSymbols, 2.999, 'H'},
        {kRainSymbols, 19.99, 'X'},      {kRainSymbols, 19.999, 'U'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(symbolOf(c.value, c.table), c.expected) << c.value;
}

// The report's key says in words what each sign of the summary table means: the same signs and the
// same band edges as the model's own tables (a band edge of 0.999 mm is said as 1 mm).
TEST(FireSymbols, TheReportKeySaysEveryBandOfTheModel) {
    const tilma::advice::OutputCodes* key = tilma::advice::codesOf("FIREMOD", "Summary Table");
    ASSERT_NE(key, nullptr);
    const std::span<const SymbolBand> tables[] = {kDegreeDaySymbols, kMaximumSymbols, kMeanSymbols,
                                                  kRainSymbols};
    ASSERT_GE(key->groups.size(), std::size(tables));
    for (std::size_t t = 0; t < std::size(tables); ++t) {
        const tilma::advice::CodeGroup& group = key->groups[t];
        const std::span<const SymbolBand> bands = tables[t];
        ASSERT_TRUE(group.levels) << group.place;
        ASSERT_EQ(group.codes.size(), bands.size() + 1) << group.place;
        for (std::size_t i = 0; i <= bands.size(); ++i) {
            const char symbol = i < bands.size() ? bands[i].symbol : kTopSymbol;
            const std::string_view meaning = group.codes[i].meaning;
            EXPECT_EQ(group.codes[i].code, std::string(1, symbol)) << group.place << " " << i;
            // The lowest band is "below" its upper edge; each band above starts at the edge below it.
            const double edge = i == 0 ? bands[0].below : bands[i - 1].below;
            const std::string_view number = i == 0 ? meaning.substr(meaning.find(' ') + 1) : meaning;
            EXPECT_NEAR(std::stod(std::string(number)), edge, 0.0011) << group.place << " " << meaning;
        }
    }
}

TEST(FireDegreeDays, WarmDaysAddAndCoolDaysEndTheSpell) {
    FireModel model;
    struct Step {
        double maximum;
        double degreeDays;
        int coolDays;
    } steps[] = {
        {25, 7, 0},               // the first day: maximum less 18
        {30, 19, 0},              // maximum + yesterday's sum - 18
        {15, 19, 2},              // below 16 after a warm spell counts twice; the sum holds
        {15, 0, 0},               // the second such day reaches 4: the spell ends and the count starts again
        {15, 0, 0},               // no spell, nothing to count
        {20, 2, 0},   {17, 2, 1}, // between 16 and 18 counts once
        {22, 6, 1},               // a warm day does not clear the count
        {16.5, 6, 2}, {17, 0, 0},
    };
    int d = 100;
    for (const Step& s : steps) {
        const DayRecord& record = model.step(++d, day(0, 10, s.maximum));
        EXPECT_DOUBLE_EQ(model.degreeDays(), s.degreeDays) << "maximum " << s.maximum << " on day " << d;
        EXPECT_EQ(model.coolDays(), s.coolDays) << "day " << d;
        EXPECT_EQ(record.first(kDegreeDaySymbol), symbolOf(s.degreeDays, kDegreeDaySymbols));
    }
}

TEST(FireBlossom, TheFirstLabelThatAppliesOpensARecord) {
    struct Case {
        const char* what;
        DayWeather weather; // the first day: its sum is the maximum less 18
        const char* blossom;
        const char* shoot;
    } cases[] = {
        {"light rain, sum 34", day(0.5, 16, 52), "B01", "   "},
        {"light rain, sum 17", day(0.5, 16, 35), "b01", "   "},
        {"light rain, sum 16", day(0.5, 16, 34), "   ", "   "},
        {"rain class 3, sum 17", day(5, 16, 35), "R01", "   "},
        {"rain class 3, sum 2", day(5, 16, 20), "r01", "   "},
        {"rain class 4 opens shoots", day(5, 18, 20), "r01", "r01"},
        {"hot spell without rain class", day(0.5, 14, 52), "B01", "   "},
        {"dry warm day, sum 17", day(0, 16, 35), "?01", "   "},
        {"dry warm day, sum 16.9", day(0, 16, 34.9), "   ", "   "},
        {"dry warm hot spell", day(0, 20, 52), "B01", "   "},
        {"class 2 with hail opens shoots", day(5, 13, 20, {true}), "r01", "*01"},
    };
    for (const Case& c : cases) {
        FireModel model;
        const DayRecord& record = model.step(1, c.weather);
        EXPECT_EQ(label(record, kBlossomInfection), c.blossom) << c.what;
        EXPECT_EQ(label(record, kShootInfection), c.shoot) << c.what;
        EXPECT_EQ(model.blossomCount(), c.blossom[0] == ' ' ? 0 : 1) << c.what;
    }
}

TEST(FireBlossom, ADryWarmDayIsClassNineAndOpensOnlyFromSeventeenDegreeDays) {
    FireModel model;
    const DayRecord first = model.step(1, day(0, 20, 30)); // sum 12
    EXPECT_EQ(label(first, kClassDigit), "   ");           // 9 is no rain class: no digit
    EXPECT_EQ(label(first, kBlossomInfection), "   ");
    const DayRecord second = model.step(2, day(0.1, 20, 23)); // sum 17
    EXPECT_EQ(label(second, kBlossomInfection), "?01");
    EXPECT_EQ(model.blossom(1).infectionClass, 9);
}

TEST(FireShoots, RecordNumbersHaveTwoDigitsAndNeverOverrunTheirLabel) {
    FireModel model;
    std::vector<std::string> labels;
    for (int d = 1; d <= 100; ++d)
        labels.push_back(label(model.step(d, day(12, 16, 17)), kShootInfection)); // class 4 every day
    EXPECT_EQ(labels[2], "r03");
    EXPECT_EQ(labels[9], "r10");
    // A season of more than 99 infections shows the number whole, and the next label stays its own.
    const DayRecord hundredth = model.day(100);
    EXPECT_EQ(label(hundredth, kShootInfection), "r100");
    EXPECT_EQ(label(hundredth, kBlossomSymptom), "D84");
    EXPECT_EQ(label(model.day(1), kClassDigit), "4");
}

TEST(FireSymptoms, PearsAfterSeventeenAndApplesAfterFortySevenDegreeDays) {
    struct Case {
        const char* variety;
        int symptomDay; // the day whose blossom symptom label is D01
    } cases[] = {{"Pears", 4}, {"Apples", 8}, {"", 4}};
    for (const Case& c : cases) {
        FireModel model(symptomThreshold(c.variety));
        model.step(1, day(15, 16, 17)); // class 4: a blossom and a shoot record, 0 degree-days on the day
        int shown = 0;
        for (int d = 2; d <= 8 && shown == 0; ++d) {
            model.step(d, day(0, d == 2 ? 12.9 : 21.5, 20)); // a cool mean adds nothing; 21.5 adds 8.5
            if (label(model.day(d), kBlossomSymptom) == "D01") {
                shown = d;
                EXPECT_EQ(label(model.day(d), kShootSymptom), "D01") << c.variety;
            }
        }
        EXPECT_EQ(shown, c.symptomDay) << c.variety;
        EXPECT_EQ(model.blossom(1).symptomDay, shown) << c.variety;
    }
    EXPECT_EQ(symptomThreshold("Apples"), 47);
    EXPECT_EQ(symptomThreshold("Pears"), 17);
}

TEST(FireSymptoms, OnlyRecordsWithoutSymptomsAdvanceAndClosingDatesTheRest) {
    FireModel model(kPearsSymptoms);
    model.step(1, day(15, 16, 17)); // blossom 1
    model.step(2, day(15, 16, 17)); // blossom 2; blossom 1 at 3
    model.step(3, day(0, 27, 17));  // 14 more: blossom 1 at 17 (symptoms), 2 at 14
    EXPECT_EQ(label(model.day(3), kBlossomSymptom), "D01");
    model.step(4, day(0, 14, 17)); // blossom 2 at 15; blossom 1 stays
    model.step(5, day(0, 15, 17)); // blossom 2 at 17
    EXPECT_EQ(label(model.day(5), kBlossomSymptom), "D02");
    model.step(6, day(15, 16, 17)); // blossom 3, never reaching symptoms
    model.close();
    EXPECT_DOUBLE_EQ(model.blossom(1).degreeDays, 17);
    EXPECT_DOUBLE_EQ(model.blossom(2).degreeDays, 17);
    EXPECT_EQ(model.blossom(1).symptomDay, 3);
    EXPECT_EQ(model.blossom(2).symptomDay, 5);
    EXPECT_EQ(model.blossom(3).symptomDay, 7); // the day after the last
    EXPECT_EQ(FireModel::debugLine(model.day(6)), "6           m   X   4 r03 r03        ");
    EXPECT_EQ(model.debugRecordLines(),
              (std::vector<std::string>{
                  "Blossom infection:        1  4     17.00", "Blossom infection:        2  4     17.00",
                  "Blossom infection:        3  4      0.00", "Shoot infection:         1  4     17.00",
                  "Shoot infection:         2  4     17.00", "Shoot infection:         3  4      0.00"}));
}

TEST(FireDay, ADayWithoutReadingsStillSteps) {
    FireModel model;
    model.step(1, day(12, 16, 25));
    const DayRecord& empty = model.step(2, {0, 0, 9999, -9999, {}});
    EXPECT_EQ(model.coolDays(), 2); // a missing maximum counts as a cold day
    EXPECT_EQ(label(empty, kMaximumSymbol), " ");
    EXPECT_EQ(label(empty, kClassDigit), "   ");
    EXPECT_EQ(model.dayCount(), 2);
}
