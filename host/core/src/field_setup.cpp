// Fields per farm: the lists of Setup Fields and Select Field, and what a selection sets.

#include "tilma/host/site_setup.h"

#include "host_support.h"
#include "tilma/host/field_forecast.h"
#include "tilma/host/host_state.h"
#include "tilma/host/launch.h"

#include "TILMADB32.h"

#include "tilma/platform/message_box.h"

namespace tilma::host {

namespace {

constexpr int kIdCapacity = 50;
constexpr int kArchiveNameCapacity = 50; // an archive name is taken up to 49 characters
// Prefixed to a pasted field's name; the paste is refused if the result is already taken in the
// farm.
constexpr const char* kPastePrefix = "Copy of ";
constexpr const char* kDuplicateFieldMessage =
    "Error: Multiple fields with the same name are not allowed in the same farm";

// A pasted entry's key is '@' followed by the key of the register field it copies; commit strips
// the '@' to find the source.
bool pasted(const SetupRecord& entry) {
    return !entry.key.empty() && entry.key.front() == '@';
}

// The entry does not exist in the register yet: added or pasted in this dialog.
bool unsaved(const SetupRecord& entry) {
    return entry.key.empty() || pasted(entry);
}

// Empty when the field has no archive, since the buffer starts empty.
std::string archiveOfField(const std::string& fieldKey) {
    char archive[kIdCapacity] = "";
    TDB_WhichArchiveToField(fieldKey.c_str(), archive, sizeof archive);
    return archive;
}

void fieldError(const std::string& name) {
    hostMessage("Error with field '" + name + "'", platform::MB_ICONHAND);
}

} // namespace

// Loads the farms and every field. When currentFarm is not found, the first farm is chosen. Each
// field keeps the row index of its farm and an archive link still to be looked up.
SetupLoad FieldLists::load(const std::string& currentFarm) {
    const auto farms = listTable(listing::kFarms);
    if (!farms) {
        hostMessage(kDatabaseErrorMessage, platform::MB_ICONHAND);
        return SetupLoad::Failed;
    }
    if (farms->empty()) {
        hostMessage("You must add a Farm, before you can add a field.", platform::MB_ICONEXCLAMATION);
        return SetupLoad::NoFarm;
    }
    const auto fields = listAllTable(listing::kFields);
    if (!fields) {
        hostMessage(kDatabaseErrorMessage, platform::MB_ICONHAND);
        return SetupLoad::Failed;
    }
    farms_ = *farms;
    farm_ = std::max(rowWith(farms_, currentFarm), 0);
    entries_.clear();
    for (const ListRow& row : *fields)
        entries_.push_back({row[0], row[1], kLinkNotLookedUp, rowWith(farms_, row[2]), 0});
    return SetupLoad::Ready;
}

// An index outside the farm list is ignored and the current farm stays.
void FieldLists::selectFarm(int farm) {
    if (farm >= 0 && static_cast<std::size_t>(farm) < farms_.size())
        farm_ = farm;
}

// Indexes into entries_ of the current farm's entries not marked deleted, in entry order.
std::vector<int> FieldLists::shown() const {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].farm == farm_ && !entries_[i].deleted())
            indexes.push_back(static_cast<int>(i));
    return indexes;
}

// The static empty string gives a reference that stays valid when there are no farms.
const std::string& FieldLists::farmKey() const {
    static const std::string none;
    return farms_.empty() ? none : farms_[static_cast<std::size_t>(farm_)][0];
}

// The clipboard is cleared on each load, since a copied record's indexes belong to the lists it
// was copied from.
SetupLoad FieldSetup::load(const std::string& currentFarm) {
    const auto archives = listTable(listing::kArchives);
    if (!archives) {
        hostMessage(kDatabaseErrorMessage, platform::MB_ICONHAND);
        return SetupLoad::Failed;
    }
    archives_ = *archives;
    copied_.reset();
    return FieldLists::load(currentFarm);
}

// Looks up a field's archive on first use and caches it in link. Entries not yet in the register
// have no archive there and get kNoLink.
int FieldSetup::archive(int entry) {
    SetupRecord& record = entries_.at(static_cast<std::size_t>(entry));
    if (record.link == kLinkNotLookedUp) {
        const std::string key = unsaved(record) ? std::string() : archiveOfField(record.key);
        record.link = key.empty() ? kNoLink : rowWith(archives_, key);
    }
    return record.link;
}

void FieldSetup::setArchive(int entry, int archive) {
    SetupRecord& record = entries_.at(static_cast<std::size_t>(entry));
    record.link = archive;
    record.flags |= kLinkChanged;
}

// Only the current farm's shown entries are compared, so names may repeat across farms; except
// skips the entry being renamed. It shows the duplicate message itself.
bool FieldSetup::nameTaken(const std::string& name, int except) const {
    for (const int i : shown())
        if (i != except && entries_[static_cast<std::size_t>(i)].name == name) {
            hostMessage(kDuplicateFieldMessage, platform::MB_ICONEXCLAMATION);
            return true;
        }
    return false;
}

// The new entry has an empty key, which commit reads as a field to add.
std::optional<int> FieldSetup::add(const std::string& name) {
    if (nameTaken(name, -1))
        return std::nullopt;
    entries_.push_back({{}, name, kNoLink, farm_, 0});
    return static_cast<int>(entries_.size()) - 1;
}

// Renaming an entry to its own name passes, since that entry is skipped in the check.
bool FieldSetup::rename(int entry, const std::string& name) {
    if (nameTaken(name, entry))
        return false;
    SetupRecord& record = entries_.at(static_cast<std::size_t>(entry));
    record.name = name;
    record.flags |= kRenamed;
    return true;
}

// Only flags the entry; commit deletes it from the register, and shown() hides it at once.
void FieldSetup::remove(int entry) {
    entries_.at(static_cast<std::size_t>(entry)).flags |= kDeleted;
}

// The archive is looked up first so the clipboard carries a real link rather than the
// not-looked-up marker.
void FieldSetup::copy(int entry) {
    archive(entry);
    copied_ = entries_.at(static_cast<std::size_t>(entry));
}

// Pastes the clipboard into the current farm, which may differ from the farm it was copied from.
// Returns the new entry's index, or nullopt with nothing copied or a taken name.
std::optional<int> FieldSetup::paste() {
    if (!copied_)
        return std::nullopt;
    const std::string name = kPastePrefix + copied_->name;
    if (nameTaken(name, -1))
        return std::nullopt;
    // The copy starts with no flags; only the branch below adds any.
    SetupRecord copy{{}, name, copied_->link, farm_, 0};
    if (copied_->key.empty()) {
        // A field added in this dialog does not exist yet to be copied: the copy is a new field
        // with the same archive.
        if (copy.link >= 0)
            copy.flags |= kLinkChanged;
    } else {
        // A copy of a pasted field copies the same register row.
        copy.key = pasted(*copied_) ? copied_->key : "@" + copied_->key;
    }
    entries_.push_back(std::move(copy));
    return static_cast<int>(entries_.size()) - 1;
}

bool FieldSetup::anyDeleted() const {
    for (const SetupRecord& record : entries_)
        if (record.deleted())
            return true;
    return false;
}

// Writes each entry in order: a deletion, or else a copy, add or rename, then the archive link if
// it changed; forecast choices follow for all entries. A failure shows a message and moves on, and
// any failure makes the result false.
bool FieldSetup::commit() {
    const WaitCursor wait;
    bool ok = true;
    for (const SetupRecord& entry : entries_) {
        // An entry whose farm index is out of range gets an empty farm id.
        const std::string farmId = entry.farm >= 0 && static_cast<std::size_t>(entry.farm) < farms_.size()
                                       ? farms_[entry.farm][0]
                                       : "";
        if (entry.deleted()) {
            // Entries added or pasted in this dialog and deleted again never reached the register.
            if (!unsaved(entry) && TDB_DeleteField(entry.key.c_str()) != 1) {
                fieldError(entry.name);
                ok = false;
            }
            continue;
        }
        int result = 1;
        // The + 1 skips the '@' to pass the copied field's own key.
        if (pasted(entry))
            result = TDB_CopyField(entry.key.c_str() + 1, entry.name.c_str(), farmId.c_str());
        else if (entry.key.empty())
            result = TDB_AddField(entry.name.c_str(), farmId.c_str());
        else if (entry.flags & kRenamed)
            result = TDB_RenameField(entry.key.c_str(), entry.name.c_str());
        if (result != 1) {
            fieldError(entry.name);
            ok = false;
            continue;
        }
        if (!(entry.flags & kLinkChanged))
            continue;
        // A new or pasted field is found again by its name within its farm.
        std::string fieldId = entry.key;
        // A field just added or copied has no key in the entry, so its id is fetched by name and
        // farm; an empty id skips the attach.
        if (unsaved(entry)) {
            char id[kIdCapacity] = "";
            TDB_GetFieldID(entry.name.c_str(), farmId.c_str(), id, sizeof id);
            fieldId = id;
        }
        // kNoLink or an out-of-range link passes an empty archive id.
        const std::string archiveId =
            entry.link >= 0 && static_cast<std::size_t>(entry.link) < archives_.size()
                ? archives_[entry.link][0]
                : "";
        if (!fieldId.empty())
            TDB_AttachArchiveToField(fieldId.c_str(), archiveId.c_str());
    }
    // Runs after all fields are written. Entries added or pasted in this dialog are skipped, so
    // their forecast choice is not written in this commit.
    for (const auto& [entry, use] : forecastChanged_) {
        const SetupRecord& record = entries_.at(static_cast<std::size_t>(entry));
        if (!record.deleted() && !unsaved(record) &&
            !setFieldUsesForecast(farmKeyOf(record), record.key, use)) {
            fieldError(record.name);
            ok = false;
        }
    }
    // Cleared so the next usesForecast reads the register again.
    forecastChanged_.clear();
    forecastChoices_.clear();
    return ok;
}

std::string FieldSetup::farmKeyOf(const SetupRecord& entry) const {
    return entry.farm >= 0 && static_cast<std::size_t>(entry.farm) < farms_.size() ? farms_[entry.farm][0]
                                                                                   : "";
}

// Unsaved entries report true without asking the register; for saved ones the register's answer is
// cached per entry index.
bool FieldSetup::usesForecast(int entry) {
    const SetupRecord& record = entries_.at(static_cast<std::size_t>(entry));
    if (unsaved(record))
        return true;
    const auto known = forecastChoices_.find(entry);
    if (known != forecastChoices_.end())
        return known->second;
    return forecastChoices_[entry] = fieldUsesForecast(farmKeyOf(record), record.key);
}

// The choice is stored twice: one map answers usesForecast at once, the other lists what commit
// must write.
void FieldSetup::setUsesForecast(int entry, bool use) {
    forecastChoices_[entry] = use;
    forecastChanged_[entry] = use;
}

// Puts the chosen farm, and either one field with its archive or a run list of several fields,
// into the host's selection. Returns which of the two was made; counted is passed on to
// fillRunList.
int chooseFields(const FieldLists& lists, const std::vector<int>& entries, std::size_t counted) {
    HostState& host = hostState();
    CurrentSelection& selection = host.selection;
    // at() throws when the current farm index is outside the farm list, e.g. with no farms.
    const ListRow& farm = lists.farms().at(static_cast<std::size_t>(lists.farm()));
    selection.farmKey = selectionText(farm[0]);
    selection.farmName = selectionText(farm[1]);
    if (entries.size() == 1) {
        const SetupRecord& field = lists.entries().at(static_cast<std::size_t>(entries.front()));
        selection.fieldKey = selectionText(field.key);
        selection.fieldName = selectionText(field.name);
        selection.archiveKey = selectionText(archiveOfField(field.key));
        // Column 1 of the archive row is its name, read only when the field has an archive.
        selection.archiveName =
            selection.archiveKey.empty()
                ? std::string()
                : firstListedValue(listing::kArchiveById, selection.archiveKey, 1, kArchiveNameCapacity);
        return kOneFieldSelected;
    }
    std::vector<std::string> fieldKeys;
    for (const int entry : entries)
        fieldKeys.push_back(lists.entries().at(static_cast<std::size_t>(entry)).key);
    host.runList.clear();
    host.runList.fileName = newRunFileName();
    // The launch model of direct model mode, else the current one (a Models-menu choice sets its own).
    fillRunList(host.runList.entries, fieldKeys, counted,
                isDirectModelArgument(host.launchArgument) ? host.launchArgument.substr(1)
                                                           : selection.modelStem);
    return kFieldsForRunList;
}

} // namespace tilma::host
