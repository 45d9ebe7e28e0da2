#pragma once

#include "model_bench_home.h"
#include "tilma/archive/archive_file.h"
#include "tilma/orchard/weather_buffer.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// What the orchard models' benchmarks share beyond the private Home of model_bench_home.h: a year of
// weather, a field over it in the register, and the readings of a run for the model-only benchmarks.
namespace tilma::bench {

// The hourly demo series of 2013 on a 10-minute grid: linear between the hours, each hour's rain
// spread over its six records.
archive::Archive tenMinuteYear();

// The same year's records in each year from 2004 to 2013 (leap years without a 29 February): ten
// years of 10-minute records, 525,600 of them.
archive::Archive tenMinuteDecade();

// The readings a run takes every 12 minutes from 1 January 2013 00:00, `days` days of them: each
// reading takes the record at or before its minute, and its time is `time` of the minutes since
// 1 January 00:00.
std::vector<orchard::Reading> seasonReadings(int days, const std::function<double(int minutes)>& time);

// Once per process: the model's Home (prepareModelHome), the year as archive "13" of field "Seattle"
// of farm "Bench Farm", silent mode, and a first run that registers the model's questions. Returns
// the field ID.
std::string prepareRegister(const char* modelFile, const char* stem);
// A statement on that register, outside the library.
void sql(const std::string& statement);

// The body of a run benchmark: the model runs through the host core for the field (as TILMA32 --run
// does) over the span numbered state.range(0): 0 a season (1 March to 30 September 2013), 1 the first
// half of 2013, 2 the whole year. The field's other answers must be given.
void runSpan(benchmark::State& state, const char* stem, const std::string& field);
inline constexpr int kSpans = 3;
// The days of the model-only runs that match spans 1 and 2 (1 January on).
inline constexpr int kSpanDays[kSpans] = {0, 182, 364};

// Makes span `span` the field's season.
void setSpan(const char* stem, const std::string& field, int span);
// One run through the host core, as a side of a side-by-side benchmark.
void runOnce(const char* stem, const std::string& field);

// Side by side: A the run through the host over span state.range(0) (1 or 2), B `alone`, the model
// without the host over the same days; "A/B" is the host's cost over the model's.
void hostBesideModel(benchmark::State& state, const char* stem, const std::string& field,
                     const std::function<void()>& alone);
// Side by side: A the run through the host over the year, B over its first half.
void yearBesideHalfYear(benchmark::State& state, const char* stem, const std::string& field);

} // namespace tilma::bench
