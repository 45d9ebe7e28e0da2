#pragma once

#include "tilma/archive/archive_file.h"
#include "tilma/orchard/weather_buffer.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// What the orchard models' benchmarks share: a year of weather, a register of their own in a private
// Home and settings folder, and the readings of a run for the model-only benchmarks.
namespace tilma::bench {

// The hourly demo series of 2013 on a 10-minute grid: linear between the hours, each hour's rain
// spread over its six records.
archive::Archive tenMinuteYear();

// The readings a run takes every 12 minutes from 1 January 2013 00:00, `days` days of them: each
// reading takes the record at or before its minute, and its time is `time` of the minutes since
// 1 January 00:00.
std::vector<orchard::Reading> seasonReadings(int days, const std::function<double(int minutes)>& time);

// Once per process: the year as archive "13" of field "Seattle" of farm "Bench Farm" in a register
// of its own, the plug-in in the Models folder as <stem>.DLL, a report compiler that does nothing,
// silent mode, and a first run that registers the model's questions. Returns the field ID.
std::string prepareRegister(const char* modelFile, const char* stem);
// A statement on that register, outside the library.
void sql(const std::string& statement);

// The body of a run benchmark: the model runs through the host core for the field (as TILMA32 --run
// does) over the span numbered state.range(0): 0 a season (1 March to 30 September 2013), 1 the first
// half of 2013, 2 the whole year. The field's other answers must be given.
void runSpan(benchmark::State& state, const char* stem, const std::string& field);
inline constexpr int kSpans = 3;

// The benchmarks' main: the model services read their folders when they are loaded, so the program
// starts itself again with TILMA_HOME and TILMA_CONFIG in a fresh folder, runs the benchmarks there
// and removes the folder.
int runBenchmarksInPrivateHome(int argc, char** argv);

} // namespace tilma::bench
