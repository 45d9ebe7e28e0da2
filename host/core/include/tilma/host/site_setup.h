#pragma once

#include "tilma/host/register_lists.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The lists behind the host's setup dialogs. Each works on copies of register rows and writes
// nothing until commit(), which applies the changes entry by entry. Messages go through the
// platform's message box, captioned "TILMA"; the dialogs only show what these lists hold.
namespace tilma::host {

// SetupRecord flags.
inline constexpr unsigned kLinkChanged = 1;
inline constexpr unsigned kDeleted = 2;
inline constexpr unsigned kRenamed = 4;
inline constexpr unsigned kInstalled = 8;

// Link indexes besides a position in the second list.
inline constexpr int kLinkNotLookedUp = -2;
inline constexpr int kNoLink = -1;

inline constexpr const char* kDatabaseErrorMessage = "TILMA Database Error\r\n (ODBC damaged?)";

// One entry of a setup list.
struct SetupRecord {
    std::string key;  // the row's ID; empty when added in this dialog; "@" + source key when pasted
    std::string name; // what the list shows
    int link = kLinkNotLookedUp;
    int farm = -1;      // fields: the position of the field's farm in the farm list
    unsigned flags = 0; // kLinkChanged, kDeleted, kRenamed, kInstalled

    bool deleted() const { return (flags & kDeleted) != 0; }
};

// How a setup list opened.
enum class SetupLoad { Ready, Failed, NoFarm };

// The list of a one-list setup dialog (farms, archives): entries with an optional link into a second
// list (archives: their data source).
class ListSetup {
public:
    virtual ~ListSetup() = default;

    // Reads the lists from the register. Failed after the database error message.
    virtual SetupLoad load() = 0;

    const std::vector<SetupRecord>& entries() const { return entries_; }
    // The rows of the second list (ID, name); empty when the form has none.
    const std::vector<ListRow>& links() const { return links_; }
    // The entries the list shows, in list order: those not deleted.
    std::vector<int> shown() const;

    // Adds a new entry at the end; its index.
    int add(const std::string& name);
    void rename(int entry, const std::string& name);
    // Marks the entry deleted after the form's own check; false (with its message) when refused.
    bool remove(int entry);
    // The entry's link, looked up in the register when it was not yet.
    int link(int entry);
    void setLink(int entry, int link);
    bool anyDeleted() const;

    // Writes the changes. False when something failed; the dialog then loads again.
    virtual bool commit() = 0;
    // Undoes what the list did outside the register before OK (plug-in files copied in).
    virtual void cancel() {}

protected:
    virtual bool mayDelete(const SetupRecord& entry) = 0;
    virtual int lookUpLink(const SetupRecord& entry) = 0;
    // Entries for the rows of a listing.
    void setEntries(const std::vector<ListRow>& rows);
    // Reads the entries from listing `code` and the second list from listing `linksCode` (0: none).
    // Failed after the database error message.
    SetupLoad loadListings(int code, int linksCode);

    std::vector<SetupRecord> entries_;
    std::vector<ListRow> links_;
};

// Farms: no second list. A farm that has fields cannot be deleted.
class FarmSetup : public ListSetup {
public:
    SetupLoad load() override;
    bool commit() override;

protected:
    bool mayDelete(const SetupRecord& entry) override;
    int lookUpLink(const SetupRecord&) override { return kNoLink; }
};

// Weather archives, each linked to the data source that fills it. An archive that fields use cannot
// be deleted; a committed delete also removes the archive's files from the Sites folder.
class ArchiveSetup : public ListSetup {
public:
    SetupLoad load() override;
    bool commit() override;

protected:
    bool mayDelete(const SetupRecord& entry) override;
    int lookUpLink(const SetupRecord& entry) override;

private:
    // Adds the archive under the key made from its name, or a variant of it when that key is taken.
    // The key used, or nothing after every try failed.
    std::optional<std::string> addArchive(const std::string& name);
};

// An archive key from a display name: without blanks and the characters * , . : ; ? / \, at most 30
// characters, upper case.
std::string archiveKeyFor(const std::string& name);

// The keys tried, in order, when `key` is taken: the last character lowered one step at a time
// (seven tries, after a "Z" is added to keys shorter than 8), then each earlier character (eight
// tries each) keeping the lowered ones. Only letters and digits are tried, so that a key always
// names a file of the Sites folder.
std::vector<std::string> archiveKeyVariants(std::string key);

// The farms and their fields, with one farm selected: what Select Field and Setup Fields show.
class FieldLists {
public:
    virtual ~FieldLists() = default;

    // Reads farms and fields and selects the farm with the key `currentFarm` (else the first).
    // NoFarm after "You must add a Farm, before you can add a field.", Failed after the database
    // error.
    virtual SetupLoad load(const std::string& currentFarm);

    const std::vector<ListRow>& farms() const { return farms_; }
    const std::vector<SetupRecord>& entries() const { return entries_; }
    int farm() const { return farm_; }
    void selectFarm(int farm);
    // The entries of the selected farm that the list shows, in list order.
    std::vector<int> shown() const;
    const std::string& farmKey() const;

protected:
    std::vector<ListRow> farms_;
    std::vector<SetupRecord> entries_;
    int farm_ = 0;
};

// Setup Fields: fields are added, renamed, deleted, copied and given an archive per farm.
class FieldSetup : public FieldLists {
public:
    SetupLoad load(const std::string& currentFarm) override;

    const std::vector<ListRow>& archives() const { return archives_; }
    // The field's archive (a position in archives()), looked up when it was not yet; kNoLink for none.
    int archive(int entry);
    void setArchive(int entry, int archive);

    // A new field in the selected farm; its index, or nothing after the duplicate-name message.
    std::optional<int> add(const std::string& name);
    // False after the duplicate-name message.
    bool rename(int entry, const std::string& name);
    void remove(int entry);
    // Remembers the field that Paste copies.
    void copy(int entry);
    bool canPaste() const { return copied_.has_value(); }
    // Adds "Copy of <name>" to the selected farm: its index, or nothing after the duplicate message.
    std::optional<int> paste();
    bool anyDeleted() const;
    // The field's answer to "Use weather forecast" (as changed in this dialog, else as stored), and
    // changing it; only fields already in the register have one.
    bool usesForecast(int entry);
    void setUsesForecast(int entry, bool use);

    bool commit();

private:
    bool nameTaken(const std::string& name, int except) const;
    std::string farmKeyOf(const SetupRecord& entry) const;

    std::vector<ListRow> archives_;
    std::optional<SetupRecord> copied_;
    std::map<int, bool> forecastChoices_; // by entry: read or changed answers
    std::map<int, bool> forecastChanged_; // by entry: answers to store on commit
};

// What Select Field did with the chosen fields.
inline constexpr int kFieldSelectionCancelled = 0;
inline constexpr int kOneFieldSelected = 1;
inline constexpr int kFieldsForRunList = 2;

// Makes the selected farm current and then the one chosen field (with its archive), or, for none or
// several, fills the run list with the fields for the current model and names it <Home>/NEW.MRP.
// `counted` is how many fields the dialog counted as chosen (fillRunList). The Select Field result.
int chooseFields(const FieldLists& lists, const std::vector<int>& entries, std::size_t counted);

} // namespace tilma::host
