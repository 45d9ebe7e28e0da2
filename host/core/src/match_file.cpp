// Match files and the column lists a transfer hands to its data source.

#include "tilma/host/match_file.h"

#include "tilma/host/host_services.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/file_replacement.h"
#include "tilma/platform/locations.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tilma::host {

namespace {

// The longest each tab-separated list that columnListsFor builds may grow.
constexpr std::size_t kLongestListText = 499;
// These are the only source columns that defaultMatching pairs on its own; the names are compared
// exactly, with case.
constexpr const char* kAirTemp = "Air Temp";
constexpr const char* kRainfall = "Rainfall";

// A count beyond the table would make every later reader run off its end.
bool soundCount(const MatchTable& table) {
    return table.count >= 0 && table.count <= kMatchPairs;
}

} // namespace

std::string matchFilePath(const std::string& archiveKey, bool textMerge) {
    // A text merge shares one match file. Any other transfer uses <archive key>.mch, and both live
    // in the Sites folder.
    return platform::joinPath(tilmaDirectory(TRH_DIR_SITES),
                              textMerge ? kTextMergeMatchFile : archiveKey + ".mch");
}

bool parseMatchFile(std::string_view bytes, MatchTable& table) {
    const auto record = archive::parseMatchFile(bytes);
    // On a parse failure or a count out of range, the table is left untouched.
    if (!record || !soundCount(*record))
        return false;
    table = *record;
    return true;
}

int LoadMatchFile(const std::string& archiveKey, bool textMerge, MatchTable& table) {
    const auto record = archive::readMatchFile(matchFilePath(archiveKey, textMerge));
    // Returns 1 or 0, and the table changes only on 1.
    if (!record || !soundCount(*record))
        return 0;
    table = *record;
    return 1;
}

int SaveMatchFile(const std::string& archiveKey, bool textMerge, const MatchTable& table) {
    const std::string path = matchFilePath(archiveKey, textMerge);
    // The whole file is replaced from the table's bytes; the result is 1 on success, 0 otherwise.
    return platform::replaceFileContent(path, archive::matchFileBytes(table)) ? 1 : 0;
}

// Pairs whose source name is empty are skipped. Building stops at the first pair that would push
// either list past 499 characters, so both lists always hold the same number of names in matching
// order.
ColumnLists columnListsFor(const MatchTable& table) {
    ColumnLists lists;
    // The clamp keeps a table whose count was never checked from indexing past kMatchPairs.
    for (int i = 0; i < std::clamp(table.count, 0, kMatchPairs); ++i) {
        const std::string& source = table.sourceNames[std::size_t(i)];
        const std::string& target = table.archiveNames[std::size_t(i)];
        if (source.empty())
            continue;
        // A tab is counted only once a name precedes it. For example, "Air Temp" (8) followed by
        // "Rainfall" needs 8 + 1 + 8 = 17.
        const std::size_t separator = lists.count > 0 ? 1 : 0;
        if (lists.sources.size() + separator + source.size() > kLongestListText ||
            lists.archive.size() + separator + target.size() > kLongestListText)
            break;
        if (separator) {
            lists.sources += '\t';
            lists.archive += '\t';
        }
        lists.sources += source;
        lists.archive += target;
        ++lists.count;
    }
    return lists;
}

// True when every named source column is offered by the source; a table with no pairs is always
// accepted.
bool matchingAccepted(const MatchTable& table, const std::vector<std::string>& columns) {
    for (int i = 0; i < std::clamp(table.count, 0, kMatchPairs); ++i) {
        const std::string& source = table.sourceNames[std::size_t(i)];
        // A cleared name is left out of every transfer, so the source need not offer it.
        if (!source.empty() && std::find(columns.begin(), columns.end(), source) == columns.end())
            return false;
    }
    return true;
}

bool defaultMatching(const std::vector<std::string>& columns, MatchTable& table) {
    // An empty offer, or more columns than a table can pair, gets no default; the result is false
    // with the table unchanged.
    if (columns.empty() || columns.size() > std::size_t(kMatchPairs))
        return false;
    for (const std::string& column : columns)
        if (column != kAirTemp && column != kRainfall)
            return false;
    // The table is built fresh and copied out only on success. Each column maps to the archive
    // column of the same name, so {"Rainfall"} gives one pair, Rainfall to Rainfall.
    MatchTable defaults;
    for (const std::string& column : columns) {
        defaults.sourceNames[std::size_t(defaults.count)] = column;
        defaults.archiveNames[std::size_t(defaults.count)] = column;
        ++defaults.count;
    }
    table = defaults;
    return true;
}

} // namespace tilma::host
