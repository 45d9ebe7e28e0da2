// The nectria canker model over a season of weather: the same year of 10-minute records as the scab
// benchmark is the field's archive in a register of its own, and NECTMOD runs through the host core as
// TILMA32 --run does. Runs over a season, half a year and a whole year show how the cost grows with the
// length of the run; the model-only benchmark feeds the same readings to the model and its minute
// buffer without the host, archive and database around it.
//
// The benchmarks named "Beside" run two things in turn and report their ratio ("A/B") and the heap
// each needed: the run through the host beside the model alone, and the year beside the half year.
//
//   build/release/bench/nectria_bench --benchmark_filter=Beside

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "nectria_season.h"
#include "orchard_bench_support.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The register with the nectria model's answers for the field (one block of Cox with its full bloom
// and leaf fall), once per process.
std::string nectriaField() {
    static const std::string field = [] {
        const std::string id = tilma::bench::prepareRegister(NECT_MODEL_FILE, "NECTMOD");
        tilma::bench::sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + id + ", 'A')");
        TDB_RegisterInfo("1", id.c_str(), "NECTMOD");
        TDB_GetNumberOfBlocks();
        TDB_SetActiveBlock(0);
        TDB_SetInfo(3, "AppleVariety", "Cox");
        const struct {
            const char* date;
            const char* stage;
            int index;
        } events[] = {{"2013/04/20 00:00:00", "Full Bloom", 5},
                      {"2013/09/20 00:00:00", "10% Leaf Fall", 9},
                      {"2013/10/01 00:00:00", "50% Leaf Fall", 10},
                      {"2013/10/10 00:00:00", "90% Leaf Fall", 11}};
        for (const auto& event : events)
            TDB_AddEvent(2, 0, event.date, "ORVA", (std::string(event.stage) + " - Cox").c_str(), event.index,
                         "Cox");
        TDB_SetInfo(2, "AutoFinishDate", "0");
        return id;
    }();
    return field;
}

void BM_NectriaRun(benchmark::State& state) {
    tilma::bench::runSpan(state, "NECTMOD", nectriaField());
}
BENCHMARK(BM_NectriaRun)->DenseRange(0, tilma::bench::kSpans - 1)->Unit(benchmark::kMillisecond);

// The model alone over the readings of a run.
void nectriaAlone(const std::vector<tilma::orchard::Reading>& input) {
    using namespace tilma::nectria;
    NectriaModel model;
    std::size_t lines = 0;
    NectriaSeason season(model, 1, [&lines](const GraphLines& l) { lines += l.infection.size(); });
    for (const tilma::orchard::Reading& r : input)
        season.store(r);
    season.finish();
    model.close();
    benchmark::DoNotOptimize(lines);
}

std::vector<tilma::orchard::Reading> nectriaReadings(int days) {
    // On the model's axis of 2013: 1 January 00:00 is 1.0.
    return tilma::bench::seasonReadings(days, [](int minutes) { return 1 + minutes / 1440.0; });
}

void BM_NectriaModelOnly(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading> input = nectriaReadings(static_cast<int>(state.range(0)));
    for (auto _ : state)
        nectriaAlone(input);
}
BENCHMARK(BM_NectriaModelOnly)->Arg(182)->Arg(364)->Unit(benchmark::kMillisecond);

void BM_NectriaHostBesideModel(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading> input =
        nectriaReadings(tilma::bench::kSpanDays[state.range(0)]);
    tilma::bench::hostBesideModel(state, "NECTMOD", nectriaField(), [&input] { nectriaAlone(input); });
}
BENCHMARK(BM_NectriaHostBesideModel)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NectriaYearBesideHalfYear(benchmark::State& state) {
    tilma::bench::yearBesideHalfYear(state, "NECTMOD", nectriaField());
}
BENCHMARK(BM_NectriaYearBesideHalfYear)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tilma::bench::runBenchmarksInPrivateHome(argc, argv);
}
