// The one-list setups: farms and weather archives.

#include "tilma/host/site_setup.h"

#include "host_support.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace tilma::host {

namespace {

// Keeps an in-memory copy of the farm or archive list. Edits only change that copy: renames,
// deletions and link changes become flags on an entry, and new entries have an empty key.
// loadListings fills the entries. remove asks the subclass's mayDelete before it flags an entry.
// commit then applies every pending change to the database. The archive version also derives a
// free key for each new archive, attaches changed data sources in a second pass, and removes a
// deleted archive's files from the Sites folder.
constexpr std::size_t kArchiveKeyLength = 30;
constexpr std::size_t kShortestVariedKey = 8;
// Number of decrements tried at the key's last character; each earlier character gets
// kTriesEarlier.
constexpr int kTriesAtLast = 7;
constexpr int kTriesEarlier = 8;
constexpr int kLinkIdCapacity = 50;

bool hasRows(int code, const std::string& key) {
    const auto rows = listConstrained(code, key);
    return !rows || !rows->empty(); // a failed look-up blocks as a reference would
}

void errorWith(const char* what, const std::string& name) {
    hostMessage(std::string("Error with ") + what + " '" + name + "'", platform::MB_ICONHAND);
}

// Removes <Sites>/<key>.* (any case); a missing Sites folder gets its message.
void deleteArchiveFiles(const std::string& key) {
    namespace fs = std::filesystem;
    const fs::path sites = tilmaDirectory(TRH_DIR_SITES);
    std::error_code error;
    fs::directory_iterator files(sites, error);
    if (error) {
        sitesFolderMissing();
        return;
    }
    // The dot stops key 'FARM' from matching 'FARMS.x', and the longer-than-prefix test skips a
    // bare 'FARM.'. Errors on single files are ignored.
    const std::string prefix = key + ".";
    for (const fs::directory_entry& file : files) {
        const std::string name = file.path().filename().string();
        if (name.size() > prefix.size() && platform::equalsNoCase(name.substr(0, prefix.size()), prefix) &&
            file.is_regular_file(error))
            fs::remove(file.path(), error);
    }
}

bool keyCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

} // namespace

void sitesFolderMissing() {
    platform::messageBox(TRH_GetMainWindow(), "Model Directory Could not be found in Sites folder",
                         "Model Deletion", platform::MB_ICONHAND);
}

// Deletion only flags an entry, so these positions stay valid and are what rename, remove and link
// take.
std::vector<int> ListSetup::shown() const {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].deleted())
            indexes.push_back(static_cast<int>(i));
    return indexes;
}

// The empty key tells commit the entry is not yet in the database, and kNoLink means no
// data-source look-up is ever made for it.
int ListSetup::add(const std::string& name) {
    entries_.push_back({{}, name, kNoLink, -1, 0});
    return static_cast<int>(entries_.size()) - 1;
}

void ListSetup::rename(int entry, const std::string& name) {
    SetupRecord& record = entries_.at(static_cast<std::size_t>(entry));
    record.name = name;
    record.flags |= kRenamed;
}

// The entry stays in entries_ and only commit acts on the flag; mayDelete may refuse and show why.
bool ListSetup::remove(int entry) {
    SetupRecord& record = entries_.at(static_cast<std::size_t>(entry));
    if (!mayDelete(record))
        return false;
    record.flags |= kDeleted;
    return true;
}

// The look-up runs on the first call only, and its result is cached in the record.
int ListSetup::link(int entry) {
    SetupRecord& record = entries_.at(static_cast<std::size_t>(entry));
    if (record.link == kLinkNotLookedUp)
        record.link = lookUpLink(record);
    return record.link;
}

// kLinkChanged makes commit attach this entry's source even when the value equals the old one.
void ListSetup::setLink(int entry, int link) {
    SetupRecord& record = entries_.at(static_cast<std::size_t>(entry));
    record.link = link;
    record.flags |= kLinkChanged;
}

bool ListSetup::anyDeleted() const {
    for (const SetupRecord& record : entries_)
        if (record.deleted())
            return true;
    return false;
}

// Column 0 is the key and column 1 the name; links are fetched later by link, on demand.
void ListSetup::setEntries(const std::vector<ListRow>& rows) {
    entries_.clear();
    for (const ListRow& row : rows)
        entries_.push_back({row[0], row[1], kLinkNotLookedUp, -1, 0});
}

// Nothing changes unless both listings load. If the main one fails, links stays empty as well, so
// the one message covers both. A linksCode of 0 means no link rows.
SetupLoad ListSetup::loadListings(int code, int linksCode) {
    const auto rows = listTable(code);
    std::optional<std::vector<ListRow>> links;
    if (rows)
        links = linksCode == 0 ? std::vector<ListRow>() : listTable(linksCode);
    if (!links) {
        hostMessage(kDatabaseErrorMessage, platform::MB_ICONHAND);
        return SetupLoad::Failed;
    }
    setEntries(*rows);
    links_ = std::move(*links);
    return SetupLoad::Ready;
}

SetupLoad FarmSetup::load() {
    return loadListings(listing::kFarms, 0);
}

// An uncommitted entry has no fields, so it may always go; otherwise any field row, or a failed
// look-up, keeps the farm.
bool FarmSetup::mayDelete(const SetupRecord& entry) {
    if (entry.key.empty() || !hasRows(listing::kFieldsOfFarm, entry.key))
        return true;
    hostMessage("The farm is not empty!\r\n\r\nDelete the fields first.", platform::MB_ICONEXCLAMATION);
    return false;
}

// Changes are applied in list order. An entry that was added and then removed (empty key, deleted)
// takes the first branch and does nothing. Returns false only when an add or a rename failed.
bool FarmSetup::commit() {
    bool ok = true;
    for (const SetupRecord& entry : entries_) {
        if (entry.deleted()) {
            // A farm that cannot be deleted is reported but does not fail the commit.
            if (!entry.key.empty() && TDB_DeleteFarm(entry.key.c_str()) != 1)
                hostMessage("Error", platform::MB_ICONHAND);
        } else if (entry.key.empty()) {
            if (TDB_AddFarm(entry.name.c_str()) != 1) {
                errorWith("farm", entry.name);
                ok = false;
            }
        } else if (entry.flags & kRenamed) {
            if (TDB_RenameFarm(entry.key.c_str(), entry.name.c_str()) != 1) {
                errorWith("farm", entry.name);
                ok = false;
            }
        }
    }
    return ok;
}

// E.g. 'North Block, 2' gives 'NORTHBLOCK2': the spaces and the comma are dropped, letters are
// upper-cased, and the result is cut at kArchiveKeyLength characters.
std::string archiveKeyFor(const std::string& name) {
    std::string key;
    for (const char c : name) {
        if (std::string_view(" *,.:;?/\\").find(c) != std::string_view::npos)
            continue;
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (key.size() == kArchiveKeyLength)
            break;
    }
    return key;
}

// Lowers each character one code at a time, walking from the last character leftwards; each
// position keeps its lowered value as the walk moves on. Only all-alphanumeric results are kept.
// E.g. 'FARMS' becomes 'FARMSZ', which yields 'FARMSY' to 'FARMSS', then 'FARMRS', 'FARMQS' and so
// on.
std::vector<std::string> archiveKeyVariants(std::string key) {
    std::vector<std::string> variants;
    if (key.empty())
        return variants;
    if (key.size() < kShortestVariedKey)
        key += 'Z';
    for (std::size_t position = key.size(); position-- > 0;) {
        const int tries = position == key.size() - 1 ? kTriesAtLast : kTriesEarlier;
        for (int t = 0; t < tries; ++t) {
            key[position] = static_cast<char>(key[position] - 1);
            if (std::all_of(key.begin(), key.end(), keyCharacter))
                variants.push_back(key);
        }
    }
    return variants;
}

SetupLoad ArchiveSetup::load() {
    return loadListings(listing::kArchives, listing::kDataSources);
}

bool ArchiveSetup::mayDelete(const SetupRecord& entry) {
    if (entry.key.empty() || !hasRows(listing::kFieldsOfArchive, entry.key))
        return true;
    hostMessage("Fields reference this archive!\r\n\r\nDisconnect the fields first.",
                platform::MB_ICONEXCLAMATION);
    return false;
}

// An empty answer means no source; otherwise the source id becomes its row position in links_,
// which commit indexes back into.
int ArchiveSetup::lookUpLink(const SetupRecord& entry) {
    char source[kLinkIdCapacity] = "";
    TDB_WhichLoggerToArchive(entry.key.c_str(), source, sizeof source);
    return source[0] == '\0' ? kNoLink : rowWith(links_, source);
}

// The first key the database accepts wins. A name with no key characters gives no key and no
// variants, so it fails.
std::optional<std::string> ArchiveSetup::addArchive(const std::string& name) {
    const std::string key = archiveKeyFor(name);
    if (!key.empty() && TDB_AddArchive(key.c_str(), name.c_str()) == 1)
        return key;
    for (const std::string& variant : archiveKeyVariants(key))
        if (TDB_AddArchive(variant.c_str(), name.c_str()) == 1)
            return variant;
    return std::nullopt;
}

// The first pass stores each new archive's key in its entry, and the second pass needs those keys
// to attach sources, so the order matters. Files are removed only after the database deletion
// succeeds.
bool ArchiveSetup::commit() {
    bool ok = true;
    for (SetupRecord& entry : entries_) {
        if (entry.deleted()) {
            if (entry.key.empty())
                continue;
            if (TDB_DeleteArchive(entry.key.c_str()) == 1) {
                deleteArchiveFiles(entry.key);
            } else {
                errorWith("archive", entry.name);
                ok = false;
            }
        } else if (entry.key.empty()) {
            if (auto key = addArchive(entry.name)) {
                entry.key = std::move(*key);
            } else {
                errorWith("archive", entry.name);
                ok = false;
            }
        } else if ((entry.flags & kRenamed) &&
                   TDB_RenameArchive(entry.key.c_str(), entry.name.c_str()) != 1) {
            errorWith("archive", entry.name);
            ok = false;
        }
    }
    for (const SetupRecord& entry : entries_) {
        if (!(entry.flags & kLinkChanged) || entry.deleted() || entry.key.empty())
            continue;
        // A link outside links_ passes an empty source id.
        const std::string source = entry.link >= 0 && static_cast<std::size_t>(entry.link) < links_.size()
                                       ? links_[entry.link][0]
                                       : "";
        TDB_AttachLoggerToArchive(entry.key.c_str(), source.c_str());
    }
    return ok;
}

} // namespace tilma::host
