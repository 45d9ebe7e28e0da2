#include "MODSVC32.h"
#include "SMFIO32.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

using namespace tilma::archive;

namespace {

// One archive on disk, opened through the library, and requests against it.
class MetReaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        SMFReadClose(handle_);
        SMFReadClose(backup_);
    }

    // Records every `stepMinutes` from `from` for `count` records, value = f(record index).
    template <typename F>
    static void fill(Archive& archive, int column, CivilTime from, int stepMinutes, int count, F f) {
        const int columns[] = {column};
        for (int i = 0; i < count; ++i) {
            const double v[] = {f(i)};
            archive.putRecord(makeStamp(fromSeconds(toSeconds(from) + std::int64_t{i} * stepMinutes * 60)),
                              columns, v);
        }
    }

    int open(const Archive& archive, const std::string& name = "SITE") {
        const std::string path = freshScratchFolder(name) + "/" + name + ".SMF";
        EXPECT_TRUE(archive.save(path));
        const int handle = SMFReadOpen(path.c_str(), 0);
        EXPECT_GE(handle, 0);
        return handle;
    }

    struct Answer {
        std::string status;
        std::optional<double> value; // the double of an "S" answer
        std::string date;            // dateTime after the call
        std::string low, high;       // texts at offsets 40 and 60
        std::string dateValue;       // the value buffer as text
    };

    Answer ask(const char* request, const char* date, const char* column = "Air Temp", int firstRule = -1) {
        char dateTime[40] = {};
        std::snprintf(dateTime, sizeof dateTime, "%s", date);
        char third[101] = {};
        char value[101] = {};
        char status[101] = {};
        std::strcpy(status, request);
        SMFReadData(handle_, backup_, rules_.data(), firstRule, dateTime, column, third, value, status);
        Answer a;
        a.status = status;
        a.date = dateTime;
        a.low = value + 40;
        a.high = value + 60;
        a.dateValue = value;
        // An "S" answer, or a leaf wetness estimated from humidity ("E").
        if ((a.status == request || a.status == "E") && std::strcmp(request, "S") == 0) {
            double v;
            std::memcpy(&v, value, 8);
            a.value = v;
        }
        return a;
    }

    int handle_ = -1;
    int backup_ = -1;
    std::vector<MissingDataRule> rules_;
};

constexpr CivilTime kMarch1{2004, 3, 1, 0, 0, 0};

} // namespace

TEST_F(MetReaderTest, ValuesAtRecordsAndBetweenThemByTheRules) {
    Archive archive({"Air Temp"});
    // Every 10 minutes on 1 March, with the readings of 06:00-08:50 missing (a 3-hour gap) and one
    // reading stored as -9999 at 12:00.
    fill(archive, 0, kMarch1, 10, 144, [](int i) {
        if (i >= 36 && i < 54)
            return kMissingValue;
        return i == 72 ? kMissingValue : static_cast<double>(i);
    });
    handle_ = open(archive);
    // Chain 0 -> 1: Interpolate up to 720 minutes, and a shorter Interpolate rule of 60 minutes.
    rules_ = {{720, SMF_RULE_INTERPOLATE, 1, 0},
              {60, SMF_RULE_INTERPOLATE, -1, 0},
              {120, SMF_RULE_INTERPOLATE, -1, 0}};

    EXPECT_EQ(ask("S", "2004/03/01 01:00:00").value, 6.0);
    EXPECT_EQ(ask("S", "2004/03/01 01:00:00").status, "S");
    EXPECT_EQ(ask("S", "2004/03/01 01:12:00", "Air Temp", 0).value, 7.2);
    // Without a rule only exact readings are served.
    EXPECT_EQ(ask("S", "2004/03/01 01:12:00").status, "XC");
    EXPECT_EQ(ask("S", "2004/03/01 01:10:00").value, 7.0);
    // The 3-hour gap (05:50 to 09:00): covered by the 720-minute rule, not by the 120-minute one.
    EXPECT_DOUBLE_EQ(*ask("S", "2004/03/01 07:24:00", "Air Temp", 0).value, 35 + (54.0 - 35) * 94 / 190);
    EXPECT_EQ(ask("S", "2004/03/01 07:24:00", "Air Temp", 2).status, "XC");
    // The stored -9999 counts as missing and is bridged.
    EXPECT_EQ(ask("S", "2004/03/01 12:00:00", "Air Temp", 0).value, 72.0);
    EXPECT_EQ(ask("S", "2004/03/01 12:00:00").status, "XC");
    // Before the first and after the last reading nothing is served; a column the archive lacks
    // neither. Requests going backwards in time are answered too.
    EXPECT_EQ(ask("S", "2004/02/29 23:55:00", "Air Temp", 0).status, "XC");
    EXPECT_EQ(ask("S", "2004/03/01 23:55:00", "Air Temp", 0).status, "XC");
    EXPECT_EQ(ask("S", "2004/03/01 00:30:00", "Humidity", 0).status, "XC");
    EXPECT_EQ(ask("S", "2004/03/01 00:30:00", "air temp", 0).value, 3.0);
    EXPECT_EQ(ask("S", "not a date", "Air Temp", 0).status, "XC");
}

// A date text means the same whatever was asked before it: the steps of a day, other separators, a
// time of day that is no time, a text without seconds or with more after them, and a new day.
TEST_F(MetReaderTest, ADateIsReadTheSameWhateverWasAskedBefore) {
    Archive archive({"Air Temp"});
    fill(archive, 0, kMarch1, 10, 2 * 144, [](int i) { return static_cast<double>(i); });
    handle_ = open(archive);
    const struct {
        const char* date;
        std::optional<double> value;
    } cases[] = {
        {"2004/03/01 01:00:00", 6},         {"2004/03/01 01:10:00", 7},   {"2004/03/01 23:50:00", 143},
        {"2004/03/01 24:00:00", {}},        {"2004/03/01 01:6:000", {}},  {"2004/03/01 02:00", 12},
        {"2004/03/01 02:10:00+024:00", 13}, {"2004/03/01T02:20:00", 14},  {"2004/03/01T02:30:00", 15},
        {"2004-03-01 02:40:00", 16},        {"2004/03/02 00:10:00", 145}, {"2004/03/01 00:10:00", 1},
        {"2004/03/02 00:10:00", 145},       {"2004/03/32 00:10:00", {}},  {"2004/03/02 01:00:60", {}},
        {"2004/03/02 00:20:00", 146},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ask("S", c.date).value, c.value) << c.date;
}

TEST_F(MetReaderTest, TheRuleWithTheSmallestCoveringToleranceDecides) {
    Archive archive({"Air Temp"});
    fill(archive, 0, kMarch1, 30, 3, [](int i) { return 10.0 * i; }); // 00:00, 00:30, 01:00
    fill(archive, 0, {2004, 3, 1, 6, 0, 0}, 30, 2, [](int) { return 100.0; });
    handle_ = open(archive);
    Archive mean({"Air Temp"});
    fill(mean, 0, {2003, 1, 1, 0, 0, 0}, 60, 24 * 365, [](int i) { return 1000.0 + i % 24; });
    backup_ = open(mean, "BACKUP");
    // Chain: Interpolate 720 -> Use Mean Data 45 -> (loops back to itself: the walk is cut).
    rules_ = {{720, SMF_RULE_INTERPOLATE, 1, 0}, {45, SMF_RULE_USE_MEAN_DATA, 1, 0}};

    // A 30-minute gap: the 45-minute rule is the smallest that covers it, and serves mean data for the
    // same day of the year (day 61: 1 March of 2004, 2 March of 2003) and time, interpolated there.
    EXPECT_DOUBLE_EQ(*ask("S", "2004/03/01 00:12:00", "Air Temp", 0).value, 1000.2);
    // A 5-hour gap: only the 720-minute rule covers it.
    EXPECT_EQ(ask("S", "2004/03/01 03:30:00", "Air Temp", 0).value, 20 + 80 * 0.5);
    // Without a backup archive, mean data finds nothing.
    SMFReadClose(backup_);
    backup_ = -1;
    EXPECT_EQ(ask("S", "2004/03/01 00:12:00", "Air Temp", 0).status, "XC");
}

TEST_F(MetReaderTest, ProbeAndDateRequests) {
    Archive archive({"Air Temp"});
    fill(archive, 0, kMarch1, 60, 24, [](int) { return kMissingValue; });
    fill(archive, 0, {2004, 3, 3, 12, 30, 15}, 60, 1, [](int) { return 5.0; });
    handle_ = open(archive);

    EXPECT_EQ(ask("", "2004/03/01 13:00:00").status, ""); // records, even if all missing
    EXPECT_EQ(ask("", "2004/03/02 00:00:00").status, "XD");
    EXPECT_EQ(ask("", "2004/03/03 23:48:00").status, "");
    EXPECT_EQ(ask("", "2004/03/04 00:00:00").status, "XD");
    EXPECT_EQ(ask("", "2004/02/29 23:59:00").status, "XD");

    EXPECT_EQ(ask("F", "").dateValue, "2004/03/01 00:00:00");
    EXPECT_EQ(ask("L", "").dateValue, "2004/03/03 12:30:15");
    EXPECT_EQ(ask("l", "").date, "2004/03/03 12:30:15");
    EXPECT_EQ(ask("f", "").date, "2004/03/01 00:00:00");
    EXPECT_EQ(ask("B", "").status, "B");
    EXPECT_EQ(ask("Q", "2004/03/01 00:00:00").status, "XC");
    // The model services' range helper asks "f" and "l" with no value buffer.
    char first[20] = "", last[20] = "", text[64] = "";
    static int handle;
    handle = handle_;
    TRH_GetSiteDataRange(
        text,
        [](char* date, const char* column, const char* third, char* value, char* status) {
            return SMFReadData(handle, -1, nullptr, -1, date, column, third, value, status);
        },
        first, last);
    EXPECT_STREQ(text, "Data range from 1 Mar 2004 to 3 Mar 2004");

    Archive empty({"Air Temp"});
    SMFReadClose(handle_);
    handle_ = open(empty, "EMPTY");
    EXPECT_EQ(ask("F", "").status, "XC");
    EXPECT_EQ(ask("l", "").status, "XC");
    EXPECT_EQ(ask("", "2004/03/01 00:00:00").status, "XD");
    EXPECT_EQ(ask("S", "2004/03/01 00:00:00").status, "XC");
}

TEST_F(MetReaderTest, DailyExtremesAtOffsetsFortyAndSixty) {
    Archive archive({"Air Temp"});
    // 1 March: hourly, 0 to 23 degrees. 2 March: hourly, with nothing from 05:00 to 09:00.
    // 3 March: no readings. 4 March: a single reading at noon.
    fill(archive, 0, kMarch1, 60, 24, [](int i) { return static_cast<double>(i); });
    fill(archive, 0, {2004, 3, 2, 0, 0, 0}, 60, 5, [](int i) { return -2.0 - i; });
    fill(archive, 0, {2004, 3, 2, 10, 0, 0}, 60, 14, [](int i) { return 8.5 + i; });
    fill(archive, 0, {2004, 3, 4, 12, 0, 0}, 60, 1, [](int) { return 4.0; });
    // 8 March: numbers of more digits than the texts keep.
    fill(archive, 0, {2004, 3, 8, 0, 0, 0}, 60, 2, [](int i) { return i == 0 ? -1.0 / 3 : 12345678901.5; });
    handle_ = open(archive);
    Archive mean({"Air Temp"});
    fill(mean, 0, {2001, 3, 3, 0, 0, 0}, 60, 24 * 2, [](int i) { return i < 24 ? 10.0 + i : -50.0; });
    backup_ = open(mean, "BACKUP");
    rules_ = {{720, SMF_RULE_INTERPOLATE, -1, 0}};

    Answer a = ask("D", "2004/03/01 00:00:00+024:00", "Air Temp", 0);
    EXPECT_EQ(a.low, "0");
    EXPECT_EQ(a.high, "23");
    EXPECT_EQ(a.status, "D");

    // The 5-hour gap is filled: status "I", extremes unchanged by interpolation within the day.
    a = ask("D", "2004/03/02 00:00:00+024:00", "Air Temp", 0);
    EXPECT_EQ(a.low, "-6");
    EXPECT_EQ(a.high, "21.5");
    EXPECT_EQ(a.status, "I");
    // Without a rule the gap stays: the recorded extremes, status unchanged.
    EXPECT_EQ(ask("D", "2004/03/02 00:00:00+024:00").status, "D");

    // A day without readings: the backup archive's day of the same day of the year (day 63:
    // 3 March 2004, 4 March 2001).
    a = ask("D", "2004/03/03 00:00:00+024:00", "Air Temp", 0);
    EXPECT_EQ(a.status, "B");
    EXPECT_EQ(a.low, "-50");
    EXPECT_EQ(a.high, "-50");
    // A shorter span, and without a backup nothing serves it.
    a = ask("D", "2004/03/01 06:00:00+003:00", "Air Temp", 0);
    EXPECT_EQ(a.low + " " + a.high, "6 8");
    SMFReadClose(backup_);
    backup_ = -1;
    a = ask("D", "2004/03/03 00:00:00+024:00", "Air Temp", 0);
    EXPECT_EQ(a.status, "D");
    EXPECT_EQ(a.low + " " + a.high, "-999 -999");
    // A single reading and unfillable gaps on both sides: the reading alone.
    a = ask("D", "2004/03/04 00:00:00", "Air Temp", 0);
    EXPECT_EQ(a.low + " " + a.high + " " + a.status, "4 4 D");
    EXPECT_EQ(ask("D", "2004/03/04 00:00:00", "Wind").status, "XC");
    // Ten significant digits, as "%.10g" writes them.
    a = ask("D", "2004/03/08 00:00:00", "Air Temp", 0);
    EXPECT_EQ(a.low + " " + a.high, "-0.3333333333 1.23456789e+10");
}

TEST_F(MetReaderTest, HandlesOpenCloseAndTheHarmlessMinusOne) {
    Archive archive({"Air Temp"});
    fill(archive, 0, kMarch1, 60, 2, [](int i) { return 1.0 * i; });
    handle_ = open(archive);
    EXPECT_EQ(SMFReadClose(-1), 0);
    EXPECT_EQ(SMFReadClose(12345), 0);
    const int second = SMFReadOpen((freshScratchFolder("SITE2") + "/../SITE/SITE.SMF").c_str(), 1);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, handle_);
    EXPECT_EQ(SMFReadClose(second), 1);
    EXPECT_EQ(SMFReadClose(second), 0);
    char status[101] = "S";
    char value[101] = {};
    char date[20] = "2004/03/01 00:00:00";
    EXPECT_EQ(SMFReadData(second, -1, nullptr, -1, date, "Air Temp", nullptr, value, status), -2);
    EXPECT_EQ(SMFReadData(handle_, 999, nullptr, -1, date, "Air Temp", nullptr, value, status), 1);
    // A closed slot is used again.
    const int reopened = SMFReadOpen((freshScratchFolder("SITE3") + "/../SITE/site.smf").c_str(), 0);
    EXPECT_EQ(reopened, second);
    SMFReadClose(reopened);
}

// Rainfall hourly on 1 March: each record holds the rain of the hour before it. 04:00 is stored as
// missing and 06:00-08:00 have no record at all.
class RainReadTest : public MetReaderTest {
protected:
    void SetUp() override {
        Archive archive({"Rainfall"});
        const double hourly[] = {0.5, 1.0, 0, 2.5, kMissingValue, 0.5, -1, -1, -1, 1.2, 0, 0};
        for (int hour = 0; hour < 12; ++hour)
            if (hourly[hour] >= 0 || hourly[hour] == kMissingValue)
                fill(archive, 0, {2004, 3, 1, hour, 0, 0}, 60, 1, [&](int) { return hourly[hour]; });
        handle_ = open(archive);
    }

    // The amounts of reads every 12 minutes from 00:00 to 11:00 ("XC" reads give -1).
    std::vector<double> everyTwelveMinutes(int firstRule) {
        std::vector<double> amounts;
        for (int minutes = 0; minutes <= 11 * 60; minutes += 12) {
            char date[32];
            std::snprintf(date, sizeof date, "2004/03/01 %02d:%02d:00", minutes / 60, minutes % 60);
            const Answer a = ask("S", date, "Rainfall", firstRule);
            amounts.push_back(a.value ? *a.value : -1);
        }
        return amounts;
    }

    static double sum(const std::vector<double>& amounts) {
        double total = 0;
        for (const double a : amounts)
            total += std::max(a, 0.0);
        return total;
    }
};

TEST_F(RainReadTest, EachReadGetsTheRainSinceThePreviousReadAndGapsCarryTheirNeighboursRate) {
    rules_ = {{720, SMF_RULE_INTERPOLATE, -1, 0}};
    const std::vector<double> got = everyTwelveMinutes(0);
    ASSERT_EQ(got.size(), 56u);
    // The first read reaches one record interval back: the whole 00:00 record. Then each hour's
    // rain comes in fifths.
    EXPECT_EQ(got[0], 0.5);
    for (const int read : {1, 5})
        EXPECT_NEAR(got[read], 0.2, 1e-12) << read;
    EXPECT_NEAR(got[6], 0, 1e-12);
    EXPECT_NEAR(got[11], 0.5, 1e-12);
    // 03:00-04:00, its record missing: the rate runs from 2.5 mm an hour down to the 0.5 of 05:00.
    EXPECT_NEAR(got[16], (2.5 + 2.1) / 2 * 0.2, 1e-12);
    EXPECT_NEAR(got[20], (0.9 + 0.5) / 2 * 0.2, 1e-12);
    // 05:00-08:00 without records: from 0.5 to the 1.2 mm an hour of the 09:00 record, which covers
    // only its own hour.
    EXPECT_NEAR(got[26], (0.5 + 0.5 + 0.7 * 0.2 / 3) / 2 * 0.2, 1e-12);
    EXPECT_NEAR(got[41], 1.2 / 5, 1e-12);
    // Recorded 5.7 mm, and 1.5 + 2.55 mm in the two gaps at their neighbours' rates.
    EXPECT_NEAR(sum(got), 5.7 + 1.5 + 2.55, 1e-9);

    // A second read at the same time has nothing new; a read back in time starts afresh.
    EXPECT_EQ(ask("S", "2004/03/01 11:00:00", "Rainfall", 0).value, 0.0);
    EXPECT_NEAR(*ask("S", "2004/03/01 01:00:00", "Rainfall", 0).value, 1.0, 1e-12);
}

TEST_F(RainReadTest, WithoutRulesOnlyRecordsAnswerAndTheRecordAfterAGapKeepsItsOwnAmount) {
    const std::vector<double> got = everyTwelveMinutes(-1);
    std::vector<double> answered;
    for (const double a : got)
        if (a >= 0)
            answered.push_back(a);
    // 00:00 to 03:00 and 05:00 as recorded, 09:00 its own 1.2 (the 5 hours before it are unknown), then 0.
    EXPECT_EQ(answered, (std::vector<double>{0.5, 1.0, 0, 2.5, 0.5, 1.2, 0, 0}));
    EXPECT_DOUBLE_EQ(sum(got), 5.7);
}

TEST_F(RainReadTest, UseMeanDataFillsAGapWithTheBackupArchivesRain) {
    Archive mean({"Rainfall"});
    fill(mean, 0, {2003, 1, 1, 0, 0, 0}, 60, 24 * 365, [](int) { return 0.6; });
    backup_ = open(mean, "BACKUP");
    rules_ = {{300, SMF_RULE_USE_MEAN_DATA, -1, 0}};
    EXPECT_EQ(ask("S", "2004/03/01 05:00:00", "Rainfall", 0).value, 0.5);
    EXPECT_NEAR(*ask("S", "2004/03/01 05:12:00", "Rainfall", 0).value, 0.12, 1e-12);
    EXPECT_NEAR(*ask("S", "2004/03/01 09:00:00", "Rainfall", 0).value, 0.6 * 2.8 + 1.2, 1e-12);
}

TEST_F(MetReaderTest, TwelveMinuteRainReadAtItsRecordsGivesEachRecordExactly) {
    Archive archive({"Rainfall"});
    const double amounts[] = {0.1, 0.7, 0.3, 0, 1.9, 0.2};
    fill(archive, 0, kMarch1, 12, 6, [&](int i) { return amounts[i]; });
    handle_ = open(archive);
    for (int i = 0; i < 6; ++i) {
        char date[32];
        std::snprintf(date, sizeof date, "2004/03/01 %02d:%02d:00", 12 * i / 60, 12 * i % 60);
        EXPECT_EQ(ask("S", date, "Rainfall").value, amounts[i]) << i;
    }
}

// Leaf wetness estimated from humidity: where the column has no value (a gap no other rule fills, or
// no column at all) a leaf is wet (100) at or above the rule's threshold and dry (0) below, with its
// own status; a rule that covers the gap still decides, and an estimate never takes a gap from it.
TEST_F(MetReaderTest, LeafWetnessEstimatedFromHumidity) {
    Archive archive({"Humidity", "Leaf wet"});
    // Hourly humidity 85, 88, 91, 94, 97, 100 from midnight; leaf wetness recorded at 00:00 and 01:00.
    fill(archive, 0, kMarch1, 60, 6, [](int i) { return 85.0 + 3 * i; });
    fill(archive, 1, kMarch1, 60, 2, [](int i) { return i == 0 ? 0.0 : 100.0; });
    handle_ = open(archive);
    // Chain 0: Interpolate 120 minutes -> Estimate at 90 %; chain 2: Estimate at 95 %.
    rules_ = {{120, SMF_RULE_INTERPOLATE, 1, 0},
              {90, SMF_RULE_ESTIMATE_FROM_HUMIDITY, -1, 0},
              {95, SMF_RULE_ESTIMATE_FROM_HUMIDITY, -1, 0}};
    const struct {
        const char* date;
        const char* column;
        int chain;
        const char* status;
        double value;
    } cases[] = {
        {"2004/03/01 01:00:00", "Leaf wet", 0, "S", 100},     // recorded
        {"2004/03/01 00:30:00", "Leaf wet", 0, "S", 50},      // the Interpolate rule covers the gap
        {"2004/03/01 02:00:00", "Leaf wet", 0, "E", 100},     // 91 %
        {"2004/03/01 01:48:00", "Leaf wet", 0, "E", 100},     // 88 + 3 * 0.8 = 90.4 %
        {"2004/03/01 01:36:00", "Leaf wet", 0, "E", 0},       // 89.8 %
        {"2004/03/01 03:00:00", "Leaf wet", 2, "E", 0},       // 94 %, below 95
        {"2004/03/01 04:00:00", "Leaf wet", 2, "E", 100},     // 97 %
        {"2004/03/01 04:00:00", "Leaf wetness", 2, "E", 100}, // a column the archive lacks
        {"2004/03/01 04:00:00", "Leaf wet", -1, "XC", -1},    // no estimate rule chosen
        {"2004/03/01 06:00:00", "Leaf wet", 2, "XC", -1},     // no humidity after the last reading
    };
    for (const auto& c : cases) {
        const Answer a = ask("S", c.date, c.column, c.chain);
        EXPECT_EQ(a.status, c.status) << c.date << " " << c.column;
        if (c.value >= 0) {
            EXPECT_EQ(a.value, c.value) << c.date << " " << c.column;
        }
    }
}
