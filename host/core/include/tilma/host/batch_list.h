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

// Runs the list of the options' file: with one job each entry in turn in this process, with more on
// worker processes (runBatchJobs). Writes one line per entry to `lines` in list order and problems
// to `errors`. A kBatchList* code.
int runBatchList(const BatchListOptions& options, std::ostream& lines, std::ostream& errors);

// Runs the entries `jobs` at a time on as many TILMA32 --batch-worker processes, each in a working
// folder of its own, then brings each entry's outputs and report into place in list order, so that
// the Sites folder ends as a run of the list one by one leaves it. One result per entry.
std::vector<BatchEntryResult> runBatchJobs(const std::vector<RunListEntry>& entries, int jobs,
                                           std::ostream& errors);

// TILMA32 --batch-worker FILE.MRP FOLDER, one of runBatchJobs' processes: reads entry numbers of the
// file (from 1), a line each, from `in`; runs each entry in this process in the folders its settings
// name, moves what the run left in its Sites and Reports folders to the entry's folder below FOLDER,
// and answers on `out` with a line "NUMBER CODE PROBLEM" (a kBatchRun* code; the problem, on one
// line, is empty after outputs). A kBatchList* code once the input ends.
int runBatchWorker(const std::string& listFile, const std::string& folder, std::istream& in,
                   std::ostream& out, std::ostream& errors);

// runBatchWorker on the process's standard input, answering on its standard output; everything else
// that would go to the standard output (what a plug-in prints) goes to the error output instead.
int runBatchWorkerOnStandardStreams(const std::string& listFile, const std::string& folder,
                                    std::ostream& errors);

} // namespace tilma::host
