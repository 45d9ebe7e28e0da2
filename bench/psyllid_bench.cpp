// The pear psyllid model over a year of weather. The demo register of a first start (scripts/init-db
// and scripts/demo-data) in a Home of the program's own (model_bench_home.h): PSYLLID runs for the
// pear field through the host core as TILMA32 --run does, reading 2013's daily temperatures from the
// field's archive and 2014's from the backup archive. The model-only benchmark steps the population
// through a year of temperatures without the host, archive and database around it.
//
// BM_PsyllidHostBesideModel runs the year through the host and the model alone in turn and reports
// their ratio ("A/B"): build/release/bench/psyllid_bench --benchmark_filter=Beside

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "model_bench_home.h"
#include "population.h"
#include "spray_periods.h"
#include "temperatures.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_run.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string pearField;

void prepare() {
    static const bool ready = [] {
        const std::string database = tilma::bench::prepareModelHome(PSYLLID_MODEL_FILE, "PSYLLID");
        const std::string home = tilma::bench::folder(TRH_DIR_HOME);
        fs::copy_file(SMFTOOL_PROGRAM, home + "/SMFTOOL", fs::copy_options::overwrite_existing);
        const std::string demo = "'" TILMA_SOURCE_DIR "/scripts/demo-data' '" + database + "' >/dev/null";
        if (std::system(demo.c_str()) != 0)
            throw std::runtime_error("no demo data for the benchmark");
        char field[32] = "";
        TDB_GetFieldID("Pear Orchard", "1", field, sizeof field);
        pearField = field;
        TRH_SetSilentMode(1);
        // The report's compile, which TILMA32 --run makes in its own process, is left out.
        tilma::host::hostState().hooks.compileReport = [](const std::string&, const std::string&,
                                                          const std::string&) {
            return std::optional<int>(0);
        };
        return true;
    }();
    (void)ready;
}

void BM_PsyllidRun(benchmark::State& state) {
    prepare();
    for (auto _ : state)
        if (tilma::host::runModelForField("PSYLLID", pearField) != 2)
            state.SkipWithError("the run wrote no outputs");
}
BENCHMARK(BM_PsyllidRun)->Unit(benchmark::kMillisecond);

// A year of Seattle-like days: minima from 1 to 13 deg C and maxima 8 degrees above, on a sine.
const tilma::psyllid::TemperatureSeries& yearOfDays() {
    static const tilma::psyllid::TemperatureSeries year = [] {
        using namespace tilma::psyllid;
        TemperatureSeries days;
        for (int day = 1; day <= kDaysInYear; ++day) {
            const double minimum = 7 - 6 * std::cos((day - 20) * 2 * M_PI / 365);
            const std::string low = std::to_string(minimum), high = std::to_string(minimum + 8);
            days.setReply(day, "D", low.c_str(), high.c_str());
            days.setBackup(day, low.c_str(), high.c_str());
        }
        days.finish();
        return days;
    }();
    return year;
}

// The model alone over the year: the population, its curves and the spray periods.
void psyllidAlone() {
    using namespace tilma::psyllid;
    YearRun run = simulateYear(yearOfDays());
    postProcess(run.curves);
    benchmark::DoNotOptimize(sprayCodes(run.curves, run.firstLayingDay));
}

void BM_PsyllidModelOnly(benchmark::State& state) {
    for (auto _ : state)
        psyllidAlone();
}
BENCHMARK(BM_PsyllidModelOnly)->Unit(benchmark::kMillisecond);

void BM_PsyllidHostBesideModel(benchmark::State& state) {
    prepare();
    state.SetLabel("A host, B model alone: year");
    tilma::bench::sideBySide(state,
                             {nullptr,
                              [] {
                                  if (tilma::host::runModelForField("PSYLLID", pearField) != 2)
                                      throw std::runtime_error("the run wrote no outputs");
                              }},
                             {nullptr, psyllidAlone});
}
BENCHMARK(BM_PsyllidHostBesideModel)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tilma::bench::runBenchmarksInPrivateHome(argc, argv);
}
