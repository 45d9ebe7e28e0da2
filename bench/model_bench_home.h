#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

// What the benchmarks that run a model through the host core share: a Home, settings folder and
// register of their own, so that they never touch the user's. The model services read their folders
// when they are loaded, so main() starts the program again with TILMA_HOME and TILMA_CONFIG set.
namespace tilma::bench {

// The folder of a directory code.
std::string folder(int code);

// Runs a statement on a database file with the sqlite3 tool; throws when it fails.
void sql(const std::string& database, const std::string& statement);

// In the private Home: the Sites, Models and Outputs folders, the plug-in file installed as
// MODELS/<stem>.DLL, a report compiler that does nothing, and a fresh register made by scripts/init-db,
// connected until the benchmarks have run. Returns the register's database file.
std::string prepareModelHome(const std::string& pluginFile, const std::string& stem);

// One of the two sides of a side-by-side benchmark: what readies it (not timed) and what is timed.
struct Side {
    std::function<void()> prepare;
    std::function<void()> run;
};

// Runs A and then B in every iteration (A B A B ...), each timed on the wall clock, so that the drift
// of a busy machine's speed falls on both alike. The counters give each side's median in milliseconds
// ("A_ms", "B_ms"), the median of the iterations' ratios of wall time ("A/B") and of processor time
// ("A/B_cpu", steadier where other programs share the processors), and the most heap each side
// needed beyond what it started with, in MiB ("A_MiB", "B_MiB"). Register it with UseManualTime().
void sideBySide(benchmark::State& state, const Side& a, const Side& b);

// The benchmark program's main(): without a private Home yet, makes one in a scratch folder, runs
// this program again inside it with the same arguments, removes the folder and ends the process with
// the run's exit code; inside it, runs the benchmarks and returns 0.
int runBenchmarksInPrivateHome(int argc, char** argv);

} // namespace tilma::bench
