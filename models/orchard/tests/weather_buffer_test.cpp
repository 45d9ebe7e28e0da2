#include "tilma/orchard/weather_buffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tilma::orchard;

namespace {

double at(int day, int hour, int minute, double seconds = 0) {
    return day + (hour * 60 + minute + seconds / 60) / 1440.0;
}

Reading reading(double time, double temperature, double rainfall = 0) {
    return {time, temperature, 80, rainfall, 0};
}

// A buffer whose day routine notes each day it is handed and can look into it while it runs.
struct Recorder {
    std::vector<int> days;
    std::function<void(const WeatherBuffer&, int)> during;
    WeatherBuffer buffer{[this](const WeatherBuffer& b, int day) {
        days.push_back(day);
        if (during)
            during(b, day);
    }};
};

} // namespace

TEST(DayMinute, RoundsWithEightTenthsAndWrapsMinute1440ToTheNextDay) {
    struct Case {
        double time;
        int day, minute;
    } cases[] = {
        {at(100, 0, 0), 100, 0},        {at(100, 0, 12), 100, 12},
        {100 + 719.3 / 1440, 100, 720}, // 0.3 of a minute rounds up
        {100 + 719.1 / 1440, 100, 719}, {at(100, 23, 59), 100, 1439},
        {at(100, 23, 59, 30), 101, 0},
    };
    for (const Case& c : cases) {
        const DayMinute dm = dayMinuteOf(c.time);
        EXPECT_EQ(dm.day, c.day) << c.time;
        EXPECT_EQ(dm.minute, c.minute) << c.time;
    }
}

TEST(WeatherBuffer, ReadingAt235930IsMinuteZeroOfTheNextDayAndTheEveningIsFilled) {
    Recorder r;
    Sample evening;
    bool eveningPresent = false;
    r.during = [&](const WeatherBuffer& b, int) {
        eveningPresent = b.sample(at(100, 23, 54), evening);
    };
    r.buffer.store(reading(at(100, 23, 36), 8));
    r.buffer.store(reading(at(100, 23, 48), 10));
    r.buffer.store(reading(at(100, 23, 59, 30), 12, 1.1));

    EXPECT_EQ(r.days, std::vector<int>{100});
    ASSERT_TRUE(eveningPresent);
    EXPECT_DOUBLE_EQ(evening.temperature, 11); // halfway between minute 1428 and minute 0 of day 101
    EXPECT_DOUBLE_EQ(evening.rainfall, 0.1);   // 11.5 minutes apart: g = 11
    EXPECT_EQ(evening.reading, 0);

    Sample midnight;
    ASSERT_TRUE(r.buffer.sample(at(101, 0, 0), midnight));
    EXPECT_DOUBLE_EQ(midnight.temperature, 12);
    EXPECT_EQ(midnight.reading, 1);
    EXPECT_EQ(r.buffer.today().day, 101);
    EXPECT_EQ(r.buffer.today().firstMinute, 0);
    EXPECT_EQ(r.buffer.previousDay().day, 100);
}

// g is the whole number of 0.00069445-day minutes between the readings: a 60-minute gap gives 59 and
// is still filled, a 61-minute gap gives 60 and is left empty.
TEST(WeatherBuffer, GapsBelowSixtyCountedMinutesAreInterpolatedLongerOnesLeftEmpty) {
    struct Case {
        int gapMinutes;
        bool filled;
        double rainPerMinute;
    } cases[] = {{12, true, 1.1 / 11}, {59, true, 1.1 / 58}, {60, true, 1.1 / 59}, {61, false, 0}};
    for (const Case& c : cases) {
        Recorder r;
        r.buffer.store(reading(at(100, 9, 48), 9));
        r.buffer.store(reading(at(100, 10, 0), 10));
        r.buffer.store(reading(at(100, 10, 0) + c.gapMinutes / 1440.0, 10 + c.gapMinutes, 1.1));
        Sample s;
        EXPECT_EQ(r.buffer.sample(at(100, 10, 6), s), c.filled) << c.gapMinutes;
        if (c.filled) {
            EXPECT_DOUBLE_EQ(s.temperature, 16) << c.gapMinutes;
            EXPECT_DOUBLE_EQ(s.rainfall, c.rainPerMinute) << c.gapMinutes;
        }
        // The readings themselves are always there.
        EXPECT_TRUE(r.buffer.sample(at(100, 10, 0), s));
        EXPECT_TRUE(r.buffer.sample(at(100, 10, 0) + c.gapMinutes / 1440.0, s));
    }
}

TEST(WeatherBuffer, LongGapAcrossMidnightLeavesBothSidesEmpty) {
    Recorder r;
    bool lateEvening = true;
    r.during = [&](const WeatherBuffer& b, int) {
        Sample s;
        lateEvening = b.sample(at(100, 23, 30), s);
    };
    r.buffer.store(reading(at(100, 22, 48), 10));
    r.buffer.store(reading(at(100, 23, 0), 10));
    r.buffer.store(reading(at(101, 0, 30), 10));
    EXPECT_FALSE(lateEvening);
    Sample s;
    EXPECT_FALSE(r.buffer.sample(at(101, 0, 15), s));
    EXPECT_TRUE(r.buffer.sample(at(101, 0, 30), s));
}

TEST(WeatherBuffer, FirstReadingKeepsItsOwnMinuteAndRainAndFinishHandsOverWhatIsLeft) {
    Recorder r;
    r.buffer.finish();
    EXPECT_TRUE(r.days.empty()); // nothing stored yet

    r.buffer.store(reading(at(100, 0, 0), 5, 0.8));
    Sample s;
    ASSERT_TRUE(r.buffer.sample(at(100, 0, 0), s));
    EXPECT_DOUBLE_EQ(s.temperature, 5);
    EXPECT_DOUBLE_EQ(s.rainfall, 0.8); // its own rain, not a share of the next reading's
    EXPECT_EQ(s.reading, 1);

    r.buffer.store(reading(at(100, 0, 12), 6.2, 1.1));
    ASSERT_TRUE(r.buffer.sample(at(100, 0, 0), s));
    EXPECT_DOUBLE_EQ(s.rainfall, 0.8);
    EXPECT_EQ(s.reading, 1);
    ASSERT_TRUE(r.buffer.sample(at(100, 0, 1), s)); // the minutes after it come from the next reading
    EXPECT_DOUBLE_EQ(s.temperature, 5.1);
    EXPECT_DOUBLE_EQ(s.rainfall, 0.1);
    EXPECT_FALSE(r.buffer.sample(at(100, 0, 15), s)); // after the last reading
    r.buffer.finish();
    EXPECT_EQ(r.days, std::vector<int>{100});
}

TEST(VapourPressureDeficit, FollowsTheSaturationCurve) {
    EXPECT_DOUBLE_EQ(vapourPressureDeficit(20, 50), 8.134813288118531);
    EXPECT_DOUBLE_EQ(vapourPressureDeficit(10, 95), 0.4358172371937922);
    EXPECT_DOUBLE_EQ(vapourPressureDeficit(15, 100), 0);
}
