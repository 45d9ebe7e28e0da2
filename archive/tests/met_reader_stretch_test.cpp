// An archive file read a stretch at a time: every answer is the one the whole archive in memory
// gives, a season reads about its season, and a file that changes under an open reader breaks nothing.
#include "scratch.h"
#include "tilma/archive/forecast_join.h"
#include "tilma/archive/met_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tilma::archive;

namespace {

constexpr CivilTime kStart{2004, 2, 20, 0, 0, 0};
constexpr int kDays = 20;
const char* const kColumns[] = {"Air Temp", "Leaf wet", "Rainfall"};

// 20 days of 10-minute records from 20 February 2004, with what a reader must step over: a stretch
// of missing temperatures, two days without leaf wetness, six hours without any record, and records
// stamped 30 February and 1 March 24:00 (no real time) among the others.
Archive weather() {
    Archive archive({"Air Temp", "Leaf wet", "Rainfall"});
    const int all[] = {0, 1, 2};
    for (int i = 0; i < kDays * 144; ++i) {
        if (i >= 700 && i < 736)
            continue;
        const double temperature = i >= 300 && i < 330 ? kMissingValue : 5 + (i * 7 % 23) * 0.5;
        const double wet = i >= 1400 && i < 1688 ? kMissingValue : (i % 9 < 4 ? 100.0 : 0.0);
        const double rain = i % 13 == 0 ? kMissingValue : (i % 5) * 0.2;
        const double values[] = {temperature, wet, rain};
        archive.putRecord(makeStamp(fromSeconds(toSeconds(kStart) + std::int64_t{i} * 600)), all, values);
    }
    const double odd[] = {1, 2, 3};
    archive.putRecord(makeStamp({2004, 2, 30, 12, 0, 0}), all, odd);
    archive.putRecord(makeStamp({2004, 3, 1, 24, 0, 0}), all, odd);
    return archive;
}

// One answer of a reader, as the buffers hold it after the request.
std::string answerOf(MetReader& reader, const MetReader* backup, const std::vector<MissingDataRule>& rules,
                     const char* request, const std::string& date, const char* column, int firstRule) {
    char dateTime[64] = {};
    std::snprintf(dateTime, sizeof dateTime, "%s", date.c_str());
    char value[101] = {};
    char status[101] = {};
    std::strcpy(status, request);
    const int result = reader.answer(backup, rules.data(), firstRule, dateTime, column, value, status);
    return std::to_string(result) + "|" + status + "|" + dateTime + "|" + std::string(value, 8) + "|" +
           (value + 40) + "|" + (value + 60);
}

std::string dateText(std::int64_t seconds) {
    return formatDateText(fromSeconds(seconds));
}

// A run's requests: the day probe and every column every 12 minutes, a day before the archive to a
// day after it; then each day's extremes, jumps back to the start and forth, and the end dates.
std::vector<std::string> answersOf(MetReader& reader, const MetReader* backup) {
    // Interpolate up to 2 hours, use the backup's mean data up to 3 days.
    const std::vector<MissingDataRule> rules = {{120, SMF_RULE_INTERPOLATE, 1, 0},
                                                {4320, SMF_RULE_USE_MEAN_DATA, -1, 0}};
    std::vector<std::string> answers;
    const std::int64_t first = toSeconds(kStart) - 86400;
    const std::int64_t last = toSeconds(kStart) + (kDays + 1) * std::int64_t{86400};
    for (std::int64_t t = first; t <= last; t += 720) {
        answers.push_back(answerOf(reader, backup, rules, "", dateText(t), "Air Temp", -1));
        for (const char* column : kColumns)
            answers.push_back(
                answerOf(reader, backup, rules, "S", dateText(t), column, column[0] == 'L' ? 1 : 0));
    }
    for (std::int64_t day = first; day <= last; day += 86400)
        for (const char* column : kColumns)
            answers.push_back(answerOf(reader, backup, rules, "D", dateText(day) + "+024:00", column, 0));
    for (const std::int64_t t : {first + 86400 + 3600, last - 86400, first + 5 * 86400})
        for (const char* column : kColumns)
            answers.push_back(answerOf(reader, backup, rules, "S", dateText(t), column, 0));
    for (const char* request : {"F", "L", "f", "l"})
        answers.push_back(answerOf(reader, backup, rules, request, "", "Air Temp", -1));
    return answers;
}

std::string saved(const Archive& archive, const std::string& name) {
    const std::string path = freshScratchFolder("stretch-" + name) + "/" + name + ".SMF";
    EXPECT_TRUE(archive.save(path));
    return path;
}

} // namespace

TEST(MetReaderStretches, AnswerAsTheWholeArchiveDoes) {
    const std::string path = saved(weather(), "SITE");
    Archive backupArchive({"Air Temp", "Leaf wet", "Rainfall"});
    const int all[] = {0, 1, 2};
    for (int hour = 0; hour < 24 * 60; ++hour) {
        const double values[] = {hour % 24 * 1.0, 0, 0.1};
        backupArchive.putRecord(makeStamp(fromSeconds(toSeconds({2001, 2, 1, 0, 0, 0}) + hour * 3600LL)), all,
                                values);
    }
    const std::string backupPath = saved(backupArchive, "BACKUP");
    // The same file with two records of the 24th in the wrong order: read whole and sorted.
    std::string bytes = fileBytes(path);
    ArchiveHeader header;
    ASSERT_EQ(parseHeader(bytes, static_cast<long long>(bytes.size()), header), kArchiveOk);
    const auto at = [&](std::size_t record) {
        return header.headerLength + record * header.recordLength;
    };
    const std::string record = bytes.substr(at(600), header.recordLength);
    bytes.replace(at(600), header.recordLength, bytes.substr(at(601), header.recordLength));
    bytes.replace(at(601), header.recordLength, record);
    const std::string unsorted = freshScratchFolder("stretch-UNSORTED") + "/UNSORTED.SMF";
    writeBytes(unsorted, bytes);

    for (const std::string& file : {path, unsorted}) {
        Archive whole;
        ASSERT_EQ(Archive::load(file, whole), kArchiveOk);
        Archive wholeBackup;
        ASSERT_EQ(Archive::load(backupPath, wholeBackup), kArchiveOk);
        MetReader inMemory(whole);
        MetReader backupInMemory(wholeBackup);
        const std::vector<std::string> expected = answersOf(inMemory, &backupInMemory);
        for (const std::size_t block : {std::size_t{3}, std::size_t{50}, MetReader::kBlockRecords}) {
            SCOPED_TRACE(file + ", stretches of " + std::to_string(block));
            std::unique_ptr<MetReader> reader;
            std::unique_ptr<MetReader> backup;
            ASSERT_EQ(MetReader::open(file, reader, block), kArchiveOk);
            ASSERT_EQ(MetReader::open(backupPath, backup, block), kArchiveOk);
            const std::vector<std::string> answers = answersOf(*reader, backup.get());
            ASSERT_EQ(answers.size(), expected.size());
            for (std::size_t i = 0; i < answers.size(); ++i)
                ASSERT_EQ(answers[i], expected[i]) << "request " << i;
        }
    }
}

// A forecast continues an archive read a stretch at a time as it continues the archive joined in
// memory: request by request the same answers, into the forecast's hours (cut into the archive's
// 10-minute records) and its added column; a forecast with nothing after the last reading continues
// nothing.
TEST(MetReaderStretches, AForecastContinuesTheArchiveAsTheJoinDoes) {
    const std::string path = saved(weather(), "FORECAST-SITE");
    const std::int64_t lastReading = toSeconds(kStart) + (kDays * 144 - 1) * 600LL;
    const auto forecastFrom = [](std::int64_t from, int hours) {
        Archive forecast({"rainfall", "Air Temp", "Humidity"});
        const int all[] = {0, 1, 2};
        for (int hour = 0; hour < hours; ++hour) {
            const double values[] = {hour % 4 * 0.4, 9 + hour * 0.25,
                                     hour % 7 == 3 ? kMissingValue : 80.0 - hour};
            forecast.putRecord(makeStamp(fromSeconds(from + hour * 3600LL)), all, values);
        }
        return forecast;
    };
    const std::vector<MissingDataRule> rules = {{120, SMF_RULE_INTERPOLATE, -1, 0}};
    const auto answers = [&](MetReader& reader) {
        std::vector<std::string> all;
        for (std::int64_t t = lastReading - 86400; t <= lastReading + 3 * 86400; t += 720) {
            all.push_back(answerOf(reader, nullptr, rules, "", dateText(t), "Air Temp", -1));
            for (const char* column : {"Air Temp", "Rainfall", "Humidity", "Leaf wet"})
                all.push_back(answerOf(reader, nullptr, rules, "S", dateText(t), column, 0));
        }
        for (std::int64_t day = lastReading - 86400; day <= lastReading + 3 * 86400; day += 86400)
            all.push_back(answerOf(reader, nullptr, rules, "D", dateText(day) + "+024:00", "Humidity", 0));
        for (const char* request : {"F", "L", "f", "l"})
            all.push_back(answerOf(reader, nullptr, rules, request, "", "Air Temp", -1));
        return all;
    };
    // From six hours before the last reading, and wholly before it.
    for (const std::int64_t start : {lastReading - 6 * 3600 + 600, lastReading - 40 * 3600}) {
        const Archive forecast = forecastFrom(start, 36);
        Archive joined;
        ASSERT_EQ(Archive::load(path, joined), kArchiveOk);
        const std::optional<Stamp> seam = appendForecast(joined, forecast);
        EXPECT_EQ(seam.has_value(), start > lastReading - 36 * 3600);
        MetReader inMemory(joined);
        const std::vector<std::string> expected = answers(inMemory);
        for (const std::size_t block : {std::size_t{3}, std::size_t{50}, MetReader::kBlockRecords}) {
            SCOPED_TRACE("stretches of " + std::to_string(block));
            std::unique_ptr<MetReader> reader;
            std::optional<Stamp> continued;
            ASSERT_EQ(MetReader::openWithForecast(path, forecast, continued, reader, block), kArchiveOk);
            EXPECT_EQ(continued, seam);
            const std::vector<std::string> got = answers(*reader);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i], expected[i]) << "request " << i;
        }
    }
}

// A day in the middle of a long archive reads about a stretch around it, not the archive.
TEST(MetReaderStretches, ADayReadsItsStretchNotTheArchive) {
    const std::string path = saved(weather(), "LONG");
    std::unique_ptr<MetReader> reader;
    ASSERT_EQ(MetReader::open(path, reader, 64), kArchiveOk);
    EXPECT_EQ(reader->recordsInMemory(), 0u) << "opening reads no records";
    const std::vector<MissingDataRule> rules = {{120, SMF_RULE_INTERPOLATE, -1, 0}};
    for (int step = 0; step < 120; ++step) {
        const std::string date = dateText(toSeconds({2004, 3, 2, 0, 0, 0}) + step * 720);
        answerOf(*reader, nullptr, rules, "", date, "Air Temp", -1);
        for (const char* column : kColumns)
            answerOf(*reader, nullptr, rules, "S", date, column, 0);
    }
    // The day, the leaf-wetness gap around it, and the doubling of the stretch as it grows: a few
    // days of the archive's twenty.
    EXPECT_GT(reader->recordsInMemory(), 144u);
    EXPECT_LT(reader->recordsInMemory(), 5u * 144u);
}

// The file is cut to its first days while the reader is open: what the reader has read stays, what
// is gone is answered as missing, and nothing fails.
TEST(MetReaderStretches, AFileCutUnderAnOpenReaderEndsItsRecords) {
    const std::string path = saved(weather(), "CUT");
    std::unique_ptr<MetReader> reader;
    ASSERT_EQ(MetReader::open(path, reader, 16), kArchiveOk);
    const std::vector<MissingDataRule> rules;
    EXPECT_EQ(answerOf(*reader, nullptr, rules, "S", "2004/02/20 01:00:00", "Air Temp", -1).substr(0, 4),
              "1|S|");
    ArchiveHeader header;
    ASSERT_EQ(readArchiveHeader(path, header), kArchiveOk);
    std::filesystem::resize_file(path, header.headerLength + 500 * header.recordLength + 7);
    EXPECT_EQ(answerOf(*reader, nullptr, rules, "S", "2004/02/22 00:00:00", "Air Temp", -1).substr(0, 4),
              "1|S|");
    EXPECT_EQ(answerOf(*reader, nullptr, rules, "S", "2004/03/05 00:00:00", "Air Temp", -1).substr(0, 5),
              "0|XC|");
    EXPECT_EQ(answerOf(*reader, nullptr, rules, "", "2004/03/05 00:00:00", "Air Temp", -1).substr(0, 5),
              "0|XD|");
}
