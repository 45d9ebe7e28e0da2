// The pear psyllid model over a year of weather. The demo register of a first start (scripts/init-db
// and scripts/demo-data) in a Home of the program's own (model_bench_home.h): PSYLLID runs for the
// pear field through the host core as TILMA32 --run does, reading 2013's daily temperatures from the
// field's archive and 2014's from the backup archive. The model-only benchmark steps the population
// through a year of temperatures without the host, archive and database around it.

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "model_bench_home.h"
#include "population.h"
#include "spray_periods.h"
#include "temperatures.h"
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

void BM_PsyllidModelOnly(benchmark::State& state) {
    using namespace tilma::psyllid;
    // A year of Seattle-like days: minima from 1 to 13 deg C and maxima 8 degrees above, on a sine.
    TemperatureSeries year;
    for (int day = 1; day <= kDaysInYear; ++day) {
        const double minimum = 7 - 6 * std::cos((day - 20) * 2 * M_PI / 365);
        const std::string low = std::to_string(minimum), high = std::to_string(minimum + 8);
        year.setReply(day, "D", low.c_str(), high.c_str());
        year.setBackup(day, low.c_str(), high.c_str());
    }
    year.finish();
    for (auto _ : state) {
        YearRun run = simulateYear(year);
        postProcess(run.curves);
        benchmark::DoNotOptimize(sprayCodes(run.curves, run.firstLayingDay));
    }
}
BENCHMARK(BM_PsyllidModelOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tilma::bench::runBenchmarksInPrivateHome(argc, argv);
}
