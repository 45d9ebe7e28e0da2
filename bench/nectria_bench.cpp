// The nectria model over the demo season (data/demo: March to September 2013, hourly), read every 12
// minutes as a run reads the archive (linear between the hours) and fed to the model and its minute
// buffer without the host, archive and database around it. A quarter and the whole seven months show
// that the cost grows with the length of the run alone.
#include "nectria_season.h"
#include "tilma/archive/csv.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// The readings of the demo season on the model axis of 2013 (1 March is day 60).
const std::vector<tilma::orchard::Reading>& season() {
    static const std::vector<tilma::orchard::Reading> readings = [] {
        std::ifstream in(TILMA_SOURCE_DIR "/data/demo/seattle-2013-hourly-season.csv");
        std::stringstream text;
        text << in.rdbuf();
        tilma::archive::Archive hourly;
        std::string error;
        if (!tilma::archive::readCsv(text.str(), {}, hourly, error))
            throw std::runtime_error(error);
        std::vector<tilma::orchard::Reading> all;
        for (std::size_t r = 0; r + 1 < hourly.recordCount(); ++r)
            for (int k = 0; k < 5; ++k) {
                const auto at = [&](int column) {
                    return hourly.value(r, column) +
                           (hourly.value(r + 1, column) - hourly.value(r, column)) * k / 5;
                };
                all.push_back({60 + (static_cast<double>(r) * 60 + k * 12) / 1440, at(0), at(1), at(3),
                               at(2) > 99 ? 1.0 : 0.0});
            }
        return all;
    }();
    return readings;
}

void BM_NectriaModelOnly(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading>& all = season();
    const std::size_t count = std::min(all.size(), static_cast<std::size_t>(state.range(0)) * 120);
    for (auto _ : state) {
        tilma::nectria::NectriaModel model;
        std::size_t lines = 0;
        tilma::nectria::NectriaSeason run(
            model, [&lines](const tilma::nectria::GraphLines& l) { lines += l.infection.size(); });
        for (std::size_t i = 0; i < count; ++i)
            run.store(all[i]);
        run.finish();
        model.close();
        benchmark::DoNotOptimize(lines);
    }
    state.SetLabel(std::to_string(count / 120) + " days");
}
BENCHMARK(BM_NectriaModelOnly)->Arg(91)->Arg(214)->Unit(benchmark::kMillisecond);

} // namespace
