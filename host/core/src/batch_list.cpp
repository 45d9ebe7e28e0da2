// TILMA32 --batch: the multiple-run file without the window.

#include "tilma/host/batch_list.h"

#include "tilma/host/batch_run.h"

#include "TILMADB32.h"

#include "tilma/platform/text.h"

#include <charconv>

namespace tilma::host {

namespace {

constexpr int kMostJobs = 64;

} // namespace

std::optional<BatchListOptions> parseBatchListArguments(const std::vector<std::string>& words) {
    BatchListOptions options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--jobs" && i + 1 < words.size()) {
            const std::string& count = words[++i];
            const auto [end, failed] =
                std::from_chars(count.data(), count.data() + count.size(), options.jobs);
            if (failed != std::errc() || end != count.data() + count.size() || options.jobs < 1 ||
                options.jobs > kMostJobs)
                return std::nullopt;
        } else if (word.starts_with("-") || !options.file.empty()) {
            return std::nullopt;
        } else {
            options.file = word;
        }
    }
    if (options.file.empty())
        return std::nullopt;
    return options;
}

std::string batchEntryLine(const RunListEntry& entry, const BatchEntryResult& result) {
    // The keys come from a file anyone may have written: control bytes in them are shown escaped.
    return "field " + platform::printable(entry.fieldKey, kRunListModelKeyBytes) + ", " +
           platform::printable(entry.modelKey, kRunListModelKeyBytes) + ": " +
           (result.ok ? std::string("ok") : "failed: " + result.problem);
}

int runBatchList(const BatchListOptions& options, std::ostream& lines, std::ostream& errors) {
    std::vector<RunListEntry> entries;
    std::string problem;
    if (!readRunListFile(options.file, entries, problem)) {
        errors << "TILMA32: the multiple-run file " << options.file << " cannot be read: " << problem << "\n";
        return kBatchListNotStarted;
    }
    bool allRan = true;
    if (options.jobs == 1 || entries.size() < 2) {
        // One after the other in this process, on one connection to the register. A run waits for
        // its report compiler to end before the next one starts, so the pause the window keeps
        // between entries is not needed here.
        TDB_ConnectToDatabase(); // each run connects again (and retries) too
        for (const RunListEntry& entry : entries) {
            BatchEntryResult result;
            result.ok = runModelInBatch(entry.modelKey, entry.fieldKey, result.problem) == kBatchRunOutputs;
            allRan = allRan && result.ok;
            lines << batchEntryLine(entry, result) << std::endl;
        }
        TDB_DisconnectFromDatabase();
    } else {
        const std::vector<BatchEntryResult> results = runBatchJobs(entries, options.jobs, errors);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            allRan = allRan && results[i].ok;
            lines << batchEntryLine(entries[i], results[i]) << "\n";
        }
        lines.flush();
    }
    return allRan ? kBatchListAllRan : kBatchListEntryFailed;
}

} // namespace tilma::host
