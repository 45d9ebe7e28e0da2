/*
 * Implements the shared work of the file-based logger sources: reading a station text file,
 * listing its value columns for the host, and merging the chosen columns into a weather archive. A
 * caller typically reads the file with readFileText, offers valueColumnNames for pairing, passes
 * the pairing to mergeIntoArchive and reports with summaryText. Column names cross to the host in
 * Windows-1252, cut to 99 bytes by hostName, and the same conversion is applied when matching them
 * back, so even a truncated name still finds its column. The merge builds a set of only the stamps
 * the archive lacks and adds it to the archive before saving.
 */
#include "tilma/loggers/file_source.h"

#include "tilma/archive/archive_file.h"
#include "tilma/platform/cp1252.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tilma::loggers {
namespace {

// A column name as the host's match table holds it: Windows-1252, at most 99 bytes.
constexpr std::size_t kLongestColumnName = 99;

// The cut is made in bytes after conversion, so a 120-byte name keeps its first 99 bytes.
std::string hostName(std::string_view utf8) {
    std::string name = platform::utf8ToCp1252(utf8);
    if (name.size() > kLongestColumnName)
        name.resize(kLongestColumnName);
    return name;
}

// Any code not listed here falls through to the generic text.
const char* archiveCodeText(int code) {
    switch (code) {
    case archive::kArchiveWrongVersion:
        return "it is not a version-3 weather archive";
    case archive::kArchiveDamaged:
        return "it is damaged";
    case archive::kArchiveOutOfMemory:
        return "there is not enough memory";
    default:
        return "it cannot be read";
    }
}

// The text's columns to read, by their names in the text, for the host's names `sources`.
bool textColumnsFor(const FileFormat& format, std::string_view text, const std::vector<std::string>& sources,
                    const std::vector<std::string>& targets, std::vector<archive::CsvColumn>& columns,
                    std::string& error) {
    archive::CsvLayout layout;
    if (!archive::readCsvLayout(text, format.options, layout, error))
        return false;
    columns.clear();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Takes the first value field whose host name matches, so two headers that become equal
        // after truncation always resolve to the earlier one.
        const auto field =
            std::find_if(layout.valueFields.begin(), layout.valueFields.end(),
                         [&](std::size_t f) { return hostName(layout.header[f]) == sources[i]; });
        if (field == layout.valueFields.end()) {
            error =
                "the file has no column '" + platform::printable(platform::cp1252ToUtf8(sources[i])) + "'";
            return false;
        }
        // Counts across all targets each time, so targets {"T", "T"} already fail at i = 0.
        if (std::count(targets.begin(), targets.end(), targets[i]) > 1) {
            error =
                "the archive column '" + platform::cp1252ToUtf8(targets[i]) + "' is chosen more than once";
            return false;
        }
        // Pairs the header exactly as written in the text with the target converted to UTF-8.
        columns.push_back({layout.header[*field], platform::cp1252ToUtf8(targets[i])});
    }
    return true;
}

} // namespace

bool readFileText(const FileFormat& format, const std::string& path, std::string& text, std::string& error) {
    if (!archive::readTextFile(path, text, error))
        return false;
    if (format.firstLinePrefix) {
        const std::string_view start =
            std::string_view(text).substr(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
        if (start.substr(0, std::char_traits<char>::length(format.firstLinePrefix)) !=
            format.firstLinePrefix) {
            error = std::string("the file does not start with ") + format.firstLinePrefix + ", as " +
                    format.name + " files do";
            return false;
        }
    }
    return true;
}

bool valueColumnNames(const FileFormat& format, std::string_view text, std::vector<std::string>& names,
                      std::string& error) {
    archive::CsvLayout layout;
    if (!archive::readCsvLayout(text, format.options, layout, error))
        return false;
    names.clear();
    for (std::size_t field : layout.valueFields)
        if (!layout.header[field].empty() &&
            !(format.counterColumn && layout.header[field] == format.counterColumn))
            names.push_back(hostName(layout.header[field]));
    return true;
}

bool mergeIntoArchive(const FileFormat& format, std::string_view text,
                      const std::vector<std::string>& sources, const std::vector<std::string>& targets,
                      const std::string& archivePath, MergeOutcome& outcome, std::string& error,
                      const std::function<void(int percent)>& progress) {
    // Cleared first, so every early return reports zero counts apart from what the step before it
    // set.
    outcome = MergeOutcome();
    std::vector<archive::CsvColumn> columns;
    if (!textColumnsFor(format, text, sources, targets, columns, error))
        return false;

    archive::CsvOptions options = format.options;
    // Implausible lines are rejected whatever the format's options say, and they are counted in
    // outcome.rejected.
    options.rejectImplausibleLines = true;
    options.progress = progress;
    archive::Archive imported;
    archive::CsvSummary summary;
    if (!archive::readCsv(text, columns, options, imported, summary, error))
        return false;
    outcome.repeated = summary.repeated;
    outcome.rejected = summary.rejected;

    // An empty result means no file exists yet. The merge then starts from an empty archive and
    // saves under archivePath as given; otherwise the path found on disk, with its own letter
    // case, is read and written.
    const std::string existingPath = platform::findPathNoCase(archivePath);
    archive::Archive weather;
    if (!existingPath.empty()) {
        const int code = archive::Archive::load(existingPath, weather);
        // A load failure returns before anything is written, so the archive file is left
        // unchanged.
        if (code != archive::kArchiveOk) {
            error = std::string("the archive is left as it was: ") + archiveCodeText(code);
            outcome.archiveFailed = true;
            return false;
        }
    }

    // Only stamps the archive lacks: a record it holds is never replaced.
    archive::Archive fresh(imported.columnNames());
    // The identity column order, because fresh has exactly the imported columns.
    std::vector<int> indices(imported.columnNames().size());
    for (std::size_t c = 0; c < indices.size(); ++c)
        indices[c] = int(c);
    std::vector<double> values(indices.size());
    for (std::size_t r = 0; r < imported.recordCount(); ++r) {
        if (weather.contains(imported.stamp(r))) {
            ++outcome.alreadyInArchive;
            continue;
        }
        for (std::size_t c = 0; c < indices.size(); ++c)
            values[c] = imported.value(r, int(c));
        fresh.putRecord(imported.stamp(r), indices, values);
    }
    outcome.added = fresh.recordCount();
    // With nothing new, it returns true without loading anything further and without writing the
    // file.
    if (outcome.added == 0)
        return true;
    // Fails when the archive cannot take the added columns; then added is reset to 0, because
    // nothing reached the file.
    if (!weather.merge(fresh)) {
        error = "the archive cannot hold that many columns";
        outcome.added = 0;
        outcome.archiveFailed = true;
        return false;
    }
    if (!weather.save(existingPath.empty() ? archivePath : existingPath, &error)) {
        outcome.added = 0;
        outcome.archiveFailed = true;
        return false;
    }
    return true;
}

std::string summaryText(const std::string& fileName, const std::string& archiveKey,
                        const MergeOutcome& outcome) {
    // The added line is always present, and each other count adds a line only when it is non-zero.
    // For example, added 1 and alreadyInArchive 3 give "1 record added." followed by "3 already in
    // the archive, skipped."
    std::string text = "'" + fileName + "' into archive '" + archiveKey + "':\n" +
                       std::to_string(outcome.added) +
                       (outcome.added == 1 ? " record added." : " records added.");
    const auto note = [&text](std::size_t count, const char* what) {
        if (count > 0)
            text += "\n" + std::to_string(count) + " " + what;
    };
    note(outcome.alreadyInArchive, "already in the archive, skipped.");
    note(outcome.repeated, "repeated in the file, skipped.");
    note(outcome.rejected, "with values outside physical limits, left out.");
    return text;
}

} // namespace tilma::loggers
