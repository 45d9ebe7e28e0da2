#pragma once

#include "tilma/host/run_list.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// TILMA32 --batch FILE.MRP [--jobs N]: a multiple-run file without the window. Every entry runs in
// silent mode and has its report compiled; one line per entry tells how it went.
namespace tilma::host {

inline constexpr int kBatchListAllRan = 0;      // every entry made its report
inline constexpr int kBatchListEntryFailed = 1; // at least one entry made none
inline constexpr int kBatchListNotStarted = 2;  // bad arguments, or the file cannot be read

struct BatchListOptions {
    std::string file;
    int jobs = 1;
};

// The options of the words after --batch; nothing when they are not FILE [--jobs N] with N from 1 to 64.
std::optional<BatchListOptions> parseBatchListArguments(const std::vector<std::string>& words);

// What one entry came to: an empty problem when it made its report.
struct BatchEntryResult {
    bool ok = false;
    std::string problem;
};

// "field <key>, <model>: ok" or "field <key>, <model>: failed: <problem>", control bytes of the keys
// escaped (\xNN) as messages show them.
std::string batchEntryLine(const RunListEntry& entry, const BatchEntryResult& result);

// Runs the list of the options' file: with one job each entry in turn in this process, with more each
// in its own process (runBatchJobs). Writes one line per entry to `lines` in list order and problems
// to `errors`. A kBatchList* code.
int runBatchList(const BatchListOptions& options, std::ostream& lines, std::ostream& errors);

// Runs the entries `jobs` at a time, each as its own TILMA32 --run in a working folder of its own,
// then brings each entry's outputs and report into place in list order, so that the Sites folder
// ends as a run of the list one by one leaves it. One result per entry.
std::vector<BatchEntryResult> runBatchJobs(const std::vector<RunListEntry>& entries, int jobs,
                                           std::ostream& errors);

} // namespace tilma::host
