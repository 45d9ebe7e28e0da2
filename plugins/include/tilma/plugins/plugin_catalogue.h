#pragma once

#include "tilma/models/model_plugin.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// The plug-ins of the process (models and data sources), each loaded once and handed to whoever
// needs it: the model run, the model's callbacks, its configuration, its picture and about box, the
// Models menu, the column lists, the weather transfer. Safe to use from several threads at once.
namespace tilma::plugins {

// A loaded plug-in, its exports looked up once. The plug-in stays loaded while any handle to it lives.
using PluginHandle = std::shared_ptr<const models::ModelPlugin>;

class PluginCatalogue {
public:
    // The catalogue of the process. It is never destroyed: its plug-ins stay loaded until the process
    // ends, so that nothing can call into one that was unloaded.
    static PluginCatalogue& process();

    // The plug-in file at `path` (found whatever the case of its name), loaded on first use. Null when
    // it cannot be loaded; then `error` (when given) holds the system's text. A file replaced on disk
    // since it was loaded (another file under that name, as an installation writes it) is loaded anew
    // once no handle to the old one is in use; until then the old one serves. Plug-ins are replaced by
    // renaming a new file over the old one, never by writing into the old file: the process may hold
    // it loaded, and its code would change under it.
    PluginHandle plugin(const std::string& path, std::string* error = nullptr);

    // How many plug-in files have been loaded so far, new and replaced ones counted each time.
    int loads() const;

private:
    struct FileIdentity {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    struct Entry {
        PluginHandle plugin;
        FileIdentity identity;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_; // by the file's path as found
    int loads_ = 0;
};

// The plug-in of a model: <Models>/<stem>.DLL from the process's catalogue.
PluginHandle modelPlugin(const std::string& modelStem, std::string* error = nullptr);

// A plug-in file from the process's catalogue.
PluginHandle pluginFile(const std::string& path, std::string* error = nullptr);

} // namespace tilma::plugins
