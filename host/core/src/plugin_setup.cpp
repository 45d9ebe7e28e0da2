// The setup lists of plug-in files: data sources and models.

#include "tilma/host/plugin_setup.h"

#include "host_support.h"
#include "tilma/host/models_menu.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMALOG.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"
#include "tilma/plugins/plugin_catalogue.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tilma::host {

namespace fs = std::filesystem;

namespace {

constexpr int kClassCapacity = 50;
constexpr std::size_t kExtensionLength = 4; // ".dll"

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string fileStem(const std::string& file) {
    return file.size() > kExtensionLength ? file.substr(0, file.size() - kExtensionLength) : std::string();
}

// Copies `source` into `folder` as `name`, over a file of that name in any case, keeping its
// modification time. False when nothing was copied.
bool copyPlugin(const fs::path& source, const std::string& folder, const std::string& name) {
    std::error_code error;
    fs::create_directories(folder, error);
    std::string target = platform::findPathNoCase(platform::joinPath(folder, name));
    if (target.empty())
        target = platform::joinPath(folder, name);
    // A new file under the old name, never the old file written over: the process may hold the old
    // plug-in loaded, and rewriting the file under it would change its code while it runs.
    const std::string copy = target + ".installing";
    if (!fs::copy_file(source, copy, fs::copy_options::overwrite_existing, error))
        return false;
    const auto time = fs::last_write_time(source, error);
    if (!error)
        fs::last_write_time(copy, time, error);
    fs::rename(copy, target, error);
    if (error) {
        fs::remove(copy, error);
        return false;
    }
    return true;
}

// Removes `folder`/`name`, found without regard to case; a missing file is no error.
void removeFile(const std::string& folder, const std::string& name) {
    const std::string path = platform::findPathNoCase(platform::joinPath(folder, name));
    std::error_code error;
    if (!path.empty() && fs::is_regular_file(path, error))
        fs::remove(path, error);
}

} // namespace

std::optional<AvailablePlugins> PluginSetup::available(const std::string& chosenFolder) const {
    const std::string folder = platform::findPathNoCase(platform::joinPath(chosenFolder, diskFolder()));
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return std::nullopt;
    AvailablePlugins found{folder, {}};
    for (const std::string& file : platform::filesWithSuffix(folder, ".dll")) {
        AvailablePlugin plugin{file, {}, kNoLink};
        plugin.name = describe(platform::joinPath(folder, file), plugin.link);
        if (plugin.name.empty())
            plugin.name = fileStem(file);
        found.plugins.push_back(std::move(plugin));
    }
    return found;
}

bool PluginSetup::install(const std::string& from, const AvailablePlugin& plugin) {
    const std::string key = upper(fileStem(plugin.file));
    if (!platform::isPlainFileName(key))
        return false;
    const auto existing = std::find_if(entries_.begin(), entries_.end(), [&key](const SetupRecord& entry) {
        return platform::equalsNoCase(entry.key, key);
    });
    if (existing != entries_.end() && !existing->deleted() &&
        hostMessage(overwriteQuestion(), platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return false;
    // A plug-in whose file did not arrive is neither listed nor registered: it could not be loaded.
    if (!copyFiles(from, plugin.file, key))
        return false;
    if (existing == entries_.end()) {
        entries_.push_back({key, plugin.name, plugin.link, -1, kInstalled});
    } else if (existing->deleted()) {
        // Taken back: it shows again. An entry installed in this dialog stays marked as such, so that
        // OK still registers it and Cancel still removes its files.
        existing->flags &= kInstalled;
    }
    return true;
}

void PluginSetup::cancel() {
    for (const SetupRecord& entry : entries_)
        if (entry.flags & kInstalled)
            removeFiles(entry.key);
    forgetInstalled();
}

void PluginSetup::forgetInstalled() {
    for (SetupRecord& entry : entries_)
        entry.flags &= ~kInstalled;
}

SetupLoad DataSourceSetup::load() {
    return loadListings(listing::kDataSources, 0);
}

bool DataSourceSetup::mayDelete(const SetupRecord& entry) {
    const auto archives = listConstrained(listing::kArchivesOfDataSource, entry.key);
    if (archives && archives->empty())
        return true;
    hostMessage("Archives reference this logger!\r\n\r\nDisconnect the Archives first.",
                platform::MB_ICONEXCLAMATION);
    return false;
}

bool DataSourceSetup::commit() {
    // The register's answers are not reported: a data source is a file first and a row second.
    for (const SetupRecord& entry : entries_) {
        if (entry.deleted()) {
            if (!entry.key.empty()) {
                TDB_DeleteLogger(entry.key.c_str());
                removeFiles(entry.key);
            }
        } else if (entry.flags & kInstalled) {
            TDB_AddLogger(entry.key.c_str(), entry.name.c_str());
        }
    }
    forgetInstalled();
    return true;
}

// Files are only ever removed under keys that name one file of the suite's folders, whatever the
// register holds: a key with '/' or ".." would reach outside them.
void DataSourceSetup::removeFiles(const std::string& key) {
    if (platform::isPlainFileName(key))
        removeFile(tilmaDirectory(TRH_DIR_LOGGERS), key + ".dll");
}

std::string DataSourceSetup::describe(const std::string& path, int& link) const {
    link = kNoLink;
    const plugins::PluginHandle plugin = plugins::pluginFile(path);
    const auto describe = plugin ? plugin->library().function<LoggerDescribeFn>("Describe") : nullptr;
    if (!describe)
        return {};
    // The plug-in cannot measure the buffer; its last byte ends the text whatever it wrote.
    char name[LOGGER_DESCRIBE_BUFFER] = "";
    describe(name);
    name[LOGGER_DESCRIBE_BUFFER - 1] = '\0';
    return name;
}

bool DataSourceSetup::copyFiles(const std::string& from, const std::string& file, const std::string& key) {
    // Installed under its key, the name the register and the transfer know it by.
    return copyPlugin(fs::path(from) / file, tilmaDirectory(TRH_DIR_LOGGERS), key + ".DLL");
}

SetupLoad ModelSetup::load() {
    return loadListings(listing::kInstalledModels, listing::kClasses);
}

int ModelSetup::lookUpLink(const SetupRecord& entry) {
    char cropClass[kClassCapacity] = "";
    TDB_WhichClassToModel(entry.key.c_str(), cropClass, sizeof cropClass);
    return cropClass[0] == '\0' ? kNoLink : rowWith(links_, cropClass);
}

bool ModelSetup::commit() {
    // The register's answers are not reported, as the files matter more than the rows.
    for (const SetupRecord& entry : entries_) {
        if (entry.deleted()) {
            TDB_DeleteModel(entry.key.c_str());
            removeFiles(entry.key);
            continue;
        }
        if (entry.flags & kInstalled)
            TDB_AddModel(entry.key.c_str(), entry.name.c_str());
        if ((entry.flags & (kLinkChanged | kInstalled)) && entry.link >= 0 &&
            static_cast<std::size_t>(entry.link) < links_.size())
            TDB_AttachClassToModel(entry.key.c_str(),
                                   links_[static_cast<std::size_t>(entry.link)][0].c_str());
    }
    forgetInstalled();
    return true;
}

void ModelSetup::removeFiles(const std::string& key) {
    if (!platform::isPlainFileName(key))
        return;
    const std::string models = tilmaDirectory(TRH_DIR_MODELS);
    removeFile(models, key + ".DLL");
    removeFile(models, key + ".DAT");
    // The model's working folder with everything in it.
    const std::string folder =
        platform::findPathNoCase(platform::joinPath(tilmaDirectory(TRH_DIR_SITES), key));
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
        sitesFolderMissing();
        return;
    }
    fs::remove_all(folder, error);
}

std::string ModelSetup::describe(const std::string& path, int& link) const {
    const auto [group, name] = describeModelFile(path);
    link = group.empty() ? kNoLink : rowWith(links_, group);
    return name;
}

bool ModelSetup::copyFiles(const std::string& from, const std::string& file, const std::string&) {
    const WaitCursor busy;
    const std::string models = tilmaDirectory(TRH_DIR_MODELS);
    if (!copyPlugin(fs::path(from) / file, models, file))
        return false;
    // The data file beside it, "DAT" in place of the last three characters; none is no error.
    const std::string data =
        platform::findPathNoCase(platform::joinPath(from, file.substr(0, file.size() - 3) + "DAT"));
    if (!data.empty())
        copyPlugin(data, models, fs::path(data).filename().string());
    return true;
}

} // namespace tilma::host
