// Setup Data Sources and the plug-ins offered for installing.

#include "tilma/host/data_source_setup.h"

#include "tilma/host/host_services.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMALOG.h"

#include "tilma/platform/dynamic_library.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tilma::host {

namespace {

namespace fs = std::filesystem;

// The plug-in folder under an install folder, looked up without regard to case.
constexpr const char* kMediumFolder = "Loggers32";
constexpr std::size_t kSuffixLength = 4; // ".DLL"

// Drops the four-character suffix. A name of four characters or fewer gives an empty stem, which
// install refuses.
std::string stemOf(const std::string& file) {
    return file.size() > kSuffixLength ? file.substr(0, file.size() - kSuffixLength) : std::string();
}

std::string upperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The plug-in file of a key in a folder, found without regard to case; `key`.DLL when there is none.
fs::path pluginFile(const std::string& folder, const std::string& key) {
    // The lowercase-suffix name is looked up first, without regard to case, so an existing file of
    // any case is reused.
    const std::string found = platform::findPathNoCase(platform::joinPath(folder, key + ".dll"));
    return found.empty() ? fs::path(platform::joinPath(folder, key + ".DLL")) : fs::path(found);
}

} // namespace

// Lists the plug-ins of an install folder's Loggers32 folder, or nullopt when that folder is
// missing. Each plug-in is loaded and asked for its display name through Describe.
std::optional<std::vector<AvailableDataSource>> availableDataSources(const std::string& folder) {
    const std::string medium = platform::findPathNoCase(platform::joinPath(folder, kMediumFolder));
    std::error_code error;
    if (medium.empty() || !fs::is_directory(medium, error))
        return std::nullopt;
    std::vector<AvailableDataSource> sources;
    for (const std::string& file : platform::filesWithSuffix(medium, ".DLL")) {
        // The buffer starts empty, so when no Describe function is got, the file's stem names the
        // plug-in.
        char name[LOGGER_DESCRIBE_BUFFER] = "";
        const platform::DynamicLibrary plugin =
            platform::DynamicLibrary::load(platform::joinPath(medium, file));
        if (const auto describe = plugin.function<LoggerDescribeFn>("Describe")) {
            describe(name);
            // The last byte is forced to zero in case Describe filled the buffer without a
            // terminator.
            name[sizeof name - 1] = '\0';
        }
        sources.push_back({file, name[0] != '\0' ? std::string(name) : stemOf(file)});
    }
    return sources;
}

// Replaces the entries with the register's data sources. On a failed listing it shows the error
// and keeps the old entries.
SetupLoad DataSourceSetup::load() {
    const auto sources = listTable(listing::kDataSources);
    if (!sources) {
        hostMessage(kDatabaseErrorMessage, platform::MB_ICONHAND);
        return SetupLoad::Failed;
    }
    setEntries(*sources);
    links_.clear();
    return SetupLoad::Ready;
}

// Deletion is refused only when the listing returns at least one archive for the key; an entry
// with an empty key is never looked up.
bool DataSourceSetup::mayDelete(const SetupRecord& entry) {
    const auto archives =
        entry.key.empty() ? std::nullopt : listConstrained(listing::kArchivesOfDataSource, entry.key);
    if (!archives || archives->empty())
        return true;
    hostMessage("Archives reference this logger!\r\n\r\nDisconnect the Archives first.",
                platform::MB_ICONEXCLAMATION);
    return false;
}

// Copies a plug-in into the suite's Loggers folder and returns its entry index, or nullopt when
// the user declines or the copy fails. The key is the uppercased stem, e.g. "ws100.dll" gives
// "WS100".
std::optional<int> DataSourceSetup::install(const std::string& folder, const AvailableDataSource& source) {
    const std::string key = upperCase(stemOf(source.file));
    if (key.empty())
        return std::nullopt;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&key](const SetupRecord& entry) { return entry.key == key; });
    // An entry marked deleted is replaced without asking.
    if (found != entries_.end() && !found->deleted() &&
        hostMessage("Do you want to overwrite the existing driver",
                    platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return std::nullopt;

    const std::string medium = platform::findPathNoCase(platform::joinPath(folder, kMediumFolder));
    const fs::path from = pluginFile(medium, key);
    const fs::path to = pluginFile(tilmaDirectory(TRH_DIR_LOGGERS), key);
    std::error_code error;
    // A failure here is not reported itself; the copy below then fails and returns nullopt.
    fs::create_directories(to.parent_path(), error);
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, error))
        return std::nullopt;
    // The copy takes the source's modification time; a failure to read or set it is ignored.
    fs::last_write_time(to, fs::last_write_time(from, error), error);

    if (found == entries_.end()) {
        entries_.push_back({key, source.name, kNoLink, -1, kInstalled});
        return static_cast<int>(entries_.size()) - 1;
    }
    found->flags &= ~kDeleted; // an entry added in this dialog stays one to add
    return static_cast<int>(found - entries_.begin());
}

// Removes every plug-in file copied in this dialog, including those of entries deleted again.
void DataSourceSetup::cancel() {
    for (const SetupRecord& entry : entries_)
        if (entry.flags & kInstalled) {
            std::error_code ignored;
            fs::remove(pluginFile(tilmaDirectory(TRH_DIR_LOGGERS), entry.key), ignored);
        }
}

// Writes the dialog to the register: installed, live entries are added, and deleted entries with a
// key are removed along with their plug-in file. An entry installed and then deleted takes the
// delete branch. It returns true whatever the library calls report.
bool DataSourceSetup::commit() {
    for (const SetupRecord& entry : entries_) {
        if (!entry.deleted() && (entry.flags & kInstalled)) {
            TDB_AddLogger(entry.key.c_str(), entry.name.c_str());
        } else if (entry.deleted() && !entry.key.empty()) {
            TDB_DeleteLogger(entry.key.c_str());
            std::error_code ignored;
            // A register key with '/' or ".." names no plug-in of the Loggers folder.
            if (platform::isPlainFileName(entry.key))
                fs::remove(pluginFile(tilmaDirectory(TRH_DIR_LOGGERS), entry.key), ignored);
        }
    }
    return true;
}

} // namespace tilma::host
