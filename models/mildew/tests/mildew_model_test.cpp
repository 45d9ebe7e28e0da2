// The mildew model's day arithmetic on hand-made weather. Expected values are worked out by hand from
// the model's formulas (the comments show the working) or are the published figures of the model.
#include "mildew_model.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tilma::mildew;

namespace {

// A day whose 24 entries all have the same temperature and humidity.
DayWeather steady(double temperature, double humidity, double v = 0, double rainHours = 0) {
    DayWeather weather;
    weather.temperature.fill(temperature);
    weather.humidity.fill(humidity);
    weather.vapourPressureDeficit = v;
    weather.rainHours = rainHours;
    return weather;
}

} // namespace

TEST(MildewEntry, PublishedFiguresOfInfectionAndLatentRate) {
    EXPECT_NEAR(entryLogit(20, 90), 1.721, 0.0005);
    struct Case {
        double temperature, humidity, dayIndex;
    } infection[] = {{20, 90, 0.8483}, {10, 90, 0.4089}};
    for (const Case& c : infection)
        EXPECT_NEAR(24 * entryInfection(c.temperature, c.humidity), c.dayIndex, 0.00005) << c.temperature;
    struct Rate {
        double temperature, rate;
    } rates[] = {{20, 0.00845}, {25, 0.004897}, {30, 0.000684}};
    for (const Rate& r : rates)
        EXPECT_NEAR(entryLatentRate(r.temperature), r.rate, r.rate * 0.001) << r.temperature;
}

TEST(MildewEntry, TakesPartFromThreeAndAHalfUpToButNotIncludingThirtyTwoAndAHalf) {
    struct Case {
        double temperature;
        bool takesPart;
    } cases[] = {{3.5, true}, {3.49, false}, {32.49, true}, {32.5, false}, {0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(takesPart(c.temperature), c.takesPart) << c.temperature;
        MildewModel model;
        model.day(100, steady(c.temperature, 90));
        const DayRecord record = model.records().get(100);
        EXPECT_EQ(record.infection > 0, c.takesPart) << c.temperature;
        EXPECT_EQ(record.latentRate > 0, c.takesPart) << c.temperature;
    }
}

TEST(MildewDay, TwentyDegreesAllDayGiveThePublishedIndexAndLatentRate) {
    MildewModel model;
    model.day(100, steady(20, 90));
    const DayRecord record = model.records().get(100);
    EXPECT_NEAR(record.infection, 0.8483, 0.00005);
    EXPECT_NEAR(record.latentRate, 0.2028, 0.00005);
    EXPECT_EQ(record.sporeStart, 0);
    EXPECT_EQ(record.sporeDays, 0);
}

TEST(MildewDay, LatentSumPassesOneOnTheFifthDayAtTwentyDegrees) {
    // S grows by 0.2028 a day: 1.014 after the fifth day, which sporulates the window's first day
    // (0.2028 taken back leaves 0.811) and moves the window to the second day.
    MildewModel model;
    for (int q = 120; q < 125; ++q)
        model.day(q, steady(20, 90));
    for (int q = 120; q < 124; ++q)
        EXPECT_EQ(model.records().get(q).sporeStart, 0) << q;
    const DayRecord fifth = model.records().get(124);
    EXPECT_EQ(fifth.sporeStart, 120);
    EXPECT_EQ(fifth.sporeDays, 1);
    EXPECT_EQ(model.latentStart(), 121);
    EXPECT_NEAR(model.latentSum(), 4 * 0.2028, 0.0002);
    // The sixth day passes 1 again and sporulates the next day of the window.
    model.day(125, steady(20, 90));
    EXPECT_EQ(model.records().get(125).sporeStart, 121);
    EXPECT_EQ(model.records().get(125).sporeDays, 1);
}

TEST(MildewDay, LogitsWeighTheDayBeforeAndTheRainOfTheTwoDaysBefore) {
    MildewModel model;
    // Day 1: A = 0.1278 x 2 - 3.808 + 0.3 x 20 = 2.4476; B = 0.3993 x 2 - 1.147 = -0.3484.
    // The second half of the day is colder: the mean temperature T1 takes the first 12 entries only.
    DayWeather first = steady(20, 90, 2, 4);
    for (int k = 12; k < 24; ++k)
        first.temperature[static_cast<std::size_t>(k)] = 5;
    model.day(100, first);
    // Day 2: A = 0.1278 x 3 - 3.808 + 0.15 x (10 + 20) = 1.0754;
    //        B = 0.1997 x (3 + 2) - 1.147 - 0.2719 x sqrt(4) = -0.6923.
    model.day(101, steady(10, 90, 3, 5));
    // Day 3: A = 0.1278 x 1 - 3.808 + 0.15 x (15 + 10) = 0.0698;
    //        B = 0.1997 x (1 + 3) - 1.147 - 0.2719 x sqrt(5 + 4) = -1.1639.
    model.day(102, steady(15, 90, 1, 0));
    // Day 5 follows a day without weather: the one-day forms again, and day 4 is a record of zeros.
    model.day(104, steady(20, 90, 2, 0));
    struct Expected {
        int day;
        double a, b;
    } expected[] = {{100, 2.4476, -0.3484},
                    {101, 1.0754, -0.6923},
                    {102, 0.0698, -1.1639},
                    {103, 0, 0},
                    {104, 2.4476, -0.3484}};
    ASSERT_EQ(model.records().firstDay(), 100);
    ASSERT_EQ(model.records().lastDay(), 104);
    for (const Expected& e : expected) {
        const DayRecord record = model.records().get(e.day);
        EXPECT_NEAR(record.bloomLogit, e.a, 1e-9) << e.day;
        EXPECT_NEAR(record.nonBloomLogit, e.b, 1e-9) << e.day;
    }
    const DayRecord gap = model.records().get(103);
    EXPECT_EQ(gap.infection, 0);
    EXPECT_EQ(gap.latentRate, 0);
}

TEST(MildewDay, ADayAfterTheGapDayUsesTheRainOfTheDaysBeforeTheGap) {
    // Only computed days move the rain memory: after 100, 101, (gap 102), 103, day 104 weighs the rain
    // of 103 and of 101.
    MildewModel model;
    model.day(100, steady(20, 90, 1, 1));
    model.day(101, steady(20, 90, 1, 9));
    model.day(103, steady(20, 90, 1, 7));
    model.day(104, steady(20, 90, 1, 0));
    // B = 0.1997 x (1 + 1) - 1.147 - 0.2719 x sqrt(7 + 9) = -1.8352
    EXPECT_NEAR(model.records().get(104).nonBloomLogit, -1.8352, 1e-9);
}

TEST(MildewDay, EarlierOrRepeatedDaysAreIgnored) {
    MildewModel model;
    model.day(100, steady(20, 90));
    model.day(100, steady(10, 90));
    model.day(99, steady(10, 90));
    EXPECT_EQ(model.records().count(), 1);
    EXPECT_NEAR(model.records().get(100).infection, 0.8483, 0.00005);
}

TEST(MildewChance, OverflowGivesTheWholeChance) {
    EXPECT_DOUBLE_EQ(chance(0), 0.5);
    EXPECT_DOUBLE_EQ(chancePercent(0), 50);
    EXPECT_DOUBLE_EQ(chance(1000), 1);
    EXPECT_DOUBLE_EQ(chancePercent(1000), 100);
    EXPECT_DOUBLE_EQ(chance(-1000), 0);
    EXPECT_FALSE(std::isnan(entryInfection(32, 1e6)));
}
