// The apple scab model over a season of weather. A year of 10-minute records made from the hourly
// demo series (2013, linear between the hours, each hour's rain spread over its six records) is the
// field's archive in a register of its own; SCABMOD runs through the host core as TILMA32 --run does
// (silent, the register connected once, the report's compile left out). Runs over half a year and a
// whole year show that the cost grows with the length of the run alone; the model-only benchmarks
// feed the same readings to the model without the host, archive and database around it.
//
// The benchmarks named "Beside" run two things in turn and report their ratio ("A/B") and the heap
// each needed: the run through the host beside the model alone, the year beside the half year, and
// a season over ten years of records beside the same season over one year.
//
//   build/release/bench/scab_bench --benchmark_filter=Beside

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "orchard_bench_support.h"
#include "scab_model.h"
#include "scab_season.h"
#include "tilma/host/model_run.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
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

// The model alone over the readings of a run (on the model's axis of 2013: 1 January 00:00 is 1.0).
void scabAlone(const std::vector<tilma::orchard::Reading>& input) {
    using namespace tilma::scab;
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

std::vector<tilma::orchard::Reading> scabReadings(int days) {
    return tilma::bench::seasonReadings(days, [](int minutes) { return 1 + minutes / 1440.0; });
}

void BM_ScabModelOnly(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading> input = scabReadings(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scabAlone(input);
}
BENCHMARK(BM_ScabModelOnly)->Arg(182)->Arg(364)->Unit(benchmark::kMillisecond);

void BM_ScabHostBesideModel(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading> input = scabReadings(tilma::bench::kSpanDays[state.range(0)]);
    tilma::bench::hostBesideModel(state, "SCABMOD", scabField(), [&input] { scabAlone(input); });
}
BENCHMARK(BM_ScabHostBesideModel)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScabYearBesideHalfYear(benchmark::State& state) {
    tilma::bench::yearBesideHalfYear(state, "SCABMOD", scabField());
}
BENCHMARK(BM_ScabYearBesideHalfYear)->UseManualTime()->Unit(benchmark::kMillisecond);

// The season (1 March to 30 September 2013) run for the field over archive `a`, A, and over archive
// `b`, B, in turn.
void seasonOverArchives(benchmark::State& state, const std::string& field, const char* a, const char* b) {
    tilma::bench::setSpan("SCABMOD", field, 0);
    const auto over = [&field](const char* archive) {
        return tilma::bench::Side{[&field, archive] { TDB_AttachArchiveToField(field.c_str(), archive); },
                                  [&field] {
                                      tilma::bench::runOnce("SCABMOD", field);
                                  }};
    };
    tilma::bench::sideBySide(state, over(a), over(b));
    TDB_AttachArchiveToField(field.c_str(), "13");
}

// The season over ten years of 10-minute records, A, and over the last of them alone, B: the run
// reads its season, whatever lies before it.
void BM_ScabTenYearsBesideOneYear(benchmark::State& state) {
    const std::string field = scabField();
    static const bool made = [] {
        if (!tilma::bench::tenMinuteDecade().save(tilma::bench::folder(TRH_DIR_SITES) + "/DECADE.SMF"))
            throw std::runtime_error("cannot write the archive");
        TDB_AddArchive("DECADE", "Seattle 2004-2013");
        return true;
    }();
    (void)made;
    state.SetLabel("A 10-year archive, B 1-year archive: the same season");
    seasonOverArchives(state, field, "DECADE", "13");
}
BENCHMARK(BM_ScabTenYearsBesideOneYear)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with a three-day forecast beside each archive, which the run reads on into: continuing an
// archive by its forecast costs what the archive's end needs, not its length.
void BM_ScabForecastTenYearsBesideOneYear(benchmark::State& state) {
    const std::string field = scabField();
    static const bool made = [] {
        const std::string sites = tilma::bench::folder(TRH_DIR_SITES);
        using namespace tilma::archive;
        Archive forecast({"Air Temp", "Humidity", "Rainfall"});
        const int all[] = {0, 1, 2};
        for (int hour = 0; hour < 72; ++hour) {
            const double values[] = {4 + hour % 24 * 0.3, 85, hour % 5 == 0 ? 0.4 : 0};
            forecast.putRecord(makeStamp(fromSeconds(toSeconds({2014, 1, 1, 0, 0, 0}) + hour * 3600LL)), all,
                               values);
        }
        if (!tilma::bench::tenMinuteDecade().save(sites + "/DECADEF.SMF") ||
            !tilma::bench::tenMinuteYear().save(sites + "/YEARF.SMF") ||
            !forecast.save(sites + "/DECADEF~FC.SMF") || !forecast.save(sites + "/YEARF~FC.SMF"))
            throw std::runtime_error("cannot write the archives");
        TDB_AddArchive("DECADEF", "Seattle 2004-2013 and forecast");
        TDB_AddArchive("YEARF", "Seattle 2013 and forecast");
        return true;
    }();
    (void)made;
    state.SetLabel("A 10-year archive, B 1-year archive, each with a forecast: the same season");
    seasonOverArchives(state, field, "DECADEF", "YEARF");
}
BENCHMARK(BM_ScabForecastTenYearsBesideOneYear)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tilma::bench::runBenchmarksInPrivateHome(argc, argv);
}
