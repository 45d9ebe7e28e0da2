// The powdery mildew model over the demo season (data/demo: March to September 2013, hourly), read
// every 12 minutes as a run reads it (linear between the hours): the one-minute buffer, the windows of
// every model day, and the forecasts and summary of three blocks. A month, three months and the
// whole season show that the cost grows with the length of the run alone.
#include "forecast.h"
#include "mildew_season.h"
#include "tilma/archive/archive_file.h"
#include "tilma/archive/csv.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// The season's readings every 12 minutes on the model axis of 2013 (1 March 00:00 is day 60).
const std::vector<tilma::orchard::Reading>& seasonReadings() {
    static const std::vector<tilma::orchard::Reading> readings = [] {
        std::ifstream in(TILMA_SOURCE_DIR "/data/demo/seattle-2013-hourly-season.csv");
        std::stringstream text;
        text << in.rdbuf();
        tilma::archive::Archive hourly;
        std::string error;
        const std::vector<tilma::archive::CsvColumn> columns = {{"air_temp", "Air Temp"},
                                                                {"humidity", "Humidity"},
                                                                {"leaf_wet", "Leaf wet"},
                                                                {"rainfall", "Rainfall"}};
        if (!tilma::archive::readCsv(text.str(), columns, hourly, error))
            throw std::runtime_error(error);
        std::vector<tilma::orchard::Reading> all;
        for (std::size_t r = 0; r + 1 < hourly.recordCount(); ++r)
            for (int k = 0; k < 5; ++k) {
                const double w = k / 5.0;
                const auto at = [&](int c) {
                    return hourly.value(r, c) + (hourly.value(r + 1, c) - hourly.value(r, c)) * w;
                };
                all.push_back({60 + (r * 60 + k * 12) / 1440.0, at(0), at(1), at(3), at(2) > 99 ? 1.0 : 0.0});
            }
        return all;
    }();
    return readings;
}

void BM_MildewSeason(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading>& all = seasonReadings();
    const std::size_t count = std::min(all.size(), static_cast<std::size_t>(state.range(0)) * 120);
    using namespace tilma::mildew;
    SummaryInput input{
        "Bench",
        "2.Moderate",
        2013,
        {{"Cox", "High", 112, 171}, {"Gala", std::nullopt, 0, 0}, {"Discovery", "Low", 108, 166}}};
    for (auto _ : state) {
        MildewModel model;
        std::size_t lines = 0;
        MildewSeason season(model, 60, [&lines](const GraphLines& l) { lines += l.infection.size(); });
        for (std::size_t i = 0; i < count; ++i)
            season.store(all[i]);
        season.finish();
        const SummaryTable table = buildSummary(input, model.records(), false);
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(table.rowCount);
    }
    state.SetLabel(std::to_string(state.range(0)) + " days");
}
BENCHMARK(BM_MildewSeason)->Arg(30)->Arg(91)->Arg(213)->Unit(benchmark::kMillisecond);

} // namespace
