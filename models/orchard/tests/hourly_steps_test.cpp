// The hourly lines of the orchard models keep their places on the graphs' time axis: every hour from
// 00:00 of the first day gets a line, the missing one where the hour has no data of its own.
#include "tilma/orchard/hourly_graphs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tilma::orchard;

namespace {

constexpr int kFirstDay = 100;

// The lines written for the readings: 'd' an hour of data, 'm' the missing line. Readings come every
// 12 minutes through each span, in minutes from 00:00 of the first day.
std::string linesFor(const std::vector<std::pair<int, int>>& spans) {
    std::string lines;
    DaySteps steps(kFirstDay);
    WeatherBuffer buffer([&](const WeatherBuffer& b, int day) {
        steps.run(
            b, day, [](double, const Sample&) {},
            [&](const Sample&, bool missing) { lines += missing ? 'm' : 'd'; });
    });
    for (const auto& [from, to] : spans)
        for (int minute = from; minute <= to; minute += 12)
            buffer.store({kFirstDay + minute / 1440.0, 10, 80, 0, 0});
    buffer.finish();
    return lines;
}

std::string times(int count, char line) {
    return std::string(static_cast<std::size_t>(count), line);
}

} // namespace

TEST(HourlyLines, EveryHourFromTheFirstDayKeepsItsPlace) {
    constexpr int kDay = 1440;
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> spans;
        std::string lines;
    } cases[] = {
        {"a whole day and the next midnight", {{0, kDay}}, times(25, 'd')},
        // The day without readings gets 24 missing lines; the next day's midnight follows a failed
        // sample (the evening before the gap is left empty) and is missing too.
        {"a day missing",
         {{0, kDay - 12}, {2 * kDay, 2 * kDay + 120}},
         times(24, 'd') + times(25, 'm') + "dd"},
        {"the season starts two days before the archive",
         {{2 * kDay, 2 * kDay + 120}},
         times(48, 'm') + "ddd"},
        {"a first reading at 00:01", {{1, 121}}, "mdd"},
        // 02:12 to 03:48 without readings: the 03:00 sample fails, 04:00 follows a failed sample.
        {"an hour and a half without readings", {{0, 120}, {240, 300}}, "dddmmd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesFor(c.spans), c.lines) << c.what;
}
