#pragma once

#include "tilma/host/data_source_setup.h"
#include "tilma/host/ui/setup/list_setup_dialog.h"

#include <QLineEdit>

// Setup Data Sources and its Add Data Source window.
namespace tilma::host::ui {

ListSetupForm dataSourcesForm();

// The setup window in its data-source form: no link and no Rename; New opens Add Data Source, and
// Cancel removes the plug-ins installed meanwhile.
class DataSourceSetupDialog : public ListSetupDialog {
public:
    DataSourceSetupDialog(QWidget* owner, DataSourceSetup& setup);

    void addEntry() override;
    void reject() override;

private:
    DataSourceSetup& sources_;
};

// Add Data Source: a folder holding "Loggers32" (an installation medium), the plug-ins there by their
// names, Install and Done.
class AddDataSourceDialog : public QDialog {
public:
    AddDataSourceDialog(QWidget* owner, DataSourceSetup& setup);

    QLineEdit* folder() const { return folder_; }
    QListWidget* list() const { return list_; }
    // Lists the plug-ins of <folder>/Loggers32; the list stays as it was when there is none.
    void showFolder(const QString& folder);
    // Installs the selected plug-in; the entry added or restored, if any.
    void install();
    bool installedAny() const { return installedAny_; }

private:
    DataSourceSetup& setup_;
    QLineEdit* folder_;
    QListWidget* list_;
    std::vector<AvailableDataSource> available_;
    std::string shownFolder_;
    bool installedAny_ = false;
};

// File > Setup > Data Sources. True when a committed change deleted something.
bool setupDataSources(QWidget* owner);

} // namespace tilma::host::ui
