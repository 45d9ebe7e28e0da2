// Days of the fireblight run: readings every 12 minutes go through the one-minute buffer, and each
// day's step gets the values of the 24 hours from 09:00 on the day before.
#include "fire_season.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tilma::fireblight;
using tilma::orchard::Reading;

namespace {

struct Day {
    int day;
    WindowValues values;
};

// Readings every 12 minutes from `fromMinute` to `toMinute` (minutes since day 0), their weather from
// `weather` (given the reading; its time already set).
void feed(FireSeason& season, int fromMinute, int toMinute, const std::function<void(Reading&)>& weather) {
    for (int minute = fromMinute; minute <= toMinute; minute += 12) {
        Reading reading;
        reading.time = minute / 1440.0;
        reading.temperature = 10;
        reading.humidity = 70;
        weather(reading);
        season.store(reading);
    }
}

int at(int day, int hour, int minute = 0) {
    return day * 1440 + hour * 60 + minute;
}

class Season : public ::testing::Test {
protected:
    FireModel model;
    std::vector<Day> days;
    FireSeason season{model, 100, [this](const DayRecord& record, const WindowValues& values) {
                          days.push_back({record.day, values});
                      }};
};

} // namespace

TEST_F(Season, EachWindowRunsFromNineToNine) {
    feed(season, at(100, 0), at(102, 0), [](Reading& r) {
        const int minute = static_cast<int>(r.time * 1440 + 0.5);
        if (minute >= at(100, 9))
            r.temperature = 20;
        if (minute == at(100, 15))
            r.temperature = 30;
        if (minute == at(101, 8, 48)) { // the window's last reading
            r.temperature = 5;
            r.rainfall = 0.5;
        }
        if (minute == at(100, 9)) // the window's first reading
            r.rainfall = 1;
        if (minute == at(101, 9)) // the next window's
            r.rainfall = 2;
        if (minute >= at(100, 12) && minute <= at(100, 12, 48))
            r.leafWetness = 1;
    });
    season.finish();

    ASSERT_EQ(days.size(), 3u);
    // The first window holds only the morning of the first day.
    EXPECT_EQ(days[0].day, 99);
    EXPECT_EQ(days[0].values.maximum, 10);
    EXPECT_EQ(days[0].values.minimum, 10);
    EXPECT_EQ(days[0].values.rainfall, 0);

    const WindowValues& full = days[1].values;
    EXPECT_EQ(days[1].day, 100);
    EXPECT_EQ(full.readings, 120);
    EXPECT_EQ(full.maximum, 30);
    EXPECT_EQ(full.minimum, 5);
    EXPECT_DOUBLE_EQ(full.mean(), (118 * 20 + 30 + 5) / 120.0);
    // Rain counts at the readings only, not again in the minutes filled between them.
    EXPECT_DOUBLE_EQ(full.rainfall, 1.5);
    // Five wet readings from 12:00 to 12:48, and the filled minutes nearer to them than to a dry one.
    EXPECT_EQ(full.wetMinutes, 48 + 1 + 6 + 6);
    EXPECT_DOUBLE_EQ(full.wetHours(), 61 / 60.0);

    // The last, partly filled day: 09:00 to the reading at midnight.
    EXPECT_EQ(days[2].day, 101);
    EXPECT_EQ(days[2].values.readings, 76);
    EXPECT_EQ(days[2].values.rainfall, 2);
    EXPECT_EQ(model.dayCount(), 3);
}

// Read as written, days without readings would get no step: the graphs would lose their place, and the
// readings after 09:00 on the day before the gap would fall into no window at all.
TEST_F(Season, DaysWithoutReadingsStillGetTheirStep) {
    feed(season, at(100, 0), at(100, 23, 48), [](Reading& r) { r.temperature = 22; });
    feed(season, at(103, 0), at(103, 12), [](Reading& r) { r.temperature = 14; });
    season.finish();

    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[1].day, 100);
    EXPECT_EQ(days[1].values.readings, 75); // 09:00 to 23:48 of day 100
    EXPECT_EQ(days[1].values.mean(), 22);
    EXPECT_EQ(days[2].day, 101);
    EXPECT_EQ(days[2].values.readings, 0);
    EXPECT_EQ(days[2].values.maximum, -9999);
    EXPECT_EQ(days[2].values.minimum, 9999);
    EXPECT_EQ(days[2].values.mean(), 0);
    EXPECT_EQ(days[2].values.wetMinutes, 0);
    EXPECT_EQ(days[3].day, 102);
    EXPECT_EQ(days[3].values.readings, 45); // 00:00 to 08:48 of day 103
    EXPECT_EQ(days[3].values.mean(), 14);
    EXPECT_EQ(model.dayCount(), 4);
}

// A season that starts before the archive's first reading steps its first days as days without
// readings, so that the first row and label stand at the season's start, not at the archive's.
TEST(FireSeasonStart, DaysBeforeTheFirstReadingAreSteppedFromTheStart) {
    FireModel model;
    std::vector<Day> days;
    FireSeason season(model, 98, [&days](const DayRecord& record, const WindowValues& values) {
        days.push_back({record.day, values});
    });
    feed(season, at(100, 0), at(100, 12), [](Reading&) {});
    season.finish();
    ASSERT_EQ(days.size(), 3u);
    const int labelDays[] = {97, 98, 99}; // a day's label date is the day before
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(days[i].day, labelDays[i]) << i;
    EXPECT_EQ(days[0].values.readings, 0);
    EXPECT_EQ(days[1].values.maximum, -9999);
    EXPECT_EQ(days[2].values.readings, 45); // 00:00 to 08:48 of day 100
}
