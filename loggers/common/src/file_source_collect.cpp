// Automatic collection of a file-based source: files dropped into <Loggers>/<source>/<archive key>/
// (by a station's download program, say) are merged into that archive with the pairing of columns the
// host's transfer stored for it, <Sites>/<archive key>.mch.

#include "tilma/loggers/file_source.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/little_endian.h"
#include "tilma/platform/locations.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace tilma::loggers {
namespace {

namespace fs = std::filesystem;

// The match file: 20 source names and 20 archive names of 100 bytes each, then the count.
constexpr std::size_t kPairs = 20;
constexpr std::size_t kNameBytes = 100;
constexpr std::size_t kRecordBytes = 2 * kPairs * kNameBytes + 4;
constexpr const char* kDoneFolder = "done";
constexpr const char* kRejectedFolder = "rejected";

std::string directory(int code) {
    char buffer[200];
    return TRH_GetTILMADir(code, buffer, sizeof buffer);
}

std::string nameAt(const std::string& bytes, std::size_t offset) {
    const std::string field = bytes.substr(offset, kNameBytes - 1);
    return field.substr(0, field.find('\0'));
}

// The pairs of an archive's match file, those with a source name; false without a sound file.
bool storedPairs(const std::string& archiveKey, std::vector<std::string>& sources,
                 std::vector<std::string>& targets) {
    const std::string path =
        platform::findPathNoCase(platform::joinPath(directory(TRH_DIR_SITES), archiveKey + ".mch"));
    std::ifstream file(path, std::ios::binary);
    std::string bytes(kRecordBytes, '\0');
    if (path.empty() || !file.read(bytes.data(), std::streamsize(bytes.size())))
        return false;
    const auto count = platform::getLittleEndian<std::int32_t>(bytes.data() + 2 * kPairs * kNameBytes);
    if (count < 0 || std::size_t(count) > kPairs)
        return false;
    sources.clear();
    targets.clear();
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        std::string source = nameAt(bytes, i * kNameBytes);
        if (source.empty())
            continue;
        sources.push_back(std::move(source));
        targets.push_back(nameAt(bytes, (kPairs + i) * kNameBytes));
    }
    return !sources.empty();
}

// A file changed this recently may still be being written.
constexpr auto kSettling = std::chrono::minutes(1);
// A last line without its line end is a line still being written, unless the file has not changed
// for this long: then the program that wrote it ended its last line without one.
constexpr auto kUnterminatedSettling = std::chrono::hours(1);

// True when the file changed less than `span` ago (or its time cannot be read).
bool changedWithin(const fs::path& file, fs::file_time_type::duration span) {
    std::error_code failed;
    const auto changed = fs::last_write_time(file, failed);
    return failed || fs::file_time_type::clock::now() - changed < span;
}

bool lastLineUnterminated(const std::string& text) {
    return !text.empty() && text.back() != '\n' && text.back() != '\r';
}

// Moves `file` into the sub-folder `into` of its folder; `reason` (when not empty) is written beside
// it as "<file name>.reason".
void putAside(const fs::path& file, const char* into, const std::string& reason = {}) {
    const fs::path folder = file.parent_path() / into;
    std::error_code ignored;
    fs::create_directory(folder, ignored);
    if (!reason.empty())
        std::ofstream(folder / (file.filename().string() + ".reason")) << reason << "\n";
    fs::rename(file, folder / file.filename(), ignored);
}

// Why none of a merged file's lines reached the archive, or empty when some did (or were there).
std::string nothingImported(const MergeOutcome& outcome) {
    if (outcome.added > 0 || outcome.alreadyInArchive > 0)
        return {};
    if (outcome.rejected > 0)
        return "none of its lines could be imported: " + std::to_string(outcome.rejected) +
               (outcome.rejected == 1 ? " line holds" : " lines hold") + " values outside physical limits";
    return "it holds no lines of data";
}

// Merges the files of one archive's folder, oldest name first: a merged file moves into "done", one
// that nothing could be taken from into "rejected".
void collectArchive(const FileFormat& format, const fs::path& folder) {
    const std::string archiveKey = folder.filename().string();
    std::vector<std::string> sources;
    std::vector<std::string> targets;
    if (!storedPairs(archiveKey, sources, targets))
        return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::string archivePath = platform::joinPath(directory(TRH_DIR_SITES), archiveKey + ".SMF");
    for (const fs::path& file : files) {
        std::string text;
        std::string error;
        MergeOutcome outcome;
        // A file that may still be being written is left for a later collection.
        if (changedWithin(file, kSettling))
            continue;
        if (!readFileText(format, file.string(), text, error)) {
            putAside(file, kRejectedFolder, error);
            continue;
        }
        if (lastLineUnterminated(text) && changedWithin(file, kUnterminatedSettling))
            continue;
        if (!mergeIntoArchive(format, text, sources, targets, archivePath, outcome, error)) {
            if (!outcome.archiveFailed)
                putAside(file, kRejectedFolder, error);
            continue; // the archive's trouble: the file waits for the next collection
        }
        const std::string reason = nothingImported(outcome);
        putAside(file, reason.empty() ? kDoneFolder : kRejectedFolder, reason);
    }
}

} // namespace

int collectFiles(const FileFormat& format) {
    try {
        const fs::path inbox = fs::path(directory(TRH_DIR_LOGGERS)) / format.plugin;
        std::error_code error;
        if (!fs::is_directory(inbox, error))
            return 1;
        for (const auto& entry : fs::directory_iterator(inbox, error))
            if (entry.is_directory())
                collectArchive(format, entry.path());
        return 1;
    } catch (...) {
        return 0;
    }
}

} // namespace tilma::loggers
