// Reading a weather archive as a model run does: one year of 10-minute records in four columns,
// a reading every 12 minutes from 1 March to 30 September, each an "" probe and four "S" reads
// (every other one between two records, so interpolated by the column's rule).

#include "MODSVC32.h"
#include "SMFIO32.h"
#include "tilma/archive/archive_file.h"
#include "tilma/archive/csv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kColumns[] = {"Air Temp", "Humidity", "Leaf wet", "Rainfall"};

const std::string& yearArchive() {
    static const std::string path = [] {
        char folder[] = "/tmp/tilma-archive-bench-XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        tilma::archive::Archive archive({kColumns[0], kColumns[1], kColumns[2], kColumns[3]});
        const int columns[] = {0, 1, 2, 3};
        const std::int64_t start = tilma::archive::toSeconds({2005, 1, 1, 0, 0, 0});
        for (int i = 0; i < 365 * 144; ++i) {
            const double hour = (i % 144) / 6.0;
            const double values[] = {10 + 8 * std::sin(hour / 24 * 6.283), 70.0 + i % 30,
                                     (i / 36) % 4 ? 0.0 : 100.0,
                                     i % 97 == 0 ? tilma::archive::kMissingValue : 0.2};
            archive.putRecord(tilma::archive::makeStamp(tilma::archive::fromSeconds(start + i * 600LL)),
                              columns, values);
        }
        static const std::string created = folder;
        std::atexit([] { std::filesystem::remove_all(created); });
        const std::string file = created + "/YEAR.SMF";
        if (!archive.save(file))
            std::abort();
        return file;
    }();
    return path;
}

// The reading times of the season as date texts (the model's own date arithmetic is not measured).
std::vector<std::string> seasonTimes() {
    std::vector<std::string> times;
    char text[20];
    const int end = TRH_DateToMinutes("2005/10/01 00:00:00");
    for (int m = TRH_DateToMinutes("2005/03/01 00:00:00"); m < end; m += 12) {
        TRH_MinutesToDate(text, m);
        times.emplace_back(text);
    }
    return times;
}

struct Buffers {
    char date[40];
    char third[101];
    char value[101];
    char status[101];
};

void ModelSeason(benchmark::State& state) {
    const int handle = SMFReadOpen(yearArchive().c_str(), 0);
    MissingDataRule rules[4];
    for (int i = 0; i < 4; ++i)
        rules[i] = {720, SMF_RULE_INTERPOLATE, -1, 0};
    const std::vector<std::string> times = seasonTimes();
    Buffers b{};
    std::int64_t requests = 0;
    for (auto _ : state) {
        for (const std::string& time : times) {
            std::memcpy(b.date, time.c_str(), time.size() + 1);
            b.status[0] = '\0';
            SMFReadData(handle, -1, rules, 0, b.date, kColumns[0], b.third, b.value, b.status);
            for (int c = 0; c < 4; ++c) {
                std::strcpy(b.status, "S");
                SMFReadData(handle, -1, rules, c, b.date, kColumns[c], b.third, b.value, b.status);
                benchmark::DoNotOptimize(b.value);
            }
            requests += 5;
        }
    }
    SMFReadClose(handle);
    state.counters["requests"] = static_cast<double>(times.size() * 5);
    state.counters["time_per_request"] = benchmark::Counter(
        static_cast<double>(requests), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ModelSeason)->Unit(benchmark::kMillisecond);

// Requests in no order: each one a search over the year.
void RandomReads(benchmark::State& state) {
    const int handle = SMFReadOpen(yearArchive().c_str(), 0);
    MissingDataRule rule = {720, SMF_RULE_INTERPOLATE, -1, 0};
    std::vector<std::string> times = seasonTimes();
    std::shuffle(times.begin(), times.end(), std::mt19937(42));
    Buffers b{};
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& time = times[i++ % times.size()];
        std::memcpy(b.date, time.c_str(), time.size() + 1);
        std::strcpy(b.status, "S");
        SMFReadData(handle, -1, &rule, 0, b.date, kColumns[0], b.third, b.value, b.status);
        benchmark::DoNotOptimize(b.value);
    }
    SMFReadClose(handle);
}
BENCHMARK(RandomReads);

// Opening (reading and indexing) the year's archive, as every model call does.
void OpenYearArchive(benchmark::State& state) {
    for (auto _ : state)
        SMFReadClose(SMFReadOpen(yearArchive().c_str(), 0));
}
BENCHMARK(OpenYearArchive)->Unit(benchmark::kMillisecond);

// Text of `rows` one-minute records (525,960 rows: a year and a day), oldest or newest first. Months
// of 28 days keep the stamps simple and still in order.
std::string yearText(int rows, bool newestFirst) {
    constexpr int kDay = 1440, kMonth = 28 * kDay, kYear = 12 * kMonth;
    std::string text = "stamp,Air Temp\n";
    for (int i = 0; i < rows; ++i) {
        const int minute = newestFirst ? rows - 1 - i : i;
        const int inYear = minute % kYear;
        char line[64];
        std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d,%d\n", 2000 + minute / kYear,
                      1 + inYear / kMonth, 1 + inYear % kMonth / kDay, inYear % kDay / 60, inYear % 60,
                      i % 30);
        text += line;
    }
    return text;
}

// Importing text in order and newest first: both sort once, O(n log n).
void ImportText(benchmark::State& state) {
    const std::string text = yearText(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        tilma::archive::Archive archive;
        std::string error;
        benchmark::DoNotOptimize(tilma::archive::readCsv(text, {}, archive, error));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ImportText)
    ->ArgsProduct({{65'536, 525'960}, {0, 1}})
    ->ArgNames({"rows", "newestFirst"})
    ->Unit(benchmark::kMillisecond);

// Merging a month of older records into a long archive: one pass through both.
void MergeOlderRecords(benchmark::State& state) {
    tilma::archive::Archive year, month;
    std::string error;
    tilma::archive::readCsv(yearText(static_cast<int>(state.range(0)), false), {}, year, error);
    tilma::archive::readCsv(yearText(43'200, false), {}, month, error);
    for (auto _ : state) {
        tilma::archive::Archive merged = year;
        benchmark::DoNotOptimize(merged.merge(month));
    }
}
BENCHMARK(MergeOlderRecords)->Arg(525'960)->ArgName("rows")->Unit(benchmark::kMillisecond);

} // namespace
