// The scab model's steps on hand-made weather. Day 100 of 2005 is 10 April; at latitude 52 its
// release window opens at 07:21 (sunrise plus two hours) and closes at 18:39.
#include "scab_model.h"
#include "scab_season.h"
#include "tilma/orchard/weather_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tilma::scab;

namespace {

constexpr int kYear = 2005;
constexpr double kStep = 3 * tilma::orchard::kMinuteStep;

double at(int day, int hour, int minute = 0) {
    return day + (hour * 60 + minute) / 1440.0;
}

StepWeather weather(double temperature, double humidity, double rainfall, double leafWetness) {
    return {temperature, humidity, rainfall,
            leafWetness, 0,        tilma::orchard::vapourPressureDeficit(temperature, humidity)};
}
const StepWeather kDry = weather(15, 50, 0, 0);
const StepWeather kWet = weather(15, 95, 0, 1);
StepWeather rain(double mm) {
    return weather(15, 95, mm, 1);
}

// Steps the model `count` times from t, three minutes apart; returns the time after the last step.
double run(ScabModel& model, double t, int count, const StepWeather& w) {
    for (int i = 0; i < count; ++i, t += kStep)
        model.step(t, w);
    return t;
}

} // namespace

TEST(ScabRelease, RainOfTwoTenthsReleasesAndLessDoesNot) {
    struct Case {
        double rainfall;
        int records;
    } cases[] = {{0.2, 1}, {0.19, 0}, {0.1, 0}};
    for (const Case& c : cases) {
        ScabModel model(kYear, SporeSelection::fromAnswer("Conidia"), std::nullopt);
        const double t = at(100, 10);
        model.step(t, rain(c.rainfall));
        EXPECT_EQ(model.records().count(kConidia), c.records) << c.rainfall;
        EXPECT_EQ(model.records().count(kFruitScab), c.records) << c.rainfall;
        EXPECT_EQ(model.spore(kConidia).running, c.records == 1) << c.rainfall;
        if (c.records == 1) {
            EXPECT_DOUBLE_EQ(model.records().get(kConidia, 1).landing, t);
            EXPECT_DOUBLE_EQ(model.spore(kConidia).nextRelease, roundToFourDecimals(t + 0.2917));
            EXPECT_DOUBLE_EQ(model.records().get(kFruitScab, 1).severity, 15 * 0.05);
        }
    }
}

TEST(ScabRelease, ConidiaWaitSevenHoursForTheirNextRelease) {
    ScabModel model(kYear, SporeSelection::fromAnswer("Conidia"), std::nullopt);
    const double t0 = at(100, 10);
    model.step(t0, rain(1));
    const double next = model.spore(kConidia).nextRelease;
    EXPECT_DOUBLE_EQ(next, 100.7084); // 10:00 is 100.41666..., plus 0.2917, to four decimals

    // Six dry hours end the period (nothing infected, so its record is dropped again).
    run(model, t0 + kStep, 120, kDry);
    ASSERT_FALSE(model.spore(kConidia).running);
    EXPECT_EQ(model.records().count(kConidia), 0);

    model.step(next - 0.0003, rain(1));
    EXPECT_EQ(model.records().count(kConidia), 0) << "less than seven hours after the last release";
    model.step(next, rain(1));
    EXPECT_EQ(model.records().count(kConidia), 1);
    EXPECT_DOUBLE_EQ(model.records().get(kConidia, 1).landing, next);
}

TEST(ScabRelease, AscosporesNeedAnHourOfDrySteps) {
    ScabModel model(kYear, SporeSelection::fromAnswer("Ascospore"), std::nullopt);
    double t = at(100, 8);
    model.step(t, rain(1));
    ASSERT_EQ(model.records().count(kAscosporeLight), 1);
    EXPECT_FALSE(model.dryWindow());

    // Eight hours in which the leaves never stay dry for an hour: 57 dry minutes, then a wet step.
    t += kStep;
    for (int hour = 0; hour < 8; ++hour) {
        t = run(model, t, 19, kDry);
        t = run(model, t, 1, kWet);
    }
    ASSERT_FALSE(model.spore(kAscosporeLight).running);
    ASSERT_GE(t, model.spore(kAscosporeLight).nextRelease);
    const int before = model.records().count(kAscosporeLight);

    t = run(model, t, 19, kDry);
    t = run(model, t, 1, rain(1));
    EXPECT_EQ(model.records().count(kAscosporeLight), before) << "57 dry minutes are not enough";
    t = run(model, t, 20, kDry);
    run(model, t, 1, rain(1));
    EXPECT_EQ(model.records().count(kAscosporeLight), before + 1) << "60 dry minutes are";
}

TEST(ScabRelease, NightReleaseLeavesTheAscosporeTimeAndTheMorningReleaseMovesIt) {
    ScabModel model(kYear, SporeSelection::fromAnswer("Both"), std::nullopt);
    model.step(at(100, 1), rain(1));
    EXPECT_EQ(model.records().count(kAscosporeNight), 1);
    EXPECT_EQ(model.records().count(kAscosporeLight), 0);
    EXPECT_DOUBLE_EQ(model.spore(kAscosporeLight).nextRelease, 0);
    EXPECT_TRUE(model.night());
    EXPECT_FALSE(model.dryWindow());

    // The first wet step of the morning window releases the day's ascospores without a new dry spell.
    const double morning = at(100, 9);
    model.step(morning, kWet);
    EXPECT_EQ(model.records().count(kAscosporeLight), 1);
    EXPECT_DOUBLE_EQ(model.records().get(kAscosporeLight, 1).landing, morning);
    EXPECT_DOUBLE_EQ(model.spore(kAscosporeLight).nextRelease, roundToFourDecimals(morning + 0.2917));
    EXPECT_FALSE(model.night());
}

TEST(ScabSun, WindowOfTheDayWithSummerTimeAndInLaterYears) {
    const ScabModel winter(kYear, {}, std::nullopt);
    SunTimes sun = winter.sunTimes(100.5);
    EXPECT_DOUBLE_EQ(sun.sunrise, 100.3066);
    EXPECT_DOUBLE_EQ(sun.sunset, 100.7767);

    const ScabModel summer(kYear, {}, SummerWindow{90, 300});
    sun = summer.sunTimes(100.5);
    EXPECT_DOUBLE_EQ(sun.sunrise, 100.3483);
    EXPECT_DOUBLE_EQ(sun.sunset, 100.8184);

    // 10 January of the next year: the same computation on that year's day 10.25, back on the axis.
    sun = winter.sunTimes(365 + 10.25);
    EXPECT_DOUBLE_EQ(sun.sunrise, 365 + 10.4196);
    EXPECT_DOUBLE_EQ(sun.sunset, 365 + 10.6637);
}

TEST(ScabGraphs, ConidiaOnlyWritesMinus99ForBothAscosporeColumns) {
    const SporeSelection conidia = SporeSelection::fromAnswer("Conidia");
    ScabModel model(kYear, conidia, std::nullopt);
    model.step(at(100, 10), kDry);
    HourlyGraphs graphs(conidia);
    const GraphLines lines = graphs.hour(model, weather(12.5, 80, 0, 1));
    EXPECT_EQ(lines.leafScab, "    0.00,  -99.00,  -99.00");
    EXPECT_EQ(lines.temperature, " 1.25000000000000e+0001");
    EXPECT_EQ(lines.wetness, "1");

    EXPECT_EQ(HourlyGraphs::missing().leafScab, "-99,-99,-99");
    EXPECT_EQ(HourlyGraphs::missing().temperature, "-99");
    EXPECT_EQ(
        HourlyGraphs(SporeSelection::fromAnswer("Ascospore")).hour(model, weather(-3, 80, 0, 0)).temperature,
        "-3.00000000000000e+0000");
}

TEST(ScabGraphs, FallenInfectionIsMinus98ForOneHourThenZero) {
    const SporeSelection conidia = SporeSelection::fromAnswer("Conidia");
    ScabModel model(kYear, conidia, std::nullopt);
    HourlyGraphs graphs(conidia);
    std::vector<std::string> hours;
    double t = at(100, 10);
    model.step(t, rain(1));
    // Twelve wet hours develop an infection, then the leaves dry until the period ends.
    for (int i = 1; i < 24 * 20; ++i) {
        t += kStep;
        model.step(t, i < 12 * 20 ? kWet : kDry);
        if (i % 20 == 0)
            hours.push_back(graphs.hour(model, kWet).leafScab.substr(0, 8));
    }
    const auto fallen = std::find(hours.begin(), hours.end(), "  -98.00");
    ASSERT_NE(fallen, hours.end());
    ASSERT_NE(fallen, hours.begin());
    EXPECT_GT(std::stod(*(fallen - 1)), 1.0) << "an infection had built up";
    ASSERT_NE(fallen + 1, hours.end());
    EXPECT_EQ(*(fallen + 1), "    0.00");
    EXPECT_EQ(std::count(hours.begin(), hours.end(), "  -98.00"), 1);
    ASSERT_EQ(model.records().count(kConidia), 1);
    EXPECT_GT(model.records().get(kConidia, 1).severity, 1.0);
    EXPECT_GT(model.records().get(kConidia, 1).infection, at(100, 10));
}

TEST(ScabSeason, AnHourWithoutDataAndTheHourAfterAFailedSampleWriteTheMissingLines) {
    const SporeSelection both = SporeSelection::fromAnswer("Both");
    ScabModel model(kYear, both, std::nullopt);
    std::vector<GraphLines> lines;
    ScabSeason season(model, both, 100, [&lines](const GraphLines& l) { lines.push_back(l); });
    // Readings every 12 minutes on day 100 from 00:00 to 02:00, none from 02:12 to 03:48 (an hour and
    // a half: left empty), then again from 04:00 to 05:00.
    for (int minute = 0; minute <= 300; minute += 12)
        if (minute <= 120 || minute >= 240)
            season.store({100 + minute / 1440.0, 10, 80, 0, 0});
    season.finish();
    // Hours 0, 1, 2 from data, 3 has no sample, 4 follows a failed sample, 5 is whole again.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].leafScab, "    0.00,    0.00,    0.00");
    EXPECT_EQ(lines[2].temperature, " 1.00000000000000e+0001");
    for (const std::size_t hour : {3u, 4u}) {
        EXPECT_EQ(lines[hour].leafScab, "-99,-99,-99") << hour;
        EXPECT_EQ(lines[hour].temperature, "-99") << hour;
        EXPECT_EQ(lines[hour].wetness, "-99") << hour;
    }
    EXPECT_EQ(lines[5].wetness, "0");
}
