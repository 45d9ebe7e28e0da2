// The pear psyllid model's arithmetic: degree-days, the daily temperatures and where they come from,
// the population, post-processing and spray periods. Expected values were worked out by hand (or
// with a calculator, to the digits shown) from the formulas, not by running this code.
#include "degree_days.h"
#include "population.h"
#include "spray_periods.h"
#include "temperatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace tilma::psyllid;

namespace {

// A year of the same minimum and maximum every day, recorded.
TemperatureSeries constantYear(double minimum, double maximum) {
    TemperatureSeries series;
    const std::string low = std::to_string(minimum), high = std::to_string(maximum);
    for (int day = 1; day <= kDaysInYear; ++day) {
        series.setReply(day, "D", low.c_str(), high.c_str());
        series.setBackup(day, "-999", "-999");
    }
    series.finish();
    return series;
}

void setDay(TemperatureSeries& series, int day, double minimum, double maximum) {
    series.recordedMinimum[day] = minimum;
    series.recordedMaximum[day] = maximum;
}

} // namespace

TEST(PsyllidDegreeDays, HalfDaysOnTheSingleSine) {
    const struct {
        double minimum, maximum, base, expected;
    } cases[] = {
        {10, 20, 10, 2.5},              // minimum at the base: (mean - base) / 2
        {10, 30, 10, 5},                // ... and again
        {12, 20, 0.07, 7.965},          // wholly above: (32 - 0.14) / 4
        {5, 10, 10, 0},                 // maximum at the base: nothing
        {-8, 2.5, 2.6, 0},              // wholly below
        {-5, 5, 0, 0.79577472},         // symmetric: theta 0, 10 / (4 pi) with the model's constant
        {9, 30, 10, 4.796531234677501}, // theta = asin(19/21)
        {0, 11, 10, 0.06458210601943776},
        // Just above the base with a low minimum the shortened constants give a tiny negative area.
        {-30, 10.00000001, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(halfDayDegreeDays(c.minimum, c.maximum, c.base), c.expected, 1e-12)
            << c.minimum << "/" << c.maximum << " base " << c.base;
    // The two halves of a day: its own minimum, then the next day's, under the day's maximum.
    EXPECT_NEAR(dayDegreeDays(10, 30, 9, 10), 5 + 4.796531234677501, 1e-12);
    // Continuous across the base: a minimum just below it gives nearly the quarter of h.
    EXPECT_NEAR(halfDayDegreeDays(9.999999, 30, 10), 5, 1e-5);
}

TEST(PsyllidDegreeDays, DayLengthAtTheOrchard) {
    EXPECT_NEAR(dayLength(172, kLayingLatitude), 16.60308850142456, 1e-9);
    EXPECT_NEAR(dayLength(1, kLayingLatitude), 7.961208503036389, 1e-9);
    // Day 31 is the first long enough for overwintered females to lay.
    EXPECT_LT(dayLength(30, kLayingLatitude), kLayingDayLength);
    EXPECT_GE(dayLength(31, kLayingLatitude), kLayingDayLength);
}

TEST(PsyllidTemperatures, RepliesFillTheRecordedOrTheBackupSeriesAndMarkChanges) {
    TemperatureSeries s;
    const struct {
        const char* status;
        const char* minimum;
        const char* maximum;
        bool recorded;
        int source;
    } replies[] = {
        {"D", "3.5", "12", true, kRecorded},
        {"B", "1", "9", false, kSourceChanges}, // backup after recorded
        {"I", "2", "8", false, kBackup},        // after a change day: no change
        {"D", "4", "11", true, kSourceChanges},
        {"XC", nullptr, nullptr, true, kRecorded}, // nothing read: the presets stay
        {"D", "-999", "-999", true, kRecorded},    // nothing served the day
    };
    int day = 0;
    for (const auto& r : replies) {
        ++day;
        EXPECT_EQ(s.setReply(day, r.status, r.minimum, r.maximum), r.recorded) << day;
        EXPECT_EQ(s.source[day], r.source) << day;
    }
    EXPECT_EQ(s.recordedMinimum[1], 3.5);
    EXPECT_EQ(s.recordedMaximum[1], 12);
    EXPECT_EQ(s.backupMinimum[2], 1);
    EXPECT_EQ(s.recordedMaximum[2], kUnreadMaximum); // a backup day keeps the recorded presets
    EXPECT_EQ(s.recordedMinimum[2], kUnreadMinimum);
    EXPECT_EQ(s.recordedMinimum[5], kUnreadMinimum);
    EXPECT_EQ(s.recordedMaximum[5], kUnreadMaximum);
    s.setBackup(1, "-1.25", "7");
    s.setBackup(5, "2", "6");
    s.setBackup(6, "0.5", "10.5");
    for (int d = 7; d <= 365; ++d)
        s.setReply(d, "D", "5", "9");
    s.recordedMaximum[365] = 20;
    s.finish();
    EXPECT_EQ(s.recordedMaximum[366], 20);
    EXPECT_EQ(s.source[366], kRecorded);

    // What the model runs on: recorded values unless missing (-999, or the presets of a day answered
    // "B" or "I" or not read at all), then the backup values; day 0 is day 365 and day 367 day 1.
    const struct {
        int day;
        double minimum, maximum;
    } used[] = {{1, 3.5, 12},   {2, 1, 9},  {3, 2, 8},      {4, 4, 11},  {5, 2, 6},
                {6, 0.5, 10.5}, {0, 5, 20}, {367, 3.5, 12}, {366, 5, 20}};
    for (const auto& u : used) {
        const DayTemperatures t = modelTemperatures(s, u.day);
        EXPECT_EQ(t.minimum, u.minimum) << u.day;
        EXPECT_EQ(t.maximum, u.maximum) << u.day;
        EXPECT_EQ(t.mean, (u.minimum + u.maximum) / 2) << u.day;
    }
    // A day neither source read adds no development.
    s.backupMaximum[5] = kUnreadMaximum;
    s.backupMinimum[5] = kUnreadMinimum;
    EXPECT_EQ(modelTemperatures(s, 5).maximum, kNoData);
    EXPECT_EQ(modelTemperatures(s, 5).minimum, kNoData);
}

namespace {

// The archive as the model's callback sees it: a reply per request date, noted in order.
std::map<std::string, std::pair<std::string, std::string>> archiveDays; // date -> status, "min max"
std::vector<std::string> requests;

int fakeArchive(char* dateTime, const char* column, const char*, char* value, char* status) {
    requests.push_back(std::string(dateTime) + " " + column + " " + status);
    const auto found = archiveDays.find(dateTime);
    if (found == archiveDays.end()) {
        std::strcpy(value + 40, "-999");
        std::strcpy(value + 60, "-999");
        return 1;
    }
    if (!found->second.first.empty())
        std::strcpy(status, found->second.first.c_str());
    std::sscanf(found->second.second.c_str(), "%20s", value + 40);
    std::sscanf(found->second.second.c_str(), "%*s %20s", value + 60);
    return 1;
}

} // namespace

TEST(PsyllidTemperatures, EachDayIsAskedForAndRecordedDaysAgainAYearLater) {
    archiveDays = {
        {"2013/01/01 00:00:00+024:00", {"", "2.5 8.25"}}, {"2014/01/01 00:00:00+024:00", {"", "1 7"}},
        {"2013/01/02 00:00:00+024:00", {"B", "-1 4"}},    {"2013/01/03 00:00:00+024:00", {"I", "0 5"}},
        {"2013/03/01 00:00:00+024:00", {"", "6 14"}},     {"2014/03/01 00:00:00+024:00", {"B", "5 13"}}};
    requests.clear();
    std::vector<int> progress;
    const TemperatureSeries s =
        readTemperatures(2013, fakeArchive, [&](int day) { progress.push_back(day); });

    ASSERT_GE(requests.size(), 5u);
    EXPECT_EQ(requests[0], "2013/01/01 00:00:00+024:00 Air Temp D");
    EXPECT_EQ(requests[1], "2014/01/01 00:00:00+024:00 Air Temp D");
    // Days served from the backup are not asked for again, whatever their flag became.
    EXPECT_EQ(requests[2], "2013/01/02 00:00:00+024:00 Air Temp D");
    EXPECT_EQ(requests[3], "2013/01/03 00:00:00+024:00 Air Temp D");
    EXPECT_EQ(requests[4], "2013/01/04 00:00:00+024:00 Air Temp D");
    EXPECT_EQ(requests.size(), 2u * 365 - 2);
    EXPECT_EQ(progress.size(), 365u);
    EXPECT_EQ(progress.back(), 365);

    EXPECT_EQ(s.recordedMinimum[1], 2.5);
    EXPECT_EQ(s.recordedMaximum[1], 8.25);
    EXPECT_EQ(s.backupMinimum[1], 1);
    EXPECT_EQ(s.backupMaximum[1], 7);
    EXPECT_EQ(s.source[1], kRecorded);
    EXPECT_EQ(s.backupMinimum[2], -1);
    EXPECT_EQ(s.source[2], kSourceChanges);
    EXPECT_EQ(s.backupMaximum[3], 5);
    EXPECT_EQ(s.source[3], kBackup);
    EXPECT_EQ(s.source[4], kSourceChanges);
    // Day 60 of 2013 is 1 March; its backup is day 60 of 2014, whatever the status of that answer.
    EXPECT_EQ(s.recordedMaximum[60], 14);
    EXPECT_EQ(s.backupMaximum[60], 13);
    // An archive that serves nothing: -999 read as recorded values.
    EXPECT_EQ(s.recordedMinimum[100], kNoData);
    EXPECT_EQ(s.source[366], s.source[365]);
}

TEST(PsyllidPopulation, OverwinteredAdultsSurviveAndDevelopByTheirDegreeDays) {
    // Too cold for any development: the females only die off, 5 % a day.
    const YearRun cold = simulateYear(constantYear(-20, -20));
    double females = 100 - 43.478260869565219;
    for (int day = 1; day <= 10; ++day) {
        females *= 0.95;
        EXPECT_DOUBLE_EQ(cold.curves.winterAdults[day], females) << day;
    }
    EXPECT_EQ(cold.firstLayingDay, 0);
    EXPECT_EQ(cold.curves.eggs[0][200], 0);

    // 10 degree-days a day above 13.8: the females start at 71 and leave after 213.41, on day 15.
    const YearRun warm = simulateYear(constantYear(23.8, 23.8));
    EXPECT_GT(warm.curves.winterAdults[14], 0);
    EXPECT_EQ(warm.curves.winterAdults[15], 0);
}

TEST(PsyllidPopulation, OverwinteredFemalesLayAfterTwoWarmDaysOnceDaysAreLongEnough) {
    // Warm all year: no laying on day 1 nor before the days are long enough; then at once.
    const YearRun warm = simulateYear(constantYear(12, 24));
    EXPECT_EQ(warm.firstLayingDay, 31);

    // A cold spring with warm days: one warm day is not enough, two in a row are.
    TemperatureSeries s = constantYear(-2, 6);
    setDay(s, 60, 8, 14); // mean 11, alone
    setDay(s, 64, 5, 15); // mean exactly 10, then 10.5: not above 10
    setDay(s, 65, 9, 12);
    setDay(s, 70, 8, 12.5); // means 10.25 and 10.5
    setDay(s, 71, 9, 12);
    const YearRun spring = simulateYear(s);
    EXPECT_EQ(spring.firstLayingDay, 71);
    // Eggs laid on a day count from the next.
    EXPECT_EQ(spring.curves.eggs[0][71], 0);
    EXPECT_GT(spring.curves.eggs[0][72], 0);
}

TEST(PsyllidPostProcessing, SmoothsInDayOrderAndScalesToThePeak) {
    StageCurves curves;
    curves.eggs[0][100] = 3;
    curves.larvae[0][1] = 6; // days 1 and 365 are not smoothed themselves
    postProcess(curves);
    // 99: (0 + 0 + 3) / 3 = 1; 100: (1 + 3 + 0) / 3 = 4/3, the peak; 101: 4/9; 102: 4/27.
    EXPECT_DOUBLE_EQ(curves.eggs[0][98], 0);
    EXPECT_DOUBLE_EQ(curves.eggs[0][99], 75);
    EXPECT_DOUBLE_EQ(curves.eggs[0][100], 100);
    EXPECT_DOUBLE_EQ(curves.eggs[0][101], 100.0 / 3);
    EXPECT_DOUBLE_EQ(curves.eggs[0][102], 100.0 / 9);
    EXPECT_DOUBLE_EQ(curves.larvae[0][1], 100);
    EXPECT_DOUBLE_EQ(curves.larvae[0][2], 100.0 / 3);
    // A curve that stays at 0 stays at 0.
    EXPECT_EQ(curves.summerAdults[1][150], 0);
}

TEST(PsyllidSprayPeriods, CodesFollowTheRulesInOrder) {
    StageCurves c;
    // Larvae of the first generation above 25 % on days 100-120, summer adults of the first
    // generation 10 % on 115-130, 60 % on 131-140, 30 % on 141-260, the second generation 30 % from 150.
    for (int d = 100; d <= 120; ++d)
        c.larvae[0][d] = 40;
    for (int d = 115; d <= 260; ++d)
        c.summerAdults[0][d] = d <= 130 ? 10 : d <= 140 ? 60 : 30;
    for (int d = 150; d <= 365; ++d)
        c.summerAdults[1][d] = 30;
    const SprayCodes codes = sprayCodes(c, 95);
    const struct {
        int first, last, code;
    } expected[] = {{1, 84, 0},    {85, 94, 1},   {95, 99, 0},   {100, 130, 2},
                    {131, 140, 0}, {141, 149, 2}, {150, 365, 0}, {366, 366, 0}};
    for (const auto& e : expected)
        for (int d = e.first; d <= e.last; ++d)
            EXPECT_EQ(codes[d], e.code) << "day " << d;

    // Selective spray overrides broad spectrum; nothing after day 253; laying on day 5 leaves
    // days 1 to 4.
    StageCurves late;
    for (int d = 3; d <= 300; ++d)
        late.larvae[0][d] = 30;
    const SprayCodes lateCodes = sprayCodes(late, 5);
    EXPECT_EQ(lateCodes[1], 1);
    EXPECT_EQ(lateCodes[2], 1);
    EXPECT_EQ(lateCodes[3], 2);
    EXPECT_EQ(lateCodes[253], 2);
    EXPECT_EQ(lateCodes[254], 0);
    EXPECT_EQ(sprayCodes(StageCurves{}, 0), SprayCodes{});
}

TEST(PsyllidSprayPeriods, RunsTakeTheirFirstDaysCodeAndEndOnTheFirstDayWithout) {
    SprayCodes codes{};
    for (int d = 5; d <= 14; ++d)
        codes[d] = 1;
    for (int d = 15; d <= 20; ++d)
        codes[d] = 2;
    codes[100] = 2;
    for (int d = 360; d <= 365; ++d)
        codes[d] = 2;
    const std::vector<SprayRun> runs = sprayRuns(codes);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].code, 1);
    EXPECT_EQ(runs[0].first, 5);
    EXPECT_EQ(runs[0].end, 21);
    EXPECT_EQ(runs[1].first, 100);
    EXPECT_EQ(runs[1].end, 101);
    // A run to the year's end ends on day 365.
    EXPECT_EQ(runs[2].code, 2);
    EXPECT_EQ(runs[2].first, 360);
    EXPECT_EQ(runs[2].end, 365);
    EXPECT_TRUE(sprayRuns(SprayCodes{}).empty());
}
