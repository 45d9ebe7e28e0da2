#pragma once

#include "tilma/host/site_setup.h"

#include <optional>
#include <string>
#include <vector>

// Setup Data Sources: the register's data-source plug-ins, new ones installed from a folder holding a
// "Loggers32" folder (an installation medium), and removed ones. Plug-in files are copied into the
// Loggers folder when installed, before OK; Cancel removes them again.
namespace tilma::host {

// A plug-in offered for installing: its file in the medium's Loggers32 folder and its display name.
struct AvailableDataSource {
    std::string file;
    std::string name;
};

// The *.DLL files of <folder>/Loggers32 in name order, each named by its Describe export (the file
// name without its last four characters when it has none or leaves it empty). Nothing when the
// folder has no Loggers32.
std::optional<std::vector<AvailableDataSource>> availableDataSources(const std::string& folder);

class DataSourceSetup : public ListSetup {
public:
    SetupLoad load() override;
    // Adds new entries to the register and removes deleted ones with their plug-in files; failures
    // are not reported. True.
    bool commit() override;

    // Installs `source` from <folder>/Loggers32: a new entry (key: the file name without its last four
    // characters, upper case), a deleted one restored, or, after "Do you want to overwrite the existing
    // driver" is answered Yes, a registered one replaced; then the file is copied into Loggers with its
    // time. The entry's index, or nothing when the user declined or the copy failed.
    std::optional<int> install(const std::string& folder, const AvailableDataSource& source);
    // Cancel: removes the plug-in files installed for entries added in this dialog.
    void cancel();

protected:
    // A data source that fills an archive cannot be deleted.
    bool mayDelete(const SetupRecord& entry) override;
    int lookUpLink(const SetupRecord&) override { return kNoLink; }
};

} // namespace tilma::host
