// The summary table from hand-made infection records of 2005 (day 100 is 10 April).
#include "summary.h"

#include "MODSVC32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tilma::scab;
using tilma::orchard::Susceptibility;

namespace {

constexpr double kJanuaryFirst2005 = 731947; // phenology day count of 1 January 2005

void put(InfectionRecords& records, int type, int number, InfectionSlot slot) {
    records.set(type, number, slot);
    records.setCount(type, std::max(records.count(type), number));
}

} // namespace

TEST(ScabSummary, FactorTableWithImmuneAndUnknownVarieties) {
    struct Case {
        Susceptibility susceptibility;
        int dose;
        double factor;
    } cases[] = {
        {Susceptibility::Low, 1, 1},    {Susceptibility::Low, 3, 5},   {Susceptibility::Moderate, 2, 15},
        {Susceptibility::High, 1, 10},  {Susceptibility::High, 3, 80}, {Susceptibility::Unknown, 2, 40},
        {Susceptibility::Immune, 3, 0}, {Susceptibility::High, 9, 80}, {Susceptibility::Low, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leafFactor(c.susceptibility, c.dose), c.factor)
            << static_cast<int>(c.susceptibility) << "/" << c.dose;

    EXPECT_EQ(conidialDoseClass("1.High"), 3);
    EXPECT_EQ(conidialDoseClass("2.Moderate"), 2);
    EXPECT_EQ(conidialDoseClass("3.Low"), 1);
    EXPECT_EQ(conidialDoseClass(""), 3);
    EXPECT_EQ(conidialDoseClass("7"), 3);
    EXPECT_EQ(ascosporeDoseClass("1.High"), 3);
    EXPECT_EQ(ascosporeDoseClass("2.Low"), 1);
}

TEST(ScabSummary, MergesRowsWithinSevenHoursSortsAndAccumulates) {
    std::vector<ForecastRow> rows = {
        {12.0, 12.5, 10, 0},
        {10.0, 10.5, 20, 0},
        {10.2, 11.0, 50, 0}, // lands within 7 hours of the row before
        {13.0, 12.6, 5, 0},  // lands a day later but is infected within 7 hours of the first row
    };
    mergeSortAccumulate(rows);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0].deleted());
    EXPECT_TRUE(rows[1].deleted());
    EXPECT_DOUBLE_EQ(rows[2].landing, 10.2);
    EXPECT_DOUBLE_EQ(rows[2].infection, 11.0);
    EXPECT_DOUBLE_EQ(rows[2].forecast, 60); // 20 + 50 - 20 x 50 / 100
    EXPECT_DOUBLE_EQ(rows[2].accumulated, 60);
    EXPECT_DOUBLE_EQ(rows[3].landing, 13.0);
    EXPECT_DOUBLE_EQ(rows[3].infection, 12.6);
    EXPECT_DOUBLE_EQ(rows[3].forecast, 14.5); // 10 + 5 - 0.5
    EXPECT_DOUBLE_EQ(rows[3].accumulated, 60 + 14.5 - 60 * 14.5 / 100);
}

// Full bloom on day count January 1 + 85, which is day 86 of the model axis (1 January is day 1 there).
// Expected forecasts from the curve worked out separately: 100 e^c / (e^c + 1), c = ln(10 severity)
// (0.0066 b + 2.4544) - 16.405 - 1.2272 ln b.
TEST(ScabSummary, FruitRowsFromTheFullBloomDayOnly) {
    InfectionRecords records;
    put(records, kFruitScab, 1, {86.0 - 1 / 24.0, 86.2, 40}); // an hour before bloom: no fruit yet
    put(records, kFruitScab, 2, {86.0, 86.2, 40});            // lands on the full-bloom day: b = 0.1
    put(records, kFruitScab, 3, {88.0, 88.1, 2});             // b = 0.3
    put(records, kFruitScab, 4, {95.0, 95.3, -1});            // a period below 0 deg C
    put(records, kFruitScab, 5, {100.0, 100.25, 30});         // b = 1.5
    const std::vector<ForecastRow> rows = fruitRows(records, kJanuaryFirst2005, kJanuaryFirst2005 + 85);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].landing, 86.0);
    EXPECT_DOUBLE_EQ(rows[0].forecast, 75.58642506692597);
    EXPECT_DOUBLE_EQ(rows[1].forecast, 0.05160309072445907);
    EXPECT_DOUBLE_EQ(rows[1].accumulated, 75.59902322614776);
    EXPECT_DOUBLE_EQ(rows[2].forecast, 5.484926540881713);
    EXPECT_DOUBLE_EQ(rows[2].accumulated, 76.93739887745117);
    // Bloom after every landing: no row.
    EXPECT_TRUE(fruitRows(records, kJanuaryFirst2005, kJanuaryFirst2005 + 120).empty());
}

TEST(ScabSummary, TableOfThreeBlocks) {
    InfectionRecords records;
    put(records, kConidia, 1, {100 + 10 / 24.0, 100.9, 50});
    put(records, kConidia, 2, {101.5, 101.8, 0.005}); // too slight for a row
    put(records, kAscosporeLight, 1, {100.5, 100.95, 10});
    put(records, kAscosporeNight, 1, {103.0625, 103.5, 20});
    put(records, kFruitScab, 1, {100.0, 100.25, 30});

    SummaryInput input;
    input.fieldName = "North Block";
    input.ascosporeAnswer = "2.Low";
    input.startYear = 2005;
    input.now = 102.5;
    input.blocks = {
        {"Cox", "High", "2.Moderate", kJanuaryFirst2005 + 85},
        {"Mystery", std::nullopt, "", std::nullopt},
        {"Rock", "Immune", "1.High", kJanuaryFirst2005 + 120},
    };
    const SummaryTable table = buildSummary(input, records, SporeSelection::fromAnswer("Both"));
    const std::vector<std::string> expected = {
        "Forecast of Leaf Scab: North Block - Low Scab Ascospore,1024,,0,,0,,0",
        ",0,,0,,0,,0",
        "Cox - High Susceptibility - 2.Moderate Scab Conidia,1037,,12,,12,,14",
        "Time When,135,Time Elapsed Since,134,Forecast % of,134,Accumulated,134",
        "Spores Landed,139,Earliest Infection,138,Scabbed Leaves,138,Scab Forecast,138",
        // Conidia (50 x 0.01 x 40 = 20) merged with day ascospores (10 x 0.01 x 10 = 1); the night
        // ascospores (20 x 0.01 x 10 x 0.2 = 0.4) are too few to be written.
        "10 Apr 2005 12:00,131,       1 Days 13 Hours,131,   20.80,131,   20.80,131,",
        ",4,,4,,4,,4",
        "Mystery -  Unknown Susceptibility - Error Scab Conidia,1037,,12,,12,,14",
        "Time When,135,Time Elapsed Since,134,Forecast % of,134,Accumulated,134",
        "Spores Landed,139,Earliest Infection,138,Scabbed Leaves,138,Scab Forecast,138",
        "10 Apr 2005 12:00,131,       1 Days 13 Hours,131,   40.60,131,   40.60,131,",
        ",4,,4,,4,,4",
        "Rock - Immune Susceptibility - 1.High Scab Conidia,1037,,12,,12,,14",
        "Time When,135,Time Elapsed Since,134,Forecast % of,134,Accumulated,134",
        "Spores Landed,139,Earliest Infection,138,Scabbed Leaves,138,Scab Forecast,138",
        ",4,,4,,4,,4",
        "Forecast of Fruit Scab: North Block - Low Scab Ascospore,1024,,0,,0,,0",
        ",0,,0,,0,,0",
        "Cox (Full Bloom 27 Mar 2005),1037,,12,,12,,14",
        "Time When,135,Time Elapsed Since,135,Forecast % of,135,Accumulated,135",
        "Spores Landed,139,Earliest Infection,139,Scabbed Fruits,139,Scab Forecast,139",
        "10 Apr 2005 00:00,131,       2 Days  6 Hours,131,    5.48,131,    5.48,131,",
        ",4,,4,,4,,4",
        "Mystery (Full Bloom Date Not Available),1037,,12,,12,,14",
    };
    EXPECT_EQ(table.lines, expected);
    EXPECT_EQ(table.rowCount, 24);
}

// The elapsed times count to today at noon during a season, and to noon of the day after its finish
// date once it is over (day 182 of 2013 is 1 July).
TEST(ScabSummary, ElapsedTimesOfAPastSeasonCountToItsEnd) {
    const auto axis = tilma::orchard::ModelAxis::forYear(2013);
    const auto minutes = [](const char* date) {
        return TRH_DateToMinutes(date);
    };
    const struct {
        const char* today;
        const char* seasonEnd; // the finish date + 1 day
        double now;
    } cases[] = {
        {"2026/03/01 08:00:00", "2013/07/01 00:00:00", 182.5}, // a past season: its end
        {"2013/07/05 09:00:00", "2013/07/01 23:00:00", 182.5}, // a finish with a time of day
        {"2013/05/10 16:30:00", "2013/07/01 00:00:00", 130.5}, // during the season: today
        {"2013/07/01 06:00:00", "2013/07/01 00:00:00", 182.5}, // the day after the finish date
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(elapsedTimeNow(axis, minutes(c.today), minutes(c.seasonEnd)), c.now) << c.today;
}
