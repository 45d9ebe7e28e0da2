// The mildew model's view of the one-minute weather: window statistics, the entries of a model day
// and the daily graph lines, on readings made by hand. Day 100 is 10 April 2005 on the model axis.
#include "mildew_season.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tilma::mildew;
using tilma::orchard::Reading;
using tilma::orchard::WeatherBuffer;

namespace {

double at(int day, int hour, int minute = 0) {
    return day + (hour * 60 + minute) / 1440.0;
}

// Readings every 12 minutes over whole days, from a function of the day and minute of the day.
template <typename Weather> void feed(WeatherBuffer& buffer, int firstDay, int lastDay, Weather weather) {
    for (int day = firstDay; day <= lastDay; ++day)
        for (int minute = 0; minute < 1440; minute += 12) {
            Reading reading = weather(minute);
            reading.time = at(day, 0, minute);
            buffer.store(reading);
        }
}

} // namespace

TEST(MildewWindow, MeansTakeReadingMinutesWhileRainAndWetnessCountEveryMinute) {
    WeatherBuffer buffer([](const WeatherBuffer&, int) {});
    // 08:48 dry, 09:00 wet at 10 deg C, 09:12 wet and 1.1 mm at 22 deg C: the eleven minutes before
    // 09:12 get 0.1 mm each, and those before 09:00 a wetness rising from 0 to 1 in twelfths.
    buffer.store({at(100, 8, 48), 10, 80, 0, 0});
    buffer.store({at(100, 9), 10, 80, 0, 1});
    buffer.store({at(100, 9, 12), 22, 90, 1.1, 1});

    // A window samples whole minutes from its start: 0.00069445 day is a shade over a minute, so a
    // window of k minutes takes its first k minutes.
    struct Case {
        const char* name;
        double from, to;
        bool found;
        double temperature, humidity;
        int rain, wet;
    } cases[] = {
        // 09:00 to 09:06: one reading minute; six interpolated minutes of rain, seven wet.
        {"with the reading", at(100, 9), at(100, 9, 7), true, 10, 80, 6, 7},
        // 09:01 to 09:06: no reading, so no means, but the minutes still count.
        {"between readings", at(100, 9, 1), at(100, 9, 7), false, 0, 0, 6, 6},
        // 08:49 to 08:58: wetness 1/12 to 10/12; from 6/12 = 0.5 on it counts as wet.
        {"drying leaves", at(100, 8, 49), at(100, 8, 59), false, 0, 0, 0, 5},
        // 09:00 to 09:12: both readings.
        {"both readings", at(100, 9), at(100, 9, 13), true, 16, 85, 12, 13},
    };
    for (const Case& c : cases) {
        const WindowStatistics stats = windowStatistics(buffer, c.from, c.to);
        EXPECT_EQ(stats.found, c.found) << c.name;
        EXPECT_DOUBLE_EQ(stats.temperature, c.temperature) << c.name;
        EXPECT_DOUBLE_EQ(stats.humidity, c.humidity) << c.name;
        EXPECT_EQ(stats.rainMinutes, c.rain) << c.name;
        EXPECT_EQ(stats.wetMinutes, c.wet) << c.name;
    }
}

TEST(MildewWindow, EntriesGrowBySixtySevenMinutesFromNineAndFromTwentyOne) {
    // 10 deg C until 11:48, 30 deg C from 12:00; 60 % by day, 95 % from 21:00 to 08:48; an hour of
    // rain ending at 11:00 and wet leaves while the humidity is high.
    std::vector<DayWeather> days;
    WeatherBuffer buffer([&days](const WeatherBuffer& b, int day) {
        if (!b.previousDay().empty())
            days.push_back(dayWeather(b, day));
    });
    feed(buffer, 99, 101, [](int minute) {
        const bool night = minute >= 21 * 60 || minute < 9 * 60;
        const double rain = minute > 10 * 60 && minute <= 11 * 60 ? 0.6 : 0;
        return Reading{0, minute < 12 * 60 ? 10.0 : 30.0, night ? 95.0 : 60.0, rain, night ? 1.0 : 0.0};
    });
    ASSERT_EQ(days.size(), 1u); // model day 99, handed over when day 100 completed

    const DayWeather& day = days[0];
    // Entry k covers 09:00 to 09:00 + k x 67.19 minutes: entry 1 ends at 10:07 (six readings at
    // 10 deg C), entry 3 at 12:21 (15 readings at 10 and two at 30: 12.35), entry 12 at 22:26 (15 at
    // 10, 53 at 30: 25.59).
    EXPECT_DOUBLE_EQ(day.temperature[0], 10);
    EXPECT_NEAR(day.temperature[2], 210.0 / 17, 1e-12);
    EXPECT_NEAR(day.temperature[11], 1740.0 / 68, 1e-12);
    EXPECT_DOUBLE_EQ(day.humidity[0], 60);
    // From 21:00 everything is at 30 deg C until midnight and at 10 deg C after it: entry 13 ends at
    // 22:07, entry 24 at 10:26 of the next day (15 readings at 30, 53 at 10).
    EXPECT_DOUBLE_EQ(day.temperature[12], 30);
    EXPECT_NEAR(day.temperature[23], 980.0 / 68, 1e-12);
    EXPECT_DOUBLE_EQ(day.humidity[12], 95);
    // The deficit of 09:00 to 21:00: 15 readings at 10 and 45 at 30 deg C, all at 60 %.
    EXPECT_NEAR(day.vapourPressureDeficit, 0.04669724 * std::exp(0.06241 * 25.0) * 40, 1e-12);
    EXPECT_DOUBLE_EQ(day.rainHours, 1);
    // Wet leaves from 21:00 to 08:48, and the interpolated minutes with a wetness of 0.5 or more:
    // 20:54 to 20:59 as the leaves get wet, 08:49 to 08:54 as they dry.
    EXPECT_DOUBLE_EQ(day.wetHours, (6 + 180 + 529 + 6) / 60.0);
}

TEST(MildewGraphs, InfectionRunsOneLineBehindAndDaysWithoutWeatherKeepTheirPlace) {
    DailyGraphs graphs(100);
    DayRecord record;
    record.infection = 0.25;
    record.nonBloomLogit = 0; // a chance of 50 %
    DayWeather weather;
    weather.temperature.fill(12);
    weather.temperature[5] = 21.5;
    weather.temperature[20] = 0; // a window without readings
    weather.wetHours = 2.5;

    std::vector<GraphLines> lines = graphs.day(100, record, weather);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].infection, "-99,-99");
    EXPECT_EQ(lines[0].temperature, " 2.15000000000000e+0001, 0.00000000000000e+0000");
    EXPECT_EQ(lines[0].wetness, " 2.50000000000000e+0000");

    record.infection = 0.5;
    lines = graphs.day(101, record, weather);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].infection, "   25.00,   50.00");

    // Day 102 had no weather: it gets missing values, and day 103's infection line says so.
    lines = graphs.day(103, record, weather);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].infection, "   50.00,   50.00");
    EXPECT_EQ(lines[0].temperature, "-99,-99");
    EXPECT_EQ(lines[0].wetness, "-99");
    EXPECT_EQ(lines[1].infection, "-99,-99");
    EXPECT_EQ(lines[1].wetness, " 2.50000000000000e+0000");
}
