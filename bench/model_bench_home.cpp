/*
 * Gives the model benchmarks a scratch Home, settings folder and register of their own, and times
 * two pieces of work side by side. main() calls runBenchmarksInPrivateHome, which in the first
 * process makes the scratch folder and starts the program again with the environment set. In that
 * second process prepareModelHome fills the folder and connects the register, and the benchmarks
 * run, with sideBySide timing their two sides and heapPeakDuring measuring their heap.
 */
#include "model_bench_home.h"

#include "heap_peak.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "tilma/models/model_plugin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace tilma::bench {

namespace {

// Names the environment variable that holds the scratch folder; when it is set, the process is the
// restarted one inside that folder.
constexpr char kPrivateHome[] = "TILMA_MODEL_BENCH_FOLDER";

} // namespace

std::string folder(int code) {
    char path[200];
    return TRH_GetTILMADir(code, path, sizeof path);
}

void sql(const std::string& database, const std::string& statement) {
    const std::string command = "sqlite3 '" + database + "' \"" + statement + "\"";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("sqlite3 failed: " + statement);
}

// Must run only in the restarted process, since the scratch root is read from kPrivateHome. The
// report compiler installed is a shell script that only exits 0, named as ReportCompiler in
// TILMA.INI.
std::string prepareModelHome(const std::string& pluginFile, const std::string& stem) {
    const fs::path root = std::getenv(kPrivateHome);
    for (int code : {TRH_DIR_SITES, TRH_DIR_MODELS, TRH_DIR_OUTPUTS})
        fs::create_directories(folder(code));
    fs::copy_file(pluginFile, models::modelPluginPath(stem), fs::copy_options::overwrite_existing);
    std::ofstream(folder(TRH_DIR_OUTPUTS) + "/NOCOMPILE") << "#!/bin/sh\nexit 0\n";
    fs::permissions(folder(TRH_DIR_OUTPUTS) + "/NOCOMPILE", fs::perms::owner_all);
    std::ofstream(root / "config" / "TILMA.INI") << "[Defaults]\nReportCompiler=NOCOMPILE\n";

    const std::string database = (root / "TILMA32.db").string();
    setenv("ODBCINI", (root / "odbc.ini").c_str(), 1);
    const std::string init = "'" TILMA_SOURCE_DIR "/scripts/init-db' '" + database + "' >/dev/null";
    // A failing init-db script, or a connect that answers anything but 1, stops the benchmarks
    // before any run.
    if (std::system(init.c_str()) != 0 || TDB_ConnectToDatabase() != 1)
        throw std::runtime_error("no register for the benchmark");
    return database;
}

namespace {

// Takes its vector by value so nth_element reorders a copy; with an even count it returns the
// upper of the two middle values, and it returns 0 when empty.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The processor time this process has used, in seconds.
double processorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

// prepare runs before either clock starts, so only run is timed and heap-measured. With A at 30 ms
// and B at 10 ms, an iteration records a ratio of 3 and reports 40 ms as its manual time; a B that
// took no time records a ratio of 0.
void sideBySide(benchmark::State& state, const Side& a, const Side& b) {
    std::vector<double> seconds[2];
    std::vector<double> processor[2];
    std::vector<double> ratios;
    std::vector<double> processorRatios;
    std::vector<double> mebibytes[2];
    const Side* sides[] = {&a, &b};
    for (auto _ : state) {
        double taken[2] = {};
        double used[2] = {};
        for (int side = 0; side < 2; ++side) {
            if (sides[side]->prepare)
                sides[side]->prepare();
            const double cpuStart = processorSeconds();
            const auto start = std::chrono::steady_clock::now();
            const std::size_t heap = heapPeakDuring(sides[side]->run);
            taken[side] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            used[side] = processorSeconds() - cpuStart;
            seconds[side].push_back(taken[side]);
            processor[side].push_back(used[side]);
            mebibytes[side].push_back(static_cast<double>(heap) / (1024.0 * 1024.0));
        }
        ratios.push_back(taken[1] > 0 ? taken[0] / taken[1] : 0);
        processorRatios.push_back(used[1] > 0 ? used[0] / used[1] : 0);
        state.SetIterationTime(taken[0] + taken[1]);
    }
    state.counters["A_ms"] = median(seconds[0]) * 1000;
    state.counters["B_ms"] = median(seconds[1]) * 1000;
    state.counters["A/B"] = median(ratios);
    state.counters["A/B_cpu"] = median(processorRatios);
    state.counters["A_MiB"] = median(mebibytes[0]);
    state.counters["B_MiB"] = median(mebibytes[1]);
}

int runBenchmarksInPrivateHome(int argc, char** argv) {
    if (!std::getenv(kPrivateHome)) {
        char made[] = "/tmp/tilma-model-bench-XXXXXX";
        if (!::mkdtemp(made))
            return 1;
        const fs::path root = made;
        fs::create_directories(root / "home");
        fs::create_directories(root / "config");
        setenv(kPrivateHome, made, 1);
        setenv("TILMA_HOME", (root / "home").c_str(), 1);
        setenv("TILMA_CONFIG", (root / "config").c_str(), 1);
        // The child is this same executable, reached through /proc, with each argument
        // single-quoted for the shell; it sees kPrivateHome set and so runs the benchmarks.
        std::string command = "'/proc/" + std::to_string(getpid()) + "/exe'";
        for (int i = 1; i < argc; ++i)
            command += " '" + std::string(argv[i]) + "'";
        const int status = std::system(command.c_str());
        fs::remove_all(root);
        // Leave without the model services' exit, which would write its folder table into the
        // settings folder just removed.
        std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Here and not at exit: the database library's own statics are gone by the time the exit
    // handlers registered during the run are called.
    TDB_DisconnectFromDatabase();
    return 0;
}

} // namespace tilma::bench
