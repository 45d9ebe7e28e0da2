// Entries of a batch run side by side, each in a process and a working folder of its own.
//
// A model run owns its Sites folder while it runs: it deletes the previous run's files there, writes
// data sets under names of its own choosing, and hands its report compiler the [TILMA] Compiler
// value of TILMA.INI. So each job gets a folder of its own below <Sites>/.batch-XXXXXX/<entry>, the
// batch's working folder, named uniquely and locked (flock) by the batch for as long as it runs:
//   SITES    the run's Sites folder, with links to the weather archives of the real one;
//   REPORTS  where its compiler writes the report;
//   LOGGERS  empty, so the run collects no weather: the batch has collected it before, once per
//            archive, as two runs collecting into one archive at once would break it;
//   CONFIG   a copy of TILMA.INI naming these folders, for the run and its compiler.
// The register is shared: it hands out report numbers one insert at a time.
//
// The runs end with the batch (platform::runProgramToEnd), and a batch that was killed leaves its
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

struct Job {
    std::string root;
    std::string sites;
    std::string reports;
    std::string config;
    std::string log;
    int exitCode = -1;
    std::string problem; // why the job could not be prepared or placed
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

bool prepareJob(const std::string& folder, Job& job) {
    job.root = folder;
    job.sites = platform::joinPath(folder, "SITES");
    job.reports = platform::joinPath(folder, "REPORTS");
    job.config = platform::joinPath(folder, "CONFIG");
    job.log = platform::joinPath(folder, "errors.txt");
    const std::string loggers = platform::joinPath(folder, "LOGGERS");
    if (job.sites.size() > kDirectoryLength || job.reports.size() > kDirectoryLength) {
        job.problem = "the working folder " + folder + " is too long a path";
        return false;
    }
    std::error_code failed;
    for (const std::string& made : {job.sites, job.reports, job.config, loggers})
        fs::create_directories(made, failed);
    const std::string realSites = tilmaDirectory(TRH_DIR_SITES);
    for (const std::string& name : platform::filesWithSuffix(realSites, ".SMF"))
        if (!failed)
            fs::create_symlink(platform::joinPath(realSites, name), platform::joinPath(job.sites, name),
                               failed);
    const std::string settings = platform::joinPath(job.config, kSettingsFile);
    if (!failed && fs::exists(platform::settingsFilePath(kSettingsFile)))
        fs::copy_file(platform::settingsFilePath(kSettingsFile), settings, failed);
    std::vector<std::pair<std::string, std::string>> directories;
    for (int code = 0; code < int(std::size(kDirectoryKeys)); ++code)
        directories.emplace_back(kDirectoryKeys[code], tilmaDirectory(code));
    directories[TRH_DIR_SITES].second = job.sites;
    directories[TRH_DIR_REPORTS].second = job.reports;
    directories[TRH_DIR_LOGGERS].second = loggers;
    if (failed || !platform::writeProfileStrings(settings, "Directories", directories)) {
        job.problem = "its working folder " + folder + " could not be made" +
                      (failed ? ": " + failed.message() : std::string());
        return false;
    }
    return true;
}

// Why the run of a job failed, from what it wrote: the reason after "TILMA32: ... for field ...: ".
std::string jobProblem(const Job& job, const RunListEntry& entry) {
    if (!job.problem.empty())
        return job.problem;
    std::ifstream in(job.log);
    std::string line;
    std::string reason;
    const std::string prefix = "TILMA32: " + platform::printable(entry.modelKey, entry.modelKey.size()) +
                               " for field " + platform::printable(entry.fieldKey, entry.fieldKey.size()) +
                               ": ";
    while (std::getline(in, line)) {
        if (line.starts_with(prefix))
            reason = line.substr(prefix.size());
        else if (line.starts_with("TILMA32: "))
            reason = line.substr(9);
    }
    return reason.empty() ? "its run ended with code " + std::to_string(job.exitCode) : reason;
}

// Moves every file below `from` to the same place below `to`, replacing what is there. Links (the
// archives) stay behind. True when everything moved.
bool moveTree(const std::string& from, const std::string& to, std::string& problem) {
    std::error_code failed;
    fs::create_directories(to, failed);
    for (const fs::directory_entry& item : fs::directory_iterator(from, failed)) {
        const std::string target = platform::joinPath(to, item.path().filename().string());
        if (item.is_symlink()) {
            continue;
        } else if (item.is_directory()) {
            fs::create_directories(target, failed);
            if (failed || !moveTree(item.path().string(), target, problem))
                break;
        } else {
            fs::rename(item.path(), target, failed);
        }
        if (failed)
            break;
    }
    if (failed && problem.empty())
        problem = "its outputs could not be moved to " + to + ": " + failed.message();
    return problem.empty();
}

bool holdsRunFiles(const std::string& sites) {
    std::error_code failed;
    for (const fs::directory_entry& item : fs::directory_iterator(sites, failed))
        if (!item.is_symlink())
            return true;
    return false;
}

// Brings a finished job's outputs into the Sites folder, as its run would have left them there, and
// its report into the Reports folder.
void placeJob(Job& job) {
    if (holdsRunFiles(job.sites)) {
        deleteRunFiles();
        moveTree(job.sites, tilmaDirectory(TRH_DIR_SITES), job.problem);
    }
    if (job.problem.empty())
        moveTree(job.reports, tilmaDirectory(TRH_DIR_REPORTS), job.problem);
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
    const std::string unmade = held < 0 ? std::string(std::strerror(errno)) : std::string();
    std::vector<Job> prepared(entries.size());
    std::vector<bool> ready(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (held < 0)
            prepared[i].problem = "no working folder could be made in " + sites + ": " + unmade;
        else
            ready[i] = prepareJob(platform::joinPath(folder, std::to_string(i + 1)), prepared[i]);
    }

    const std::string program = ownProgram();
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int worker = 0; worker < jobs && std::size_t(worker) < entries.size(); ++worker)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < entries.size(); i = next++) {
                if (!ready[i])
                    continue;
                Job& job = prepared[i];
                job.exitCode =
                    platform::runProgramToEnd({program, "--run", entries[i].modelKey, entries[i].fieldKey},
                                              {{"TILMA_CONFIG", job.config}}, job.log);
            }
        });
    for (std::thread& worker : workers)
        worker.join();

    std::vector<BatchEntryResult> results(entries.size());
    bool indexWritten = false;
    {
        const RunLock lock(tilmaDirectory(TRH_DIR_SITES));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Job& job = prepared[i];
            if (ready[i]) {
                indexWritten = indexWritten || fs::exists(platform::joinPath(job.reports, "INDEX.HTM"));
                placeJob(job);
            }
            results[i].ok = ready[i] && job.exitCode == kBatchRunOutputs && job.problem.empty();
            if (!results[i].ok)
                results[i].problem = jobProblem(job, entries[i]);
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
