// TILMA32 --batch-worker: one of the processes that run a batch's entries side by side.
//
// A worker runs entry after entry in its own working folder (the Sites, Reports and settings that its
// TILMA_CONFIG names), so its model plug-ins load once and its connection to the register stays open
// across entries. After each run it moves what the run left to the entry's own folder, where the batch
// finds it: the next run then starts in an empty folder, as a run of its own would.

#include "tilma/host/batch_list.h"

#include "batch_folders.h"
#include "host_support.h"
#include "tilma/host/batch_run.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"

#include "tilma/platform/locations.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <iostream>
#include <unistd.h>

namespace tilma::host {

namespace {

// The entry number of an order line, or 0 when the line holds none of the list.
std::size_t entryNumber(const std::string& line, std::size_t entries) {
    std::size_t number = 0;
    const auto [end, failed] = std::from_chars(line.data(), line.data() + line.size(), number);
    return failed == std::errc() && end == line.data() + line.size() && number <= entries ? number : 0;
}

// A run's problem on the answer's one line.
std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

} // namespace

int runBatchWorker(const std::string& listFile, const std::string& folder, std::istream& in,
                   std::ostream& out, std::ostream& errors) {
    std::vector<RunListEntry> entries;
    std::string problem;
    if (!readRunListFile(listFile, entries, problem)) {
        errors << "TILMA32: the multiple-run file " << listFile << " cannot be read: " << problem << "\n";
        return kBatchListNotStarted;
    }
    const int previousSilence = TRH_SilentMode();
    TRH_SetSilentMode(1);
    TDB_ConnectToDatabase(); // held across the entries; each run connects again (and retries) too
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    const std::string reports = tilmaDirectory(TRH_DIR_REPORTS);
    bool allRan = true;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t number = entryNumber(line, entries.size());
        if (number == 0) {
            out << oneLine(line) << ' ' << kBatchRunNoOutputs << " the list has no entry " << oneLine(line)
                << std::endl;
            allRan = false;
            continue;
        }
        const RunListEntry& entry = entries[number - 1];
        problem.clear();
        int code = runModelInBatch(entry.modelKey, entry.fieldKey, problem);
        const std::string entryFolder = batchEntryFolder(folder, number);
        std::string unmoved;
        if (!moveFolderContents(sites, platform::joinPath(entryFolder, "SITES"), unmoved) ||
            !moveFolderContents(reports, platform::joinPath(entryFolder, "REPORTS"), unmoved)) {
            code = kBatchRunNoOutputs;
            problem = unmoved;
        }
        allRan = allRan && code == kBatchRunOutputs;
        out << number << ' ' << code << ' ' << oneLine(problem) << std::endl;
    }
    TDB_DisconnectFromDatabase();
    TRH_SetSilentMode(previousSilence);
    return allRan ? kBatchListAllRan : kBatchListEntryFailed;
}

int runBatchWorkerOnStandardStreams(const std::string& listFile, const std::string& folder,
                                    std::ostream& errors) {
    // The answers keep the output to themselves: what a plug-in prints goes to the error output.
    std::cout.flush();
    const int answers = ::dup(STDOUT_FILENO);
    if (answers < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        errors << "TILMA32: the worker's output cannot be set up: " << std::strerror(errno) << "\n";
        return kBatchListNotStarted;
    }
    __gnu_cxx::stdio_filebuf<char> answerBuffer(answers, std::ios::out);
    std::ostream answerStream(&answerBuffer);
    return runBatchWorker(listFile, folder, std::cin, answerStream, errors);
}

} // namespace tilma::host
