// Date conversions sit on every time step of a model run: text to minutes and back.

#include "MODSVC32.h"

#include <benchmark/benchmark.h>

static void DateTextToMinutes(benchmark::State& state) {
    const char* dates[] = {"2005/04/20 07:27:00", "1980/01/01 00:00:00", "2099/12/31 23:59:00",
                           "2004/02/29 12:00:00"};
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TRH_DateToMinutes(dates[i++ & 3]));
}
BENCHMARK(DateTextToMinutes);

static void MinutesToDateText(benchmark::State& state) {
    char text[20];
    int minutes = 13307487;
    for (auto _ : state) {
        TRH_MinutesToDate(text, minutes);
        benchmark::DoNotOptimize(text);
        minutes += 12;
    }
}
BENCHMARK(MinutesToDateText);

// The step a model takes every 12 minutes: advance a date text in place.
static void IncrementDateText(benchmark::State& state) {
    char text[20] = "2005/03/01 00:00:00";
    for (auto _ : state) {
        TRH_IncDateTime(text, text, 12);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(IncrementDateText);
