// The apple scab model over a season of weather. A year of 10-minute records made from the hourly
// demo series (2013, linear between the hours, each hour's rain spread over its six records) is the
// field's archive in a register of its own; SCABMOD runs through the host core as TILMA32 --run does
// (silent, the register connected once). Runs over half a year and a whole year show that the cost
// grows with the length of the run alone; the model-only benchmarks feed the same readings to the
// model without the host, archive and database around it.
//
// The program gives itself a private Home and settings folder: the model services read their folders
// when they are loaded, so it starts itself again with TILMA_HOME and TILMA_CONFIG set.

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "scab_model.h"
#include "scab_season.h"
#include "tilma/archive/archive_file.h"
#include "tilma/archive/csv.h"
#include "tilma/host/model_run.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kPrivateHome[] = "TILMA_SCAB_BENCH_FOLDER";
constexpr char kArchiveKey[] = "13";
std::string fieldKey;

std::string folder(int code) {
    char path[200];
    return TRH_GetTILMADir(code, path, sizeof path);
}

// The hourly series as readings on the archive's 10-minute grid.
tilma::archive::Archive tenMinuteYear() {
    std::ifstream in(SHARED_DATA_DIR "/seattle-2013-hourly-derived.csv");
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
    tilma::archive::Archive year({"Air Temp", "Humidity", "Leaf wet", "Rainfall"});
    const int all[] = {0, 1, 2, 3};
    for (std::size_t r = 0; r + 1 < hourly.recordCount(); ++r) {
        const std::int64_t from = tilma::archive::toSeconds(
            *tilma::archive::parseStamp(tilma::archive::stampText(hourly.stamp(r))));
        for (int k = 0; k < 6; ++k) {
            const double w = k / 6.0;
            double values[4];
            for (int c = 0; c < 3; ++c)
                values[c] = hourly.value(r, c) + (hourly.value(r + 1, c) - hourly.value(r, c)) * w;
            values[3] = hourly.value(r + 1, 3) / 6;
            year.putRecord(tilma::archive::makeStamp(tilma::archive::fromSeconds(from + 600LL * k)), all,
                           values);
        }
    }
    return year;
}

void sql(const std::string& database, const std::string& statement) {
    const std::string command = "sqlite3 '" + database + "' \"" + statement + "\"";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("sqlite3 failed: " + statement);
}

void closeRegister() {
    TDB_DisconnectFromDatabase();
}

// The register, the archive, the plug-in and a report compiler that does nothing, once per process.
void prepare() {
    static const bool ready = [] {
        const fs::path root = std::getenv(kPrivateHome);
        for (int code : {TRH_DIR_SITES, TRH_DIR_MODELS, TRH_DIR_OUTPUTS})
            fs::create_directories(folder(code));
        fs::copy_file(SCAB_MODEL_FILE, folder(TRH_DIR_MODELS) + "/SCABMOD.DLL",
                      fs::copy_options::overwrite_existing);
        std::ofstream(folder(TRH_DIR_OUTPUTS) + "/NOCOMPILE") << "#!/bin/sh\nexit 0\n";
        fs::permissions(folder(TRH_DIR_OUTPUTS) + "/NOCOMPILE", fs::perms::owner_all);
        std::ofstream(root / "config" / "TILMA.INI") << "[Defaults]\nReportCompiler=NOCOMPILE\n";
        if (!tenMinuteYear().save(folder(TRH_DIR_SITES) + "/" + kArchiveKey + ".SMF"))
            throw std::runtime_error("cannot write the archive");

        const std::string database = (root / "TILMA32.db").string();
        setenv("ODBCINI", (root / "odbc.ini").c_str(), 1);
        const std::string init = "'" TILMA_SOURCE_DIR "/scripts/init-db' '" + database + "' >/dev/null";
        if (std::system(init.c_str()) != 0 || TDB_ConnectToDatabase() != 1)
            throw std::runtime_error("no register for the benchmark");
        std::atexit(closeRegister);
        TDB_AddFarm("Bench Farm");
        TDB_AddField("Seattle", "1");
        char field[32] = "";
        TDB_GetFieldID("Seattle", "1", field, sizeof field);
        fieldKey = field;
        TDB_AddArchive(kArchiveKey, "Seattle 2013");
        TDB_AttachArchiveToField(field, kArchiveKey);
        TRH_SetSilentMode(1);
        tilma::host::RunModelForField("SCABMOD", fieldKey); // registers the questions; no answers yet

        sql(database, "INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + fieldKey + ", 'A')");
        sql(database,
            "INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ('ORVARows','1'), ('ORVAColumns','3'), "
            "('ORVACust(1,1)','Cox'), ('ORVACust(2,1)','High'), ('ORVACust(3,1)','Low')");
        TDB_RegisterInfo("1", field, "SCABMOD");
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
        return true;
    }();
    (void)ready;
}

struct Span {
    const char* start;
    const char* finish;
};
constexpr Span kSpans[] = {{"2013/03/01 00:00:00", "2013/09/30 00:00:00"},
                           {"2013/01/01 00:00:00", "2013/07/01 00:00:00"},
                           {"2013/01/01 00:00:00", "2013/12/30 00:00:00"}};
const char* const kSpanNames[] = {"season (1 Mar - 30 Sep)", "half year", "year"};

void BM_ScabRun(benchmark::State& state) {
    prepare();
    const Span& span = kSpans[state.range(0)];
    state.SetLabel(kSpanNames[state.range(0)]);
    TDB_RegisterInfo("1", fieldKey.c_str(), "SCABMOD");
    TDB_SetInfo(2, "Start Date", span.start);
    TDB_SetInfo(2, "Finish Date", span.finish);
    for (auto _ : state)
        if (tilma::host::RunModelForField("SCABMOD", fieldKey) != 2)
            state.SkipWithError("the run wrote no outputs");
}
BENCHMARK(BM_ScabRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The readings of a run, every 12 minutes on the model axis of 2013.
std::vector<tilma::orchard::Reading> readings(int days) {
    static const tilma::archive::Archive year = tenMinuteYear();
    std::vector<tilma::orchard::Reading> all;
    for (std::size_t r = 0; r < year.recordCount() && all.size() < static_cast<std::size_t>(days) * 120;
         r += 6)
        for (int k = 0; k < 5; ++k) {
            // Each reading takes the record at or before its minute.
            const std::size_t at = r + static_cast<std::size_t>(k * 6 / 5);
            all.push_back({1 + (r / 6 * 60 + k * 12) / 1440.0, year.value(at, 0), year.value(at, 1),
                           year.value(at, 3), year.value(at, 2) > 99 ? 1.0 : 0.0});
        }
    return all;
}

void BM_ScabModelOnly(benchmark::State& state) {
    const std::vector<tilma::orchard::Reading> input = readings(static_cast<int>(state.range(0)));
    using namespace tilma::scab;
    for (auto _ : state) {
        const SporeSelection both = SporeSelection::fromAnswer("Both");
        ScabModel model(2013, both, SummerWindow{90, 300});
        std::size_t lines = 0;
        ScabSeason season(model, both, [&lines](const GraphLines& l) { lines += l.leafScab.size(); });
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
    if (!std::getenv(kPrivateHome)) {
        char made[] = "/tmp/tilma-scab-bench-XXXXXX";
        if (!::mkdtemp(made))
            return 1;
        const fs::path root = made;
        fs::create_directories(root / "home");
        fs::create_directories(root / "config");
        setenv(kPrivateHome, made, 1);
        setenv("TILMA_HOME", (root / "home").c_str(), 1);
        setenv("TILMA_CONFIG", (root / "config").c_str(), 1);
        const int status = std::system(("'/proc/" + std::to_string(getpid()) + "/exe'" +
                                        [&] {
                                            std::string arguments;
                                            for (int i = 1; i < argc; ++i)
                                                arguments += " '" + std::string(argv[i]) + "'";
                                            return arguments;
                                        }())
                                           .c_str());
        fs::remove_all(root);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
