// Entries of a batch run side by side, in processes and working folders of their own.
//
// A model run owns its Sites folder while it runs: it deletes the previous run's files there, writes
// data sets under names of its own choosing, and hands its report compiler the [TILMA] Compiler
// value of TILMA.INI; the model services it calls keep one directory table and current folder per
// process. So each of the N jobs is a TILMA32 --batch-worker process with a folder of its own below
// <Sites>/.batch-XXXXXX/w<n>, the batch's working folder, named uniquely and locked (flock) by the
// batch for as long as it runs:
//   SITES    the run's Sites folder, with links to the weather archives of the real one;
//   REPORTS  where its compiler writes the report;
//   LOGGERS  empty, so the run collects no weather: the batch has collected it before, once per
//            archive, as two runs collecting into one archive at once would break it;
//   CONFIG   a copy of TILMA.INI naming these folders, for the run and its compiler.
// The batch hands each worker the number of the next entry nobody runs yet; the worker runs it and
// moves what the run left to <working folder>/<number>, so that every entry's outputs are kept apart.
// A worker that ends in a run (a plug-in that crashed) takes that entry down with it only: another
// one is started for the rest. The register is shared: it hands out report numbers one insert at a
// time.
//
// The workers end with the batch (platform::runProgramToEnd), and a batch that was killed leaves its
// working folder behind: the next batch clears it, once nothing holds its lock or the run lock of
// one of its jobs (a report compiler that outlived its run).

#include "tilma/host/batch_list.h"

#include "batch_folders.h"
#include "host_support.h"
#include "tilma/host/batch_run.h"
#include "tilma/host/host_services.h"
#include "tilma/host/model_run.h"
#include "tilma/host/report_compiler.h"
#include "tilma/host/run_lock.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/program_start.h"
#include "tilma/platform/settings_file.h"
#include "tilma/platform/text.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tilma::host {

namespace {

constexpr const char* kSettingsFile = "TILMA.INI";
constexpr std::size_t kDirectoryLength = 199; // what the directory table keeps of a folder
constexpr int kArchiveKeyCapacity = 100;

// [Directories] keys in the order of their directory codes.
constexpr const char* kDirectoryKeys[] = {"Home",  "Models",  "Help",    "Outputs",
                                          "Sites", "Loggers", "Reports", "Users"};

// The folder of a worker process.
struct Slot {
    std::string root;
    std::string sites;
    std::string reports;
    std::string config;
    std::string problem; // why the folder could not be made
    // The error output of each worker started in the folder, in turn (messages and alerts of its runs).
    std::vector<std::string> logs;
};

// What became of an entry.
struct Job {
    int code = -1;       // the worker's kBatchRun* code; -1 until it answered
    std::string problem; // why the run or its placing failed
};

std::string ownProgram() {
    std::error_code failed;
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    return failed ? std::string("TILMA32") : self.string();
}

// Lets the data source of each archive the entries' fields use collect new weather, once per source,
// under the Sites folder's run lock as a run would.
void collectNewWeather(const std::vector<RunListEntry>& entries) {
    const int previousSilence = TRH_SilentMode();
    TRH_SetSilentMode(1);
    if (TDB_ConnectToDatabase() == 1) {
        std::set<std::string> collected;
        for (const RunListEntry& entry : entries) {
            char archive[kArchiveKeyCapacity] = "";
            TDB_WhichArchiveToField(entry.fieldKey.c_str(), archive, sizeof archive);
            const std::string dataSource = archive[0] != '\0' ? dataSourceOfArchive(archive) : std::string();
            if (dataSource.empty() || !collected.insert(dataSource).second)
                continue;
            const RunLock lock(tilmaDirectory(TRH_DIR_SITES));
            runAutoCollection(dataSource);
        }
    }
    TDB_DisconnectFromDatabase();
    TRH_SetSilentMode(previousSilence);
}

bool prepareSlot(const std::string& folder, Slot& slot) {
    slot.root = folder;
    slot.sites = platform::joinPath(folder, "SITES");
    slot.reports = platform::joinPath(folder, "REPORTS");
    slot.config = platform::joinPath(folder, "CONFIG");
    const std::string loggers = platform::joinPath(folder, "LOGGERS");
    if (slot.sites.size() > kDirectoryLength || slot.reports.size() > kDirectoryLength) {
        slot.problem = "the working folder " + folder + " is too long a path";
        return false;
    }
    std::error_code failed;
    for (const std::string& made : {slot.sites, slot.reports, slot.config, loggers})
        fs::create_directories(made, failed);
    const std::string realSites = tilmaDirectory(TRH_DIR_SITES);
    for (const std::string& name : platform::filesWithSuffix(realSites, ".SMF"))
        if (!failed)
            fs::create_symlink(platform::joinPath(realSites, name), platform::joinPath(slot.sites, name),
                               failed);
    const std::string settings = platform::joinPath(slot.config, kSettingsFile);
    if (!failed && fs::exists(platform::settingsFilePath(kSettingsFile)))
        fs::copy_file(platform::settingsFilePath(kSettingsFile), settings, failed);
    std::vector<std::pair<std::string, std::string>> directories;
    for (int code = 0; code < int(std::size(kDirectoryKeys)); ++code)
        directories.emplace_back(kDirectoryKeys[code], tilmaDirectory(code));
    directories[TRH_DIR_SITES].second = slot.sites;
    directories[TRH_DIR_REPORTS].second = slot.reports;
    directories[TRH_DIR_LOGGERS].second = loggers;
    if (failed || !platform::writeProfileStrings(settings, "Directories", directories)) {
        slot.problem = "its working folder " + folder + " could not be made" +
                       (failed ? ": " + failed.message() : std::string());
        return false;
    }
    return true;
}

// The problem of a run that ended with `code` and said nothing of why.
std::string endedWith(int code) {
    return "its run ended with code " + std::to_string(code);
}

// Reads a worker's answer "NUMBER CODE PROBLEM" for entry `number` into `job`.
void readAnswer(const std::string& answer, std::size_t number, Job& job) {
    const std::string expected = std::to_string(number) + " ";
    const std::size_t codeEnd = answer.find(' ', expected.size());
    if (!answer.starts_with(expected) || codeEnd == std::string::npos) {
        job.problem = "its worker gave an answer that is not one: " + answer;
        return;
    }
    job.code = std::atoi(answer.c_str() + expected.size());
    job.problem = answer.substr(codeEnd + 1);
    if (job.code != kBatchRunOutputs && job.problem.empty())
        job.problem = endedWith(job.code);
}

// Runs entries of `entries` on worker processes in `slot` until every one is taken (`next` counts
// the entries handed out). A worker that ends before it answered fails its entry only.
void runWorkers(const std::string& listFile, const std::string& folder, Slot& slot,
                std::atomic<std::size_t>& next, std::vector<Job>& jobs) {
    const std::string program = ownProgram();
    while (next < jobs.size()) {
        std::size_t running = jobs.size(); // the entry the worker has, if it ends in it
        slot.logs.push_back(
            platform::joinPath(slot.root, "errors-" + std::to_string(slot.logs.size() + 1) + ".txt"));
        const int exitCode = platform::runProgramToEnd(
            {program, "--batch-worker", listFile, folder}, {{"TILMA_CONFIG", slot.config}}, slot.logs.back(),
            [&](platform::ProgramTalk& talk) {
                for (std::size_t i = next++; i < jobs.size(); i = next++) {
                    running = i;
                    std::string answer;
                    if (!talk.say(std::to_string(i + 1) + "\n") || !talk.hearLine(answer))
                        return;
                    readAnswer(answer, i + 1, jobs[i]);
                    running = jobs.size();
                }
            });
        if (running < jobs.size())
            jobs[running].problem = exitCode >= 0
                                        ? endedWith(exitCode)
                                        : "its run ended abnormally (it crashed, or could not start)";
    }
}

bool holdsRunFiles(const std::string& sites) {
    std::error_code failed;
    for (const fs::directory_entry& item : fs::directory_iterator(sites, failed))
        if (!item.is_symlink())
            return true;
    return false;
}

// Brings a finished entry's outputs into the Sites folder, as its run would have left them there,
// and its report into the Reports folder.
void placeEntry(const std::string& entryFolder, Job& job) {
    const std::string sites = platform::joinPath(entryFolder, "SITES");
    const std::string reports = platform::joinPath(entryFolder, "REPORTS");
    std::error_code failed;
    if (holdsRunFiles(sites)) {
        deleteRunFiles();
        moveFolderContents(sites, tilmaDirectory(TRH_DIR_SITES), job.problem);
    }
    if (job.problem.empty() && fs::is_directory(reports, failed))
        moveFolderContents(reports, tilmaDirectory(TRH_DIR_REPORTS), job.problem);
}

// A compiler that writes an index of all reports wrote one per job, each from the register as it was
// then; the index is made once more now that every report is numbered.
void remakeReportIndex(std::ostream& errors) {
    std::string compiler =
        platform::readProfileString(kSettingsFile, "Defaults", "ReportCompiler", kDefaultReportCompiler);
    const std::string outputs = tilmaDirectory(TRH_DIR_OUTPUTS);
    platform::writeProfileString(kSettingsFile, "TILMA", "Compiler", "1");
    if (platform::runProgramToEnd({platform::joinPath(outputs, compiler), "--index"}, {}, {}) != 0)
        errors << "TILMA32: the index of all reports could not be made again\n";
}

} // namespace

std::vector<BatchEntryResult> runBatchJobs(const std::vector<RunListEntry>& entries, int jobs,
                                           std::ostream& errors) {
    collectNewWeather(entries);
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    clearAbandonedBatchFolders(sites);
    std::string folder;
    const int held = makeBatchFolder(sites, folder);
    std::string unmade = held < 0
                             ? "no working folder could be made in " + sites + ": " + std::strerror(errno)
                             : std::string();
    // The workers read the entries from a copy of the list that nobody changes while they run.
    const std::string listFile = platform::joinPath(folder, "entries.MRP");
    if (unmade.empty() && !writeRunListFile(listFile, entries, unmade))
        unmade = "the list could not be handed to the workers: " + unmade;
    std::vector<Slot> slots(std::min<std::size_t>(std::size_t(jobs), entries.size()));
    std::vector<std::thread> workers;
    std::atomic<std::size_t> next{0};
    std::vector<Job> done(entries.size());
    for (std::size_t n = 0; n < slots.size() && unmade.empty(); ++n) {
        if (!prepareSlot(platform::joinPath(folder, "w" + std::to_string(n + 1)), slots[n])) {
            unmade = slots[n].problem;
            break;
        }
        workers.emplace_back([&, n] { runWorkers(listFile, folder, slots[n], next, done); });
    }
    for (std::thread& worker : workers)
        worker.join();
    // Without a worker nothing ran; with fewer than asked for, the ones there ran every entry.
    if (workers.empty())
        for (Job& job : done)
            job.problem = unmade;
    // What the runs said (alerts that no notification service took, warnings) is said here, as a
    // batch with one job says it.
    for (const Slot& slot : slots)
        for (const std::string& log : slot.logs)
            if (std::ifstream said(log); said && said.peek() != std::ifstream::traits_type::eof())
                errors << said.rdbuf();

    std::vector<BatchEntryResult> results(entries.size());
    bool indexWritten = false;
    {
        const RunLock lock(tilmaDirectory(TRH_DIR_SITES));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Job& job = done[i];
            if (job.code >= 0) {
                const std::string entryFolder = batchEntryFolder(folder, i + 1);
                indexWritten =
                    indexWritten || fs::exists(platform::joinPath(entryFolder, "REPORTS/INDEX.HTM"));
                placeEntry(entryFolder, job);
            }
            results[i].ok = job.code == kBatchRunOutputs && job.problem.empty();
            if (!results[i].ok)
                results[i].problem = job.problem.empty() ? endedWith(job.code) : job.problem;
        }
        if (indexWritten)
            remakeReportIndex(errors);
    }
    if (held >= 0) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        ::close(held);
    }
    return results;
}

} // namespace tilma::host
