/*
 * Tests readColumns and readSeason against a fake met-data callback. The fake logs each request as
 * its status, column and date, answers "S" requests from the values map, reports no data for the
 * day 2005/04/02, and gives no rainfall at 12:00. The tests check the values read and the
 * leaf-wetness threshold. They also check that the caller's date text comes back unchanged
 * although the callback overwrites the one it gets. Finally they check how a day without data
 * moves the date, and how many requests a season walk makes.
 */
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/season_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace tilma::orchard;

namespace {

// A met-data callback serving a few fixed values: day "2005/04/02" has no data, "Rainfall" has no
// value at 12:00, every request is noted.
std::vector<std::string> requests;
// The first test raises "Leaf wet" to 99.5; the later tests do not read it.
std::map<std::string, double> values = {
    {"Air Temp", 11.5}, {"Humidity", 93}, {"Leaf wet", 99}, {"Rainfall", 0.4}};

int fakeMetData(char* dateTime, const char* column, const char*, char* value, char* status) {
    // Records the status as it was on entry, so a probe shows up with a blank status.
    requests.push_back(std::string(status) + " " + column + " " + dateTime);
    if (std::strncmp(dateTime, "2005/04/02", 10) == 0) {
        std::strcpy(status, "XD");
        return 1;
    }
    if (status[0] == 'S') {
        if (std::strcmp(column, "Rainfall") == 0 && std::strcmp(dateTime + 11, "12:00:00") == 0) {
            std::strcpy(status, "XC");
            return 1;
        }
        // at() throws for a column missing from the map.
        const double v = values.at(column);
        std::memcpy(value, &v, sizeof v);
    }
    // Overwrites the date and clears the status to show that readColumns does not rely on what the
    // callback leaves behind.
    std::strcpy(dateTime, "scribbled over");
    status[0] = '\0';
    return 1;
}

} // namespace

TEST(ColumnReader, ReadsTheFourColumnsAndTurnsLeafWetnessIntoAFlag) {
    requests.clear();
    char date[20] = "2005/04/01 10:12:00";
    Reading r;
    ASSERT_TRUE(readColumns(date, fakeMetData, r));
    EXPECT_STREQ(date, "2005/04/01 10:12:00");
    EXPECT_DOUBLE_EQ(r.temperature, 11.5);
    EXPECT_DOUBLE_EQ(r.humidity, 93);
    EXPECT_DOUBLE_EQ(r.rainfall, 0.4);
    EXPECT_DOUBLE_EQ(r.leafWetness, 0.0); // 99 is not above 99
    // One probe with a blank status comes first, then one "S" request for each of the four
    // columns.
    EXPECT_EQ(requests,
              (std::vector<std::string>{" Air Temp 2005/04/01 10:12:00", "S Air Temp 2005/04/01 10:12:00",
                                        "S Humidity 2005/04/01 10:12:00", "S Rainfall 2005/04/01 10:12:00",
                                        "S Leaf wet 2005/04/01 10:12:00"}));

    values["Leaf wet"] = 99.5;
    ASSERT_TRUE(readColumns(date, fakeMetData, r));
    EXPECT_DOUBLE_EQ(r.leafWetness, 1.0);
}

TEST(ColumnReader, DayWithoutDataJumpsToTheDaysLastSlotAndMissingValueMeansNoReading) {
    char noDay[20] = "2005/04/02 00:12:00";
    Reading r;
    EXPECT_FALSE(readColumns(noDay, fakeMetData, r));
    // The date is moved to the day's last 12-minute step.
    EXPECT_STREQ(noDay, "2005/04/02 23:48:00");

    char noRain[20] = "2005/04/01 12:00:00";
    EXPECT_FALSE(readColumns(noRain, fakeMetData, r));
    // A missing value fails the read but leaves the date as it was.
    EXPECT_STREQ(noRain, "2005/04/01 12:00:00");
}

// A season walk asks each day once whether it has data: a day that has steps on, a day without data
// is left at its first step, and every step of a day with data reads the four columns.
TEST(ColumnReader, ASeasonAsksEachDayOnceWhetherItHasData) {
    requests.clear();
    // This walk ends at the midnight that starts 2005/04/03: three steps on 04/01, one jump
    // through 04/02, one step at 00:00 on 04/03, then 00:12 is past the end.
    const int start = TRH_DateToMinutes("2005/04/01 23:24:00");
    const int end = TRH_DateToMinutes("2005/04/03 00:24:00");
    std::vector<std::string> stored;
    readSeason(
        {start, end}, fakeMetData,
        [&](int minutes, Reading&) {
            char date[32] = "";
            TRH_MinutesToDate(date, minutes);
            stored.emplace_back(date);
        },
        SeasonWalk::ToEndMidnight);

    std::vector<std::string> probes;
    for (const std::string& request : requests)
        if (request[0] == ' ')
            probes.push_back(request);
    EXPECT_EQ(probes,
              (std::vector<std::string>{" Air Temp 2005/04/01 23:24:00", " Air Temp 2005/04/02 00:00:00",
                                        " Air Temp 2005/04/03 00:00:00"}));
    EXPECT_EQ(stored, (std::vector<std::string>{"2005/04/01 23:24:00", "2005/04/01 23:36:00",
                                                "2005/04/01 23:48:00", "2005/04/03 00:00:00"}));
    // There are three probes, one for each day, and each stored step adds four column requests;
    // the day without data costs only its probe.
    EXPECT_EQ(requests.size(), 3 + 4 * stored.size());
}
