#pragma once

#include "TILMALOG.h"
#include "tilma/archive/csv.h"

#include <string>
#include <string_view>
#include <vector>

// What the file-based data sources share: reading a station's text file with the archive library's
// text reader, listing its columns for the host, and merging the chosen columns into an archive
// without ever replacing what the archive holds.
namespace tilma::loggers {

// One kind of text file.
struct FileFormat {
    const char* plugin;          // the plug-in's file stem, also its folder for collection
    const char* name;            // the display name and the caption of the source's messages
    const char* fileTypes;       // the open dialog's filter pairs
    archive::CsvOptions options; // the lines around the header line
    const char* firstLinePrefix; // text the first line must start with, or null
    const char* counterColumn;   // a column numbering the lines, not offered, or null
};

// What a merge did.
struct MergeOutcome {
    std::size_t added = 0;            // records written
    std::size_t alreadyInArchive = 0; // lines whose stamp the archive had: skipped
    std::size_t repeated = 0;         // lines whose stamp an earlier line of the file had: skipped
    std::size_t rejected = 0;         // lines with a value outside its column's limits: left out
    bool archiveFailed = false;       // a failure lay with the archive (unreadable, full, not writable)
};

// Reads the file at `path` as `format`; false with a message when it cannot be read or does not
// start as the format requires.
bool readFileText(const FileFormat& format, const std::string& path, std::string& text, std::string& error);

// The names of the value columns of a text, in Windows-1252, as the host pairs them.
bool valueColumnNames(const FileFormat& format, std::string_view text, std::vector<std::string>& names,
                      std::string& error);

// Merges the columns `sources` of the text (names as valueColumnNames gives them) into the archive
// file `archivePath` under the names `targets`, adding the columns it lacks. Records whose stamp the
// archive has are skipped, so nothing in it changes; the file is written through a temporary file
// and a rename, and not at all when anything fails (false, with a message). A missing file is a new
// archive. `progress` receives 0 to 100.
bool mergeIntoArchive(const FileFormat& format, std::string_view text,
                      const std::vector<std::string>& sources, const std::vector<std::string>& targets,
                      const std::string& archivePath, MergeOutcome& outcome, std::string& error,
                      const std::function<void(int percent)>& progress = {});

// The export bodies of a file-based source (see TILMALOG.h), messages through the model services.
int describeSource(const FileFormat& format, char* name);
int writeFileTypes(const FileFormat& format, char* buffer, int size);
int writeHeaderFile(const FileFormat& format, void* window, const char* filePath, const char* headerFile);
int transferFile(const FileFormat& format, void* window, const char* filePath, const char* archiveKey,
                 const char* sourceList, const char* archiveList, int count, TRH_GaugeOpenRoutine showGauge,
                 TRH_GaugeUpdateRoutine updateGauge, TRH_GaugeCloseRoutine closeGauge);

// AutoRunLogger: merges every file in <Loggers>/<format.plugin>/<archive key>/ into that archive with the
// archive's stored pairing (<Sites>/<archive key>.mch), quietly, and moves each merged file into the
// folder's "done" sub-folder. A file that may still be being written (changed in the last minute, or
// its last line without a line end and changed in the last hour) waits for the next collection, and
// so does a file that the archive could not take (it is unreadable or not writable). A file none of
// whose lines reached the archive (none readable, all outside physical limits, or no data at all)
// moves into the "rejected" sub-folder, with the reason in "<file name>.reason" beside it. Archives
// without a stored pairing are left alone. 1, or 0 when the folders cannot be gone through.
int collectFiles(const FileFormat& format);

// The format a file-based plug-in serves: each plug-in defines it, and plugin_exports.cpp, compiled
// into every one, turns it into the contract's exports.
const FileFormat& loggerFormat();

// The text shown after a transfer: what was added and what was skipped, and why.
std::string summaryText(const std::string& fileName, const std::string& archiveKey,
                        const MergeOutcome& outcome);

} // namespace tilma::loggers
