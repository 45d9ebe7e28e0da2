/*
 * Checks the date, calendar and solar functions through their C interface. Dates are minute counts
 * from 1980/01/01 00:00 and fixed "YYYY/MM/DD hh:mm:ss" texts. Tests cover conversions both ways,
 * rejection and roll-over of out-of-range parts, buffer bounds for extreme counts, in-place
 * increments, day-only comparison, day numbers within the year, report formats, sunrise and sunset
 * by latitude, and the normal tail area. Each test calls the exported functions directly and
 * compares their text or numbers.
 */
#include "MODSVC32.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string minutesToDate(int minutes) {
    // 20 bytes hold the 19 characters and the NUL.
    char text[20];
    TRH_MinutesToDate(text, minutes);
    return text;
}

} // namespace

TEST(Dates, ConvertsKnownDatesBothWays) {
    struct Case {
        const char* text;
        int minutes;
    } cases[] = {
        {"1980/01/01 00:00:00", 0},
        {"2000/01/01 00:00:00", 10519200},
        {"2005/04/20 07:27:00", 13307487},
        {"1984/12/30 00:00:00", 2628000},
        {"2004/02/29 23:59:00", 12709439},
        {"2100/02/29 00:00:00", 63200160}, // every year divisible by 4 is a leap year
        {"2100/03/01 00:00:00", 63201600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TRH_DateToMinutes(c.text), c.minutes) << c.text;
        EXPECT_EQ(minutesToDate(c.minutes), c.text) << c.minutes;
    }
}

TEST(Dates, RejectsDatesOutsideTheCalendarAndAcceptsDayOverflow) {
    // Years before 1980 or as far as 9999 give -1, as do a month of 0 or 13 and a day of 0 or 32.
    for (const char* bad : {"1979/12/31 23:59:00", "2005/00/10 00:00:00", "2005/13/10 00:00:00",
                            "2005/04/00 00:00:00", "2005/04/32 00:00:00", "9999/01/01 00:00:00"})
        EXPECT_EQ(TRH_DateToMinutes(bad), -1) << bad;
    // Day 31 is accepted in April and rolls over into May 1.
    EXPECT_EQ(TRH_DateToMinutes("2005/04/31 00:00:00"), TRH_DateToMinutes("2005/05/01 00:00:00"));
    EXPECT_EQ(minutesToDate(-1), "1979/12/31 23:59:00");
    // Seconds are ignored; hours and minutes are not checked.
    EXPECT_EQ(TRH_DateToMinutes("2005/04/20 07:27:59"), 13307487);
    // Hour 25 rolls into 01:00 of the next day.
    EXPECT_EQ(TRH_DateToMinutes("2005/04/20 25:00:00"), TRH_DateToMinutes("2005/04/21 01:00:00"));
}

TEST(Dates, EveryDayFrom1980To2099RoundTrips) {
    char text[20];
    // A step of 1433 minutes moves the time of day 7 minutes earlier each day, so every day is
    // visited at a varying clock time.
    for (int minutes = 0; minutes < TRH_DateToMinutes("2100/01/01 00:00:00"); minutes += 1440 - 7) {
        TRH_MinutesToDate(text, minutes);
        ASSERT_EQ(TRH_DateToMinutes(text), minutes) << text;
    }
}

TEST(Dates, FarCountsStayWithinTheDateBuffer) {
    char text[32];
    std::memset(text, 'x', sizeof text);
    // Counts far beyond the calendar still give 19 characters.
    TRH_MinutesToDate(text, INT32_MAX);
    EXPECT_EQ(std::strlen(text), 19u);
    TRH_MinutesToDate(text, INT32_MIN);
    // text[20] keeping 'x' shows nothing is written past the 20-byte date buffer, even for the
    // most negative count or a six-digit year.
    EXPECT_EQ(text[19], '\0');
    EXPECT_EQ(text[20], 'x');
    TRH_SetDate(text, 123456, 1, 1, 0, 0, 0);
    EXPECT_EQ(text[20], 'x');
}

TEST(Dates, ReadsAndWritesTheFixedPositions) {
    char text[20];
    TRH_SetDate(text, 2005, 4, 5, 7, 3, 9);
    EXPECT_STREQ(text, "2005/04/05 07:03:09");
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    TRH_GetDate("2005-04-05T07:03:09", &y, &mo, &d, &h, &mi, &s); // separators are never checked
    EXPECT_EQ((std::array<int, 6>{y, mo, d, h, mi, s}), (std::array<int, 6>{2005, 4, 5, 7, 3, 9}));
    // Null outputs are skipped.
    TRH_GetDate("2005/04", &y, nullptr, &d, nullptr, nullptr, nullptr); // short text: missing digits read 0
    EXPECT_EQ(y, 2005);
    EXPECT_EQ(d, 0);
}

TEST(Dates, IncrementsInPlaceAndComparesDaysOnly) {
    char text[20] = "2004/12/31 23:30:00";
    TRH_IncDateTime(text, text, 45);
    EXPECT_STREQ(text, "2005/01/01 00:15:00");
    // 366 days back crosses the whole leap year 2004.
    TRH_IncDateTime(text, text, -1440 * 366);
    EXPECT_STREQ(text, "2004/01/01 00:15:00");
    // Times of day are ignored: 0 for the same day, 1 when the first date is earlier, -1 when it
    // is later.
    EXPECT_EQ(TRH_DateCompare("2005/04/20 23:00:00", "2005/04/20 01:00:00"), 0);
    EXPECT_EQ(TRH_DateCompare("2005/04/19 23:00:00", "2005/04/20 01:00:00"), 1);
    EXPECT_EQ(TRH_DateCompare("2005/05/01 00:00:00", "2005/04/20 01:00:00"), -1);
}

TEST(Dates, DayNumbersWithinTheYear) {
    char text[20];
    // January's 31 days and February's 29 make March 1 day 61; January 1 is day 1.
    EXPECT_EQ(TRH_GetDayFromYearStart("2004/03/01 12:00:00"), 61);
    EXPECT_EQ(TRH_GetDayFromYearStart("2005/01/01 00:00:00"), 1);
    struct Case {
        int year, day;
        const char* expected;
    } cases[] = {
        {2004, 366, "2004/12/31 00:00:00"}, {2004, 367, "2005/01/01 00:00:00"},
        {2005, 0, "2005/01/00 00:00:00"},   {2005, 60, "2005/03/01 00:00:00"},
        {2005, -3, "2005/01/-03 00:00:0"}, // a negative day makes the text 20 long: cut to fit the buffer
    };
    for (const auto& c : cases) {
        TRH_SetDateFromYearStart(c.year, text, c.day);
        EXPECT_STREQ(text, c.expected) << c.year << " " << c.day;
    }
    EXPECT_EQ(TRH_LeapYear(2100), 1);
    EXPECT_EQ(TRH_LeapYear(2005), 0);
}

TEST(Dates, FormatsDatesForReports) {
    char out[20];
    EXPECT_EQ(TRH_GetFormattedDate(out, "2005/04/20 10:00:00"), 1);
    EXPECT_STREQ(out, "20 Apr 2005");
    EXPECT_EQ(TRH_GetShortFormattedDate(out, "2005/04/05 10:00:00"), 1);
    EXPECT_STREQ(out, "5Apr05");
    // An invalid month returns 0 and writes "Error".
    EXPECT_EQ(TRH_GetFormattedDate(out, "2005/13/05 10:00:00"), 0);
    EXPECT_STREQ(out, "Error");
    char same[20] = "2005/12/25 00:00:00";
    // Source and destination may be the same buffer.
    TRH_GetShortFormattedDate(same, same);
    EXPECT_STREQ(same, "25Dec05");
}

TEST(Dates, ClockReadsTheLocalTime) {
    char text[20];
    TRH_CurrentTime(text);
    EXPECT_EQ(std::strlen(text), 19u);
    int year = 0;
    TRH_GetDate(text, &year, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(year, TRH_ThisYear());
    EXPECT_GE(year, 2024);
}

TEST(SolarArithmetic, DayLength) {
    int rise = 0, set = 0;
    for (int day : {1, 172, 365}) {
        // Near the equator the day is 12 hours on every day of the year.
        TRH_DayLength(day, 0.005, &rise, &set);
        EXPECT_EQ(rise, 360);
        EXPECT_EQ(set, 1080);
    }
    // 52 degrees north: short winter days, long summer days, symmetric about solar noon.
    TRH_DayLength(355, 52.0, &rise, &set);
    EXPECT_NEAR(rise, 8 * 60 + 5, 10);
    // Sunrise and sunset lie symmetrically around minute 720.
    EXPECT_EQ(rise + set, 1440);
    TRH_DayLength(172, 52.0, &rise, &set);
    EXPECT_NEAR(rise, 3 * 60 + 50, 10);
    // The southern hemisphere has the seasons the other way round.
    int southRise = 0, southSet = 0;
    TRH_DayLength(172, -52.0, &southRise, &southSet);
    EXPECT_GT(southRise, 7 * 60);
    // Inside the polar circle: day without night in summer, night without day in winter.
    TRH_DayLength(172, 80.0, &rise, &set);
    // Sunrise 0 and sunset 1440 mean the sun never sets.
    EXPECT_EQ(rise, 0);
    EXPECT_EQ(set, 1440);
    TRH_DayLength(355, 80.0, &rise, &set);
    // Equal sunrise and sunset mean no daylight.
    EXPECT_EQ(rise, set);
}

TEST(SolarArithmetic, NormalTailAreaWithItsOwnConstants) {
    // A second argument of 1 gives the upper tail and 0 the lower one; the lower tail at -2 equals
    // the upper tail at 2.
    EXPECT_NEAR(TRH_PalNorm(1.0, 1), 0.158858, 5e-7);
    EXPECT_NEAR(TRH_PalNorm(2.0, 1), 0.0227497, 5e-8);
    EXPECT_NEAR(TRH_PalNorm(2.0, 0), 1 - 0.0227497, 5e-8);
    EXPECT_NEAR(TRH_PalNorm(-2.0, 0), 0.0227497, 5e-8);
    EXPECT_NEAR(TRH_PalNorm(0.0, 1), 0.5, 1e-12);
    EXPECT_EQ(TRH_PalNorm(7.0, 0), 1.0); // beyond 6.7 the lower tail is 1
    EXPECT_GT(TRH_PalNorm(7.0, 1), 0.0); // the upper tail only vanishes beyond 11.5
    EXPECT_EQ(TRH_PalNorm(12.0, 1), 0.0);
    // The arc cosine of -1 is pi.
    EXPECT_DOUBLE_EQ(TRH_ArcCOS(-1.0), 3.141592653589793);
}
