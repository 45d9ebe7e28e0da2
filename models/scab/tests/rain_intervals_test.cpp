// The same weather stored at 12-, 10-, 15- and 60-minute intervals, read by the orchard frame every 12
// minutes through the archive library as a run reads it: the frame gets the same rain from each (to
// rounding), a day's reads add up to the day's recorded rain, and the scab model finds the same
// periods, its spores landing only while recorded rain falls.
#include "SMFIO32.h"
#include "scab_season.h"
#include "test_files.h"
#include "tilma/archive/archive_file.h"
#include "tilma/orchard/column_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace tilma;

namespace {

// Rain (mm) in the hour ending at an hour counted from 10 April 2005 00:00: hours 1-24 fall on
// 10 April, 25-48 on 11 April. No amount reads as exactly 0.1 or 0.2 mm in 12 minutes, the model's
// thresholds.
const std::map<int, double> kHourlyRain = {{6, 1.5},  {7, 0.6},  {8, 2.4}, {15, 0.8},
                                           {16, 3.0}, {33, 1.2}, {34, 0.4}};
constexpr archive::CivilTime kTenthOfApril{2005, 4, 10, 0, 0, 0};
constexpr int kReadMinutes = 12;

std::int64_t tenthOfApril() {
    return archive::toSeconds(kTenthOfApril);
}

// The rain recorded between two times, the hours' rain falling evenly through each hour.
double rainBetween(std::int64_t from, std::int64_t to) {
    double total = 0;
    for (const auto& [hour, amount] : kHourlyRain) {
        const std::int64_t end = tenthOfApril() + hour * 3600;
        const std::int64_t overlap = std::min(end, to) - std::max(end - 3600, from);
        if (overlap > 0)
            total += amount * static_cast<double>(overlap) / 3600;
    }
    return total;
}

// Records every `interval` minutes from 9 to 12 April: temperature rising in a straight line (so that
// every interval interpolates it alike), humidity 80 %, dry leaves, and each record's rain.
archive::Archive weather(int interval) {
    archive::Archive archive({"Air Temp", "Humidity", "Leaf wet", "Rainfall"});
    const int columns[] = {0, 1, 2, 3};
    const std::int64_t step = std::int64_t{interval} * 60;
    for (std::int64_t t = tenthOfApril() - archive::kSecondsPerDay;
         t <= tenthOfApril() + 2 * archive::kSecondsPerDay; t += step) {
        const double hours = static_cast<double>(t - tenthOfApril()) / 3600;
        const double values[] = {8 + 0.05 * hours, 80, 0, rainBetween(t - step, t)};
        archive.putRecord(archive::makeStamp(archive::fromSeconds(t)), columns, values);
    }
    return archive;
}

int handle = -1;
MissingDataRule rules[] = {{720, SMF_RULE_INTERPOLATE, -1, 0}};

// The host's met-data callback over the open archive: every column with the 720-minute Interpolate
// rule of the scab model.
int metData(char* dateTime, const char* column, const char* third, char* value, char* status) {
    SMFReadData(handle, -1, rules, 0, dateTime, column, third, value, status);
    return 1;
}

// The readings of a run from 10 April 00:00 to 12 April 00:00, on the model axis of 2005.
std::vector<orchard::Reading> readRun(int interval) {
    const std::string path = test::freshScratchFolder("rain-" + std::to_string(interval)) + "/SITE.SMF";
    EXPECT_TRUE(weather(interval).save(path));
    handle = SMFReadOpen(path.c_str(), 0);
    EXPECT_GE(handle, 0);
    const std::int64_t origin = archive::toSeconds({2004, 12, 31, 0, 0, 0});
    std::vector<orchard::Reading> readings;
    for (std::int64_t t = tenthOfApril(); t <= tenthOfApril() + 2 * archive::kSecondsPerDay;
         t += kReadMinutes * 60) {
        char date[32];
        std::snprintf(date, sizeof date, "%s", archive::formatDateText(archive::fromSeconds(t)).c_str());
        orchard::Reading r;
        if (orchard::readColumns(date, metData, r)) {
            r.time = static_cast<double>(t - origin) / archive::kSecondsPerDay;
            readings.push_back(r);
        }
    }
    SMFReadClose(handle);
    return readings;
}

struct ScabResult {
    std::vector<std::string> lines;                         // "ScabA" lines
    std::vector<std::pair<int, scab::InfectionSlot>> slots; // every record of every type
};

ScabResult runScab(const std::vector<orchard::Reading>& readings) {
    const scab::SporeSelection both = scab::SporeSelection::fromAnswer("Both");
    scab::ScabModel model(2005, both, std::nullopt);
    ScabResult result;
    scab::ScabSeason season(model, both, 100,
                            [&](const scab::GraphLines& lines) { result.lines.push_back(lines.leafScab); });
    for (const orchard::Reading& r : readings)
        season.store(r);
    season.finish();
    model.close();
    for (int type = scab::kConidia; type <= scab::kFruitScab; ++type)
        for (int n = 1; n <= model.records().count(type); ++n)
            result.slots.emplace_back(type, model.records().get(type, n));
    return result;
}

} // namespace

TEST(RainAtAnyRecordInterval, TheFrameReadsTheSameRainAndTheDaysAddUpToTheRecord) {
    const std::vector<orchard::Reading> twelve = readRun(12);
    ASSERT_EQ(twelve.size(), 2u * 120 + 1);
    const double recorded[] = {1.5 + 0.6 + 2.4 + 0.8 + 3.0, 1.2 + 0.4};
    for (const int interval : {12, 10, 15, 60}) {
        const std::vector<orchard::Reading> got = interval == 12 ? twelve : readRun(interval);
        ASSERT_EQ(got.size(), twelve.size()) << interval;
        double days[2] = {0, 0};
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].rainfall, twelve[i].rainfall, 1e-9) << interval << " read " << i;
            EXPECT_NEAR(got[i].temperature, twelve[i].temperature, 1e-9) << interval << " read " << i;
            if (i < 240)
                days[i / 120] += got[i].rainfall;
        }
        EXPECT_NEAR(days[0], recorded[0], 1e-9) << interval;
        EXPECT_NEAR(days[1], recorded[1], 1e-9) << interval;
    }
    // A 12-minute archive read at its records gives each record's own amount.
    EXPECT_EQ(twelve[26].rainfall, rainBetween(tenthOfApril() + 5 * 3600, tenthOfApril() + 5 * 3600 + 720));
}

TEST(RainAtAnyRecordInterval, ScabReleasesOnlyWhereRainWasRecordedAndAlikeForEveryInterval) {
    const ScabResult twelve = runScab(readRun(12));
    ASSERT_FALSE(twelve.slots.empty());
    for (const auto& [type, slot] : twelve.slots) {
        // The landing minute counted from 10 April 00:00 (axis day 100), and the hour it ends in.
        const long minute = std::lround((slot.landing - 100) * 1440);
        const int hour = static_cast<int>((minute + 59) / 60);
        EXPECT_TRUE(kHourlyRain.count(hour)) << "type " << type << " landed at minute " << minute;
    }
    for (const int interval : {10, 15, 60}) {
        const ScabResult got = runScab(readRun(interval));
        EXPECT_EQ(got.lines, twelve.lines) << interval;
        ASSERT_EQ(got.slots.size(), twelve.slots.size()) << interval;
        for (std::size_t i = 0; i < got.slots.size(); ++i) {
            EXPECT_EQ(got.slots[i].first, twelve.slots[i].first) << interval;
            EXPECT_NEAR(got.slots[i].second.landing, twelve.slots[i].second.landing, 1e-9) << interval;
            EXPECT_NEAR(got.slots[i].second.infection, twelve.slots[i].second.infection, 1e-9) << interval;
            EXPECT_NEAR(got.slots[i].second.severity, twelve.slots[i].second.severity, 1e-6) << interval;
        }
    }
}
