// Match files and the column lists a transfer hands to its data source.

#include "tilma/host/match_file.h"

#include "tilma/host/host_services.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/file_replacement.h"
#include "tilma/platform/little_endian.h"
#include "tilma/platform/locations.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tilma::host {

namespace {

constexpr std::size_t kArchiveNamesOffset = std::size_t(kMatchPairs) * kMatchNameSize;
constexpr std::size_t kCountOffset = 2 * kArchiveNamesOffset;
constexpr std::size_t kLongestListText = 499;
constexpr const char* kAirTemp = "Air Temp";
constexpr const char* kRainfall = "Rainfall";

void putName(std::string& bytes, std::size_t offset, const std::string& name) {
    std::memcpy(bytes.data() + offset, name.data(), std::min(name.size(), std::size_t(kMatchNameSize - 1)));
}

std::string nameAt(std::string_view bytes, std::size_t offset) {
    const std::string_view field = bytes.substr(offset, kMatchNameSize - 1);
    return std::string(field.substr(0, field.find('\0')));
}

} // namespace

std::string matchFilePath(const std::string& archiveKey, bool textMerge) {
    return platform::joinPath(tilmaDirectory(TRH_DIR_SITES),
                              textMerge ? kTextMergeMatchFile : archiveKey + ".mch");
}

std::string matchFileBytes(const MatchTable& table) {
    std::string bytes(kMatchFileSize, '\0');
    for (int i = 0; i < kMatchPairs; ++i) {
        putName(bytes, std::size_t(i) * kMatchNameSize, table.sourceNames[std::size_t(i)]);
        putName(bytes, kArchiveNamesOffset + std::size_t(i) * kMatchNameSize,
                table.archiveNames[std::size_t(i)]);
    }
    platform::putLittleEndian(bytes.data() + kCountOffset, std::int32_t(table.count));
    return bytes;
}

bool parseMatchFile(std::string_view bytes, MatchTable& table) {
    if (bytes.size() < std::size_t(kMatchFileSize))
        return false;
    // A count beyond the table would make every later reader run off its end.
    const auto count = platform::getLittleEndian<std::int32_t>(bytes.data() + kCountOffset);
    if (count < 0 || count > kMatchPairs)
        return false;
    for (int i = 0; i < kMatchPairs; ++i) {
        table.sourceNames[std::size_t(i)] = nameAt(bytes, std::size_t(i) * kMatchNameSize);
        table.archiveNames[std::size_t(i)] =
            nameAt(bytes, kArchiveNamesOffset + std::size_t(i) * kMatchNameSize);
    }
    table.count = count;
    return true;
}

int LoadMatchFile(const std::string& archiveKey, bool textMerge, MatchTable& table) {
    const std::string path = platform::findPathNoCase(matchFilePath(archiveKey, textMerge));
    if (path.empty())
        return 0;
    std::ifstream file(path, std::ios::binary);
    std::string bytes(kMatchFileSize, '\0');
    if (!file.read(bytes.data(), kMatchFileSize))
        return 0;
    return parseMatchFile(bytes, table) ? 1 : 0;
}

int SaveMatchFile(const std::string& archiveKey, bool textMerge, const MatchTable& table) {
    const std::string path = matchFilePath(archiveKey, textMerge);
    return platform::replaceFileContent(path, matchFileBytes(table)) ? 1 : 0;
}

ColumnLists columnListsFor(const MatchTable& table) {
    ColumnLists lists;
    for (int i = 0; i < std::clamp(table.count, 0, kMatchPairs); ++i) {
        const std::string& source = table.sourceNames[std::size_t(i)];
        const std::string& target = table.archiveNames[std::size_t(i)];
        if (source.empty())
            continue;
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
    if (columns.empty() || columns.size() > std::size_t(kMatchPairs))
        return false;
    for (const std::string& column : columns)
        if (column != kAirTemp && column != kRainfall)
            return false;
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
