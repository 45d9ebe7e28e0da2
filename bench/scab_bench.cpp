// The apple scab model over a season of weather. A year of 10-minute records made from the hourly
// demo series (2013, linear between the hours, each hour's rain spread over its six records) is the
// field's archive in a register of its own; SCABMOD runs through the host core as TILMA32 --run does
// (silent, the register connected once). Runs over half a year and a whole year show that the cost
// grows with the length of the run alone; the model-only benchmarks feed the same readings to the
// model without the host, archive and database around it.

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "orchard_bench_support.h"
#include "scab_model.h"
#include "scab_season.h"
#include "tilma/host/model_run.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using tilma::bench::sql;

// The register with the scab model's answers for the field, once per process.
std::string scabField() {
    static const std::string field = [] {
        const std::string id = tilma::bench::prepareRegister(SCAB_MODEL_FILE, "SCABMOD");
        sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + id + ", 'A')");
        sql("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ('ORVARows','1'), ('ORVAColumns','3'), "
            "('ORVACust(1,1)','Cox'), ('ORVACust(2,1)','High'), ('ORVACust(3,1)','Low')");
        TDB_RegisterInfo("1", id.c_str(), "SCABMOD");
        TDB_GetNumberOfBlocks();
        TDB_SetActiveBlock(0);
        TDB_SetInfo(3, "AppleVariety", "Cox");
        TDB_SetInfo(3, "ScabConidia", "2.Moderate");
        TDB_AddEvent(2, 0, "2013/04/20 00:00:00", "ORVA", "Full Bloom - Cox", 5, "Cox");
        const char* answers[][2] = {{"AutoFinishDate", "0"},
                                    {"ScabSpore", "Both"},
                                    {"SummerStart Date", "2013/03/31 00:00:00"},
                                    {"SummerFinish Date", "2013/10/27 00:00:00"},
                                    {"ScabAscospore", "1.High"}};
        for (const auto& answer : answers)
            TDB_SetInfo(2, answer[0], answer[1]);
        return id;
    }();
    return field;
}

void BM_ScabRun(benchmark::State& state) {
    tilma::bench::runSpan(state, "SCABMOD", scabField());
}
BENCHMARK(BM_ScabRun)->DenseRange(0, tilma::bench::kSpans - 1)->Unit(benchmark::kMillisecond);

void BM_ScabModelOnly(benchmark::State& state) {
    // On the model's axis of 2013: 1 January 00:00 is 1.0.
    const std::vector<tilma::orchard::Reading> input = tilma::bench::seasonReadings(
        static_cast<int>(state.range(0)), [](int minutes) { return 1 + minutes / 1440.0; });
    using namespace tilma::scab;
    for (auto _ : state) {
        const SporeSelection both = SporeSelection::fromAnswer("Both");
        ScabModel model(2013, both, SummerWindow{90, 300});
        std::size_t lines = 0;
        ScabSeason season(model, both, 1, [&lines](const GraphLines& l) { lines += l.leafScab.size(); });
        for (const tilma::orchard::Reading& r : input)
            season.store(r);
        season.finish();
        model.close();
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ScabModelOnly)->Arg(182)->Arg(364)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tilma::bench::runBenchmarksInPrivateHome(argc, argv);
}
