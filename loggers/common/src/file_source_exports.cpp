// The bodies of a file-based source's exports: each catches what it throws, reports through the
// model services' message box (quiet in silent mode) and answers 0 on failure.

#include "tilma/loggers/file_source.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <filesystem>
#include <fstream>

namespace tilma::loggers {
namespace {

// Both icon constants are passed as the style argument of TRH_MessageBox. The summary after a
// successful transfer uses the information icon, and every failure message uses the hand icon.
constexpr int kInformationIcon = 0x40;
constexpr int kHandIcon = 0x10;

// writeHeaderFile and transferFile share this message, with the format's name as the caption. For
// example, a file "a.csv" with the reason "x" shows "'a.csv' could not be transferred: x."
void tellFailure(const FileFormat& format, void* window, const std::string& file, const std::string& why) {
    const std::string text = "'" + file + "' could not be transferred: " + why + ".";
    TRH_MessageBox(window, text.c_str(), format.name, kHandIcon);
}

// Messages show only the last path component. A null path has already been turned into an empty
// string, and it gives an empty name here.
std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// transferFile calls this only after checking that archiveKey is neither null nor empty. The
// result is <Sites>/<archiveKey>.SMF.
std::string archivePathFor(const char* archiveKey) {
    char sites[200];
    return platform::joinPath(TRH_GetTILMADir(TRH_DIR_SITES, sites, sizeof sites),
                              std::string(archiveKey) + ".SMF");
}

// The first `count` names of a tab-separated list; false when it holds fewer.
bool firstNames(const char* list, int count, std::vector<std::string>& names) {
    // A null list is read as empty, so it fails the size check instead of being read. Names beyond
    // `count` are dropped: count 2 with "T\tRH\tRain" gives {T, RH}, while count 3 with "T\tRH"
    // fails.
    const auto items = platform::splitTabList(list ? list : "");
    // A count of zero or less is refused as well, so a transfer always pairs at least one column.
    if (count < 1 || items.size() < std::size_t(count))
        return false;
    names.assign(items.begin(), items.begin() + count);
    return true;
}

} // namespace

int describeSource(const FileFormat& format, char* name) {
    if (!name)
        return 0;
    // The copy is bounded by LOGGER_DESCRIBE_BUFFER, the size the contract fixes for the host's
    // Describe buffer.
    platform::copyBounded(name, LOGGER_DESCRIBE_BUFFER, format.name);
    return 1;
}

int writeFileTypes(const FileFormat& format, char* buffer, int size) {
    // A size below one leaves no room to write, so the call fails before copying.
    if (!buffer || size < 1)
        return 0;
    platform::copyBounded(buffer, size, format.fileTypes);
    return 1;
}

int writeHeaderFile(const FileFormat& format, void* window, const char* filePath, const char* headerFile) {
    try {
        const std::string path = filePath ? filePath : "";
        std::string text;
        std::string error;
        std::vector<std::string> names;
        // If the file cannot be read, or yields no column names, the user is told which file
        // failed and headerFile is never opened.
        if (!readFileText(format, path, text, error) || !valueColumnNames(format, text, names, error)) {
            tellFailure(format, window, fileNameOf(path), error);
            return 0;
        }
        // Opening with truncation replaces an existing header file instead of adding to it. Each
        // name ends in CR LF, as the contract asks.
        std::ofstream out(headerFile ? headerFile : "", std::ios::binary | std::ios::trunc);
        for (const std::string& name : names)
            out << name << "\r\n";
        // The answer comes from the stream state after flushing, so a header file that could not
        // be opened or written gives 0.
        return out.flush() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int transferFile(const FileFormat& format, void* window, const char* filePath, const char* archiveKey,
                 const char* sourceList, const char* archiveList, int count, TRH_GaugeOpenRoutine showGauge,
                 TRH_GaugeUpdateRoutine updateGauge, TRH_GaugeCloseRoutine closeGauge) {
    try {
        const std::string path = filePath ? filePath : "";
        const std::string file = fileNameOf(path);
        std::vector<std::string> sources;
        std::vector<std::string> targets;
        // The archive key and both column lists are checked before the file is read. Each list
        // must hold at least `count` names, and any failure gives the same message.
        if (!archiveKey || !*archiveKey || !firstNames(sourceList, count, sources) ||
            !firstNames(archiveList, count, targets)) {
            tellFailure(format, window, file, "no columns were chosen for the archive");
            return 0;
        }
        std::string text;
        std::string error;
        if (!readFileText(format, path, text, error)) {
            tellFailure(format, window, file, error);
            return 0;
        }
        MergeOutcome outcome;
        // The progress window is closed again both after the merge and in the catch handler, so an
        // exception thrown during the merge or the summary still closes it.
        TRH_CallOpenGauge(showGauge, ("Transferring " + file).c_str());
        // mergeIntoArchive reports progress as a percentage through this lambda. The lambda passes
        // each value on to the host's update routine.
        const bool merged =
            mergeIntoArchive(format, text, sources, targets, archivePathFor(archiveKey), outcome, error,
                             [updateGauge](int percent) { TRH_CallUpdateGauge(updateGauge, percent); });
        TRH_CallCloseGauge(closeGauge);
        if (!merged) {
            tellFailure(format, window, file, error);
            return 0;
        }
        // On success, the message box shows summaryText's account of the merge outcome.
        TRH_MessageBox(window, summaryText(file, archiveKey, outcome).c_str(), format.name, kInformationIcon);
        return 1;
    } catch (...) {
        TRH_CallCloseGauge(closeGauge);
        return 0;
    }
}

} // namespace tilma::loggers
