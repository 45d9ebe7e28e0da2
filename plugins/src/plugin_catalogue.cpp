#include "tilma/plugins/plugin_catalogue.h"

#include "tilma/platform/file_lookup.h"

#include <sys/stat.h>

namespace tilma::plugins {

PluginCatalogue& PluginCatalogue::process() {
    static PluginCatalogue* const catalogue = new PluginCatalogue;
    return *catalogue;
}

PluginHandle PluginCatalogue::plugin(const std::string& path, std::string* error) {
    std::string file = platform::findPathNoCase(path);
    struct stat status {};
    if (file.empty() || ::stat(file.c_str(), &status) != 0) {
        // Loading the path as given says why in the system's words.
        std::string why;
        models::ModelPlugin::load(path, &why);
        if (error)
            *error = why.empty() ? path + ": cannot open shared object file: No such file or directory" : why;
        return nullptr;
    }
    const FileIdentity identity{
        static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino),
        static_cast<unsigned long long>(status.st_size),
        static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};

    const std::lock_guard lock(mutex_);
    Entry& entry = entries_[file];
    if (entry.plugin && (entry.identity == identity || entry.plugin.use_count() > 1))
        return entry.plugin;
    // A replaced file: the old plug-in goes first (nobody uses it), so that the system loads the new
    // file instead of handing the old one out again under the same name.
    entry.plugin.reset();
    auto loaded = std::make_shared<models::ModelPlugin>(models::ModelPlugin::load(file, error));
    if (!*loaded) {
        entries_.erase(file);
        return nullptr;
    }
    ++loads_;
    entry.plugin = std::move(loaded);
    entry.identity = identity;
    return entry.plugin;
}

int PluginCatalogue::loads() const {
    const std::lock_guard lock(mutex_);
    return loads_;
}

PluginHandle modelPlugin(const std::string& modelStem, std::string* error) {
    return PluginCatalogue::process().plugin(models::modelPluginPath(modelStem), error);
}

PluginHandle pluginFile(const std::string& path, std::string* error) {
    return PluginCatalogue::process().plugin(path, error);
}

} // namespace tilma::plugins
