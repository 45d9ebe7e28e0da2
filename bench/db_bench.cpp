// Reading one answer and writing one answer through the whole stack: statement assembly, dialect
// translation, unixODBC and the SQLite driver, on a register made by scripts/init-db.

#include "TILMADB32.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path benchFolder;

void closeBenchRegister() {
    TDB_DisconnectFromDatabase();
    std::filesystem::remove_all(benchFolder);
}

// A register of its own in a temporary folder, connected, with farm 1, field 1 and one answer.
void openBenchRegister() {
    static const bool ready = [] {
        benchFolder = std::filesystem::temp_directory_path() / ("tilma-db-bench-" + std::to_string(getpid()));
        const auto& folder = benchFolder;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string ini = (folder / "odbc.ini").string();
        setenv("ODBCINI", ini.c_str(), 1);
        const std::string command =
            "'" TILMA_SOURCE_DIR "/scripts/init-db' '" + (folder / "TILMA32.db").string() + "' >/dev/null";
        if (std::system(command.c_str()) != 0 || TDB_ConnectToDatabase() != 1)
            throw std::runtime_error("no register for the benchmark");
        std::atexit(closeBenchRegister);
        TDB_AddFarm("Home");
        TDB_AddField("North", "1");
        TDB_RegisterInfo("1", "1", "SCABMOD");
        TDB_Register(2, "Variety", "Main variety", "", "", 1, 30, 0.0, 0.0);
        TDB_SetInfo(2, "VARIETY", "Cox");
        return true;
    }();
    (void)ready;
}

void BM_QuickInfoRead(benchmark::State& state) {
    openBenchRegister();
    char answer[101];
    for (auto _ : state) {
        if (TDB_QuickInfo(2, "VARIETY", answer, sizeof answer) != 1)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_QuickInfoRead);

void BM_SetInfoWrite(benchmark::State& state) {
    openBenchRegister();
    for (auto _ : state)
        if (TDB_SetInfo(2, "VARIETY", "Bramley's Seedling") != 1)
            state.SkipWithError("write failed");
}
BENCHMARK(BM_SetInfoWrite);

} // namespace
