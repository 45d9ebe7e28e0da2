// The fireblight model over a season of weather: the same year of 10-minute records as the scab
// benchmark is the field's archive in a register of its own, and FIREMOD runs through the host core as
// TILMA32 --run does. Runs over a season, half a year and a whole year show how the cost grows with the
// length of the run; the model-only benchmark feeds the same readings to the model without the host,
// archive and database around it.
//
// The benchmarks named "Beside" run two things in turn and report their ratio ("A/B") and the heap
// each needed: the run through the host beside the model alone, and the year beside the half year.
//
//   build/release/bench/fire_bench --benchmark_filter=Beside

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "fire_season.h"
#include "orchard_bench_support.h"
#include "tilma/host/model_run.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using tilma::bench::sql;

// The register with the fireblight model's answers for the field (apples, one block of Cox in flower
// from 20 April to 5 May), once per process.
std::string fireField() {
    static const std::string field = [] {
        const std::string id = tilma::bench::prepareRegister(FIRE_MODEL_FILE, "FIREMOD");
        sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + id + ", 'A')");
        TDB_RegisterInfo("1", id.c_str(), "FIREMOD");
        TDB_GetNumberOfBlocks();
        TDB_SetActiveBlock(0);
        TDB_SetInfo(3, "AppleVariety", "Cox");
        TDB_AddEvent(2, 0, "2013/04/20 00:00:00", "ORVA", "Full Bloom - Cox", 5, "Cox");
        TDB_AddEvent(2, 0, "2013/05/05 00:00:00", "ORVA", "Petal Fall - Cox", 6, "Cox");
        TDB_SetInfo(2, "AutoFinishDate", "0");
        TDB_SetInfo(2, "fbVariety", "Apples");
        return id;
    }();
    return field;
}

void BM_FireRun(benchmark::State& state) {
    tilma::bench::runSpan(state, "FIREMOD", fireField());
}
BENCHMARK(BM_FireRun)->DenseRange(0, tilma::bench::kSpans - 1)->Unit(benchmark::kMillisecond);

// The model alone over the readings of a run.
void fireAlone(const std::vector<tilma::orchard::Reading>& input) {
    using namespace tilma::fireblight;
    FireModel model(kApplesSymptoms);
    double wet = 0;
    // The season starts on 1 January 2013, day 12054 since 1980.
    const int firstDay = static_cast<int>(TRH_DateToMinutes("2013/01/01 00:00:00") / 1440);
    FireSeason season(model, firstDay,
                      [&wet](const DayRecord&, const WindowValues& values) { wet += values.wetHours(); });
    for (const tilma::orchard::Reading& r : input)
        season.store(r);
    season.finish();
    model.close();
    benchmark::DoNotOptimize(wet);
}

std::vector<tilma::orchard::Reading> fireReadings(int days) {
    // Date-time day counts of 2013: 1 January 00:00 is day 12054 since 1980.
    const double newYear = TRH_DateToMinutes("2013/01/01 00:00:00") / 1440.0;
    return tilma::bench::seasonReadings(days, [newYear](int minutes) { return newYear + minutes / 1440.0; });
}

void BM_FireModelOnly(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading> input = fireReadings(static_cast<int>(state.range(0)));
    for (auto _ : state)
        fireAlone(input);
}
BENCHMARK(BM_FireModelOnly)->Arg(182)->Arg(364)->Unit(benchmark::kMillisecond);

void BM_FireHostBesideModel(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading> input = fireReadings(tilma::bench::kSpanDays[state.range(0)]);
    tilma::bench::hostBesideModel(state, "FIREMOD", fireField(), [&input] { fireAlone(input); });
}
BENCHMARK(BM_FireHostBesideModel)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FireYearBesideHalfYear(benchmark::State& state) {
    tilma::bench::yearBesideHalfYear(state, "FIREMOD", fireField());
}
BENCHMARK(BM_FireYearBesideHalfYear)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tilma::bench::runBenchmarksInPrivateHome(argc, argv);
}
