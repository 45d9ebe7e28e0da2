#pragma once

#include "tilma/host/site_setup.h"

#include <optional>
#include <string>
#include <vector>

// The setup lists whose entries are plug-in files: data sources (Loggers folder) and models (Models
// folder). Plug-ins are installed from a disk folder into the suite's folder at once; Cancel removes
// the files installed since the dialog opened, and OK registers them.
namespace tilma::host {

// A plug-in file offered for installation.
struct AvailablePlugin {
    std::string file;   // the file name in the disk folder
    std::string name;   // the display name its Describe export gives, else the file stem
    int link = kNoLink; // models: the position of its crop class in the class list
};

// The plug-ins found in a disk folder.
struct AvailablePlugins {
    std::string folder; // the sub-folder holding them
    std::vector<AvailablePlugin> plugins;
};

class PluginSetup : public ListSetup {
public:
    // The ".dll" files (any case) of the chosen folder's sub-folder for this kind of plug-in, found
    // without regard to case, in file-name order; nullopt when the chosen folder has no such
    // sub-folder.
    std::optional<AvailablePlugins> available(const std::string& chosenFolder) const;

    // Installs `plugin` of the disk folder `from` under the key made from its file name (upper case,
    // without its last four characters): a new entry (flag kInstalled), or a deleted entry taken back,
    // or, after the user agreed to overwrite, an entry already listed. Copies the files first; false,
    // with the list unchanged, when the user declined to overwrite or the plug-in was not copied.
    bool install(const std::string& from, const AvailablePlugin& plugin);

    // Removes the files of the entries installed since the last commit.
    void cancel() override;

    // The sub-folder of a disk that holds this kind of plug-in.
    virtual const char* diskFolder() const = 0;

protected:
    // Clears the installed marks once the installations are registered.
    void forgetInstalled();
    // Deletes the plug-in files of `key` from the suite's folders.
    virtual void removeFiles(const std::string& key) = 0;

private:
    virtual const char* overwriteQuestion() const = 0;
    // The display name of the plug-in at `path`, and its crop class position into `link`.
    virtual std::string describe(const std::string& path, int& link) const = 0;
    // Copies the plug-in `file` of the disk folder `from`, installed under `key`, with what goes with
    // it; false when the plug-in itself was not copied.
    virtual bool copyFiles(const std::string& from, const std::string& file, const std::string& key) = 0;
};

// Data sources: an entry's key is its plug-in's file stem in the Loggers folder. A data source that
// fills archives cannot be deleted.
class DataSourceSetup : public PluginSetup {
public:
    SetupLoad load() override;
    bool commit() override;
    const char* diskFolder() const override { return "Loggers32"; }

protected:
    bool mayDelete(const SetupRecord& entry) override;
    int lookUpLink(const SetupRecord&) override { return kNoLink; }
    void removeFiles(const std::string& key) override;

private:
    const char* overwriteQuestion() const override { return "Do you want to overwrite the existing driver"; }
    std::string describe(const std::string& path, int& link) const override;
    bool copyFiles(const std::string& from, const std::string& file, const std::string& key) override;
};

// Models outside class "System" (or of no class yet), each linked to its crop class. A committed delete
// removes the model's rows, its ".DLL" and ".DAT" files and its working folder in Sites.
class ModelSetup : public PluginSetup {
public:
    SetupLoad load() override;
    bool commit() override;
    const char* diskFolder() const override { return "Models32"; }

protected:
    bool mayDelete(const SetupRecord&) override { return true; }
    int lookUpLink(const SetupRecord& entry) override;
    void removeFiles(const std::string& key) override;

private:
    const char* overwriteQuestion() const override { return "Do you want to overwrite the existing model?"; }
    std::string describe(const std::string& path, int& link) const override;
    bool copyFiles(const std::string& from, const std::string& file, const std::string& key) override;
};

} // namespace tilma::host
