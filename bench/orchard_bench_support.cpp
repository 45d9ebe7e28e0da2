#include "orchard_bench_support.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "tilma/archive/csv.h"
#include "tilma/host/model_run.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tilma::bench {

namespace {

constexpr char kPrivateHome[] = "TILMA_ORCHARD_BENCH_FOLDER";
constexpr char kArchiveKey[] = "13";

std::string folder(int code) {
    char path[200];
    return TRH_GetTILMADir(code, path, sizeof path);
}

std::string registerFile() {
    return (fs::path(std::getenv(kPrivateHome)) / "TILMA32.db").string();
}

void closeRegister() {
    TDB_DisconnectFromDatabase();
}

} // namespace

archive::Archive tenMinuteYear() {
    std::ifstream in(DEMO_DATA_DIR "/seattle-2013-hourly-derived.csv");
    std::stringstream text;
    text << in.rdbuf();
    archive::Archive hourly;
    std::string error;
    const std::vector<archive::CsvColumn> columns = {{"air_temp", "Air Temp"},
                                                     {"humidity", "Humidity"},
                                                     {"leaf_wet", "Leaf wet"},
                                                     {"rainfall", "Rainfall"}};
    if (!archive::readCsv(text.str(), columns, hourly, error))
        throw std::runtime_error(error);
    archive::Archive year({"Air Temp", "Humidity", "Leaf wet", "Rainfall"});
    const int all[] = {0, 1, 2, 3};
    for (std::size_t r = 0; r + 1 < hourly.recordCount(); ++r) {
        const std::int64_t from =
            archive::toSeconds(*archive::parseStamp(archive::stampText(hourly.stamp(r))));
        for (int k = 0; k < 6; ++k) {
            const double w = k / 6.0;
            double values[4];
            for (int c = 0; c < 3; ++c)
                values[c] = hourly.value(r, c) + (hourly.value(r + 1, c) - hourly.value(r, c)) * w;
            values[3] = hourly.value(r + 1, 3) / 6;
            year.putRecord(archive::makeStamp(archive::fromSeconds(from + 600LL * k)), all, values);
        }
    }
    return year;
}

std::vector<orchard::Reading> seasonReadings(int days, const std::function<double(int minutes)>& time) {
    static const archive::Archive year = tenMinuteYear();
    std::vector<orchard::Reading> all;
    for (std::size_t r = 0; r < year.recordCount() && all.size() < static_cast<std::size_t>(days) * 120;
         r += 6)
        for (int k = 0; k < 5; ++k) {
            const std::size_t at = r + static_cast<std::size_t>(k * 6 / 5);
            all.push_back({time(static_cast<int>(r / 6 * 60) + k * 12), year.value(at, 0), year.value(at, 1),
                           year.value(at, 3), year.value(at, 2) > 99 ? 1.0 : 0.0});
        }
    return all;
}

void sql(const std::string& statement) {
    const std::string command = "sqlite3 '" + registerFile() + "' \"" + statement + "\"";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("sqlite3 failed: " + statement);
}

std::string prepareRegister(const char* modelFile, const char* stem) {
    static const std::string field = [&] {
        const fs::path root = std::getenv(kPrivateHome);
        for (int code : {TRH_DIR_SITES, TRH_DIR_MODELS, TRH_DIR_OUTPUTS})
            fs::create_directories(folder(code));
        fs::copy_file(modelFile, folder(TRH_DIR_MODELS) + "/" + stem + ".DLL",
                      fs::copy_options::overwrite_existing);
        std::ofstream(folder(TRH_DIR_OUTPUTS) + "/NOCOMPILE") << "#!/bin/sh\nexit 0\n";
        fs::permissions(folder(TRH_DIR_OUTPUTS) + "/NOCOMPILE", fs::perms::owner_all);
        std::ofstream(root / "config" / "TILMA.INI") << "[Defaults]\nReportCompiler=NOCOMPILE\n";
        if (!tenMinuteYear().save(folder(TRH_DIR_SITES) + "/" + kArchiveKey + ".SMF"))
            throw std::runtime_error("cannot write the archive");

        setenv("ODBCINI", (root / "odbc.ini").c_str(), 1);
        const std::string init = "'" TILMA_SOURCE_DIR "/scripts/init-db' '" + registerFile() + "' >/dev/null";
        if (std::system(init.c_str()) != 0 || TDB_ConnectToDatabase() != 1)
            throw std::runtime_error("no register for the benchmark");
        std::atexit(closeRegister);
        TDB_AddFarm("Bench Farm");
        TDB_AddField("Seattle", "1");
        char id[32] = "";
        TDB_GetFieldID("Seattle", "1", id, sizeof id);
        TDB_AddArchive(kArchiveKey, "Seattle 2013");
        TDB_AttachArchiveToField(id, kArchiveKey);
        TRH_SetSilentMode(1);
        host::RunModelForField(stem, id); // registers the questions; no answers yet
        return std::string(id);
    }();
    return field;
}

void runSpan(benchmark::State& state, const char* stem, const std::string& field) {
    struct Span {
        const char* start;
        const char* finish;
        const char* name;
    };
    static constexpr Span kSpanList[kSpans] = {
        {"2013/03/01 00:00:00", "2013/09/30 00:00:00", "season (1 Mar - 30 Sep)"},
        {"2013/01/01 00:00:00", "2013/07/01 00:00:00", "half year"},
        {"2013/01/01 00:00:00", "2013/12/30 00:00:00", "year"}};
    const Span& span = kSpanList[state.range(0)];
    state.SetLabel(span.name);
    TDB_RegisterInfo("1", field.c_str(), stem);
    TDB_SetInfo(2, "Start Date", span.start);
    TDB_SetInfo(2, "Finish Date", span.finish);
    for (auto _ : state)
        if (host::RunModelForField(stem, field) != 2)
            state.SkipWithError("the run wrote no outputs");
}

int runBenchmarksInPrivateHome(int argc, char** argv) {
    if (!std::getenv(kPrivateHome)) {
        char made[] = "/tmp/tilma-orchard-bench-XXXXXX";
        if (!::mkdtemp(made))
            return 1;
        const fs::path root = made;
        fs::create_directories(root / "home");
        fs::create_directories(root / "config");
        setenv(kPrivateHome, made, 1);
        setenv("TILMA_HOME", (root / "home").c_str(), 1);
        setenv("TILMA_CONFIG", (root / "config").c_str(), 1);
        std::string self = "'/proc/" + std::to_string(getpid()) + "/exe'";
        for (int i = 1; i < argc; ++i)
            self += " '" + std::string(argv[i]) + "'";
        const int status = std::system(self.c_str());
        fs::remove_all(root);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tilma::bench
