// Keeping a run's files beside its report.

#include "tilma/advice/kept_run.h"

#include "run_files.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace tilma::advice {

namespace {

// The suffixes of the files that make up a data set named in the output record; each one found
// beside the record is copied with it.
constexpr const char* kDataSetFiles[] = {".ODS", ".ODD", ".ODA"};

// Copies `file` into `folder` under its own name, overwriting a file of that name there; on
// failure sets `error` and returns false.
bool copyInto(const std::string& file, const fs::path& folder, std::string& error) {
    std::error_code failed;
    fs::copy_file(file, folder / fs::path(file).filename(), fs::copy_options::overwrite_existing, failed);
    if (failed)
        error = "cannot copy " + file + ": " + failed.message();
    return !failed;
}

} // namespace

bool keepRunOutputs(const std::string& outputRecordFile, const std::string& destination, std::string& error) {
    std::vector<std::string> names;
    if (!files::readOutputNames(outputRecordFile, names, error))
        return false;
    const std::string sites = fs::path(outputRecordFile).parent_path().string();
    const fs::path target(destination);
    const fs::path building = target.parent_path() / (target.filename().string() + ".new");
    const fs::path old = target.parent_path() / (target.filename().string() + ".old");
    std::error_code failed;
    // Clears what an interrupted earlier call may have left behind; errors here are ignored, and a
    // folder that could not be cleared makes create_directories fail below.
    fs::remove_all(building, failed);
    fs::remove_all(old, failed);
    if (!fs::create_directories(building, failed)) {
        error = "cannot make " + building.string() + ": " + failed.message();
        return false;
    }
    bool copied = copyInto(outputRecordFile, building, error);
    for (const std::string& name : names) {
        if (!platform::isPlainFileName(name))
            continue;
        for (const char* suffix : kDataSetFiles) {
            // Case is ignored when looking up the files; a missing suffix is skipped rather than
            // treated as an error.
            const std::string found = platform::findPathNoCase(platform::joinPath(sites, name + suffix));
            // After the first failed copy, `copied` stays false, so the rest are skipped and that
            // first error is kept.
            if (copied && !found.empty())
                copied = copyInto(found, building, error);
        }
    }
    // The existing copy is moved aside so that the new folder can take its name.
    if (copied && fs::exists(target, failed))
        fs::rename(target, old, failed);
    if (copied && !failed)
        fs::rename(building, target, failed);
    if (copied && failed)
        error = "cannot replace " + destination + ": " + failed.message();
    std::error_code ignored;
    // On success this removes the set-aside old run; otherwise it removes the half-built folder.
    fs::remove_all(copied && !failed ? old : building, ignored);
    return copied && !failed;
}

} // namespace tilma::advice
