// The powdery mildew model over a season of weather: the same year of 10-minute records as the scab
// benchmark is the field's archive in a register of its own, and MILDMOD runs through the host core as
// TILMA32 --run does. Runs over a season, half a year and a whole year show how the cost grows with the
// length of the run; the model-only benchmark feeds the same readings to the model, its minute buffer
// and the windows of every model day, then works out the forecasts and summary of three blocks,
// without the host, archive and database around them.
//
// The benchmarks named "Beside" run two things in turn and report their ratio ("A/B") and the heap
// each needed: the run through the host beside the model alone, and the year beside the half year.
//
//   build/release/bench/mildew_bench --benchmark_filter=Beside

#include "TILMADB32.h"
#include "forecast.h"
#include "mildew_season.h"
#include "orchard_bench_support.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The register with the mildew model's answers for the field (moderate conidia, one block of Cox with
// its full bloom and shoot stop), once per process.
std::string mildewField() {
    static const std::string field = [] {
        const std::string id = tilma::bench::prepareRegister(MILDEW_MODEL_FILE, "MILDMOD");
        tilma::bench::sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + id + ", 'A')");
        TDB_RegisterInfo("1", id.c_str(), "MILDMOD");
        TDB_GetNumberOfBlocks();
        TDB_SetActiveBlock(0);
        TDB_SetInfo(3, "AppleVariety", "Cox");
        TDB_AddEvent(2, 0, "2013/04/20 00:00:00", "ORVA", "Full Bloom - Cox", 5, "Cox");
        TDB_AddEvent(2, 0, "2013/06/20 00:00:00", "ORVA", "Shoot Growth Stops - Cox", 7, "Cox");
        TDB_SetInfo(2, "AutoFinishDate", "0");
        TDB_SetInfo(2, "PMConidia", "2.Moderate");
        return id;
    }();
    return field;
}

void BM_MildewRun(benchmark::State& state) {
    tilma::bench::runSpan(state, "MILDMOD", mildewField());
}
BENCHMARK(BM_MildewRun)->DenseRange(0, tilma::bench::kSpans - 1)->Unit(benchmark::kMillisecond);

// The model alone over the readings of a run.
void mildewAlone(const std::vector<tilma::orchard::Reading>& input) {
    using namespace tilma::mildew;
    static const SummaryInput blocks{
        "Bench",
        "2.Moderate",
        2013,
        {{"Cox", "High", 110, 171}, {"Gala", std::nullopt, 0, 0}, {"Discovery", "Low", 108, 166}}};
    MildewModel model;
    std::size_t lines = 0;
    MildewSeason season(model, 1, [&lines](const GraphLines& l) { lines += l.infection.size(); });
    for (const tilma::orchard::Reading& r : input)
        season.store(r);
    season.finish();
    const SummaryTable table = buildSummary(blocks, model.records(), false);
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(table.rowCount);
}

std::vector<tilma::orchard::Reading> mildewReadings(int days) {
    // On the model's axis of 2013: 1 January 00:00 is 1.0, the graphs' first day.
    return tilma::bench::seasonReadings(days, [](int minutes) { return 1 + minutes / 1440.0; });
}

void BM_MildewModelOnly(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading> input = mildewReadings(static_cast<int>(state.range(0)));
    for (auto _ : state)
        mildewAlone(input);
}
BENCHMARK(BM_MildewModelOnly)->Arg(182)->Arg(364)->Unit(benchmark::kMillisecond);

void BM_MildewHostBesideModel(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading> input =
        mildewReadings(tilma::bench::kSpanDays[state.range(0)]);
    tilma::bench::hostBesideModel(state, "MILDMOD", mildewField(), [&input] { mildewAlone(input); });
}
BENCHMARK(BM_MildewHostBesideModel)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MildewYearBesideHalfYear(benchmark::State& state) {
    tilma::bench::yearBesideHalfYear(state, "MILDMOD", mildewField());
}
BENCHMARK(BM_MildewYearBesideHalfYear)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tilma::bench::runBenchmarksInPrivateHome(argc, argv);
}
