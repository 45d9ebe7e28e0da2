// The names the column-matching dialog offers.

#include "match_column_lists.h"

#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/register_lists.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <fstream>

namespace tilma::host::ui::match {

namespace {

// TDB_GetFieldsinArchive gives at most 20 names of 99 characters joined with tabs.
constexpr std::size_t kPairNamesBuffer = 2048;

// Gathers the names the column-matching dialog offers: lines of list files, the register key of an
// archive named in the dialog, and the archive's earlier pairs, which TDB_GetFieldsinArchive
// writes as two tab-separated lists into fixed buffers. splitNames turns such a list into names,
// and an empty one into none. alignEarlierPairs then reorders the offered names so that entry i of
// both lists is pair i, which is how the dialog reads them back.
Names splitNames(std::string_view list) {
    Names names;
    if (!list.empty())
        for (std::string_view name : platform::splitTabList(list))
            names.emplace_back(name);
    return names;
}

} // namespace

std::optional<Names> readNameLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    Names names;
    std::string line;
    while (std::getline(file, line)) {
        // Dropping carriage returns makes files with CRLF line ends read the same; trailing blanks
        // are kept.
        std::erase(line, '\r');
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos)
            names.push_back(line.substr(first));
    }
    return names;
}

std::string archiveColumnList() {
    return platform::joinPath(tilmaDirectory(TRH_DIR_SITES), "site.tmp");
}

std::string modelColumnList() {
    return platform::joinPath(tilmaDirectory(TRH_DIR_MODELS), "model.tmp");
}

std::string archiveKeyNamed(const std::string& archiveName) {
    const CurrentSelection& selection = hostState().selection;
    // The current field's archive is used without asking the register.
    if (!selection.archiveKey.empty() && selection.archiveName == archiveName)
        return selection.archiveKey;
    const auto rows = listConstrained(listing::kArchiveByName, archiveName);
    // Only a single row with at least one cell gives a key; two archives of the same name give an
    // empty key.
    return rows && rows->size() == 1 && !rows->front().empty() ? rows->front()[0] : std::string();
}

std::optional<Pairs> earlierPairs(const std::string& archiveKey) {
    if (archiveKey.empty())
        return std::nullopt;
    std::string archives(kPairNamesBuffer, '\0');
    std::string sources(kPairNamesBuffer, '\0');
    // The buffers start zeroed and c_str() stops at the first null, so each list ends where the
    // call's text ends.
    if (TDB_GetFieldsinArchive(archiveKey.c_str(), archives.data(), sources.data()) != 1)
        return std::nullopt;
    // A pair whose data-source name was cleared still has its archive name.
    Pairs pairs{splitNames(sources.c_str()), splitNames(archives.c_str())};
    // Sources are padded with empty names to the archive count, or cut to it: 3 archives and 2
    // sources give a third, empty source.
    pairs.sources.resize(pairs.archives.size());
    return pairs;
}

void alignEarlierPairs(const Pairs& earlier, Names& sources, Names& archives) {
    Names pairedSources, pairedArchives, unpairedArchives;
    for (std::size_t i = 0; i < earlier.archives.size(); ++i) {
        const auto offered = std::find(sources.begin(), sources.end(), earlier.sources[i]);
        if (earlier.sources[i].empty() || offered == sources.end()) {
            unpairedArchives.push_back(earlier.archives[i]);
            continue;
        }
        pairedSources.push_back(*offered);
        pairedArchives.push_back(earlier.archives[i]);
        // Erasing the matched source means it joins one pair only; a later earlier pair naming it
        // again goes among the unpaired archives.
        sources.erase(offered);
    }
    pairedSources.insert(pairedSources.end(), sources.begin(), sources.end());
    pairedArchives.insert(pairedArchives.end(), unpairedArchives.begin(), unpairedArchives.end());
    sources = std::move(pairedSources);
    archives = std::move(pairedArchives);
}

} // namespace tilma::host::ui::match
