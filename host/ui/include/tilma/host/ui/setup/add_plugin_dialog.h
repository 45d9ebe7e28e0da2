#pragma once

#include "tilma/host/plugin_setup.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

// Installing plug-ins from a disk: the user chooses a folder, the dialog lists the plug-ins of its
// "Loggers32" or "Models32" sub-folder by display name, and Install copies the selected one in.
namespace tilma::host::ui {

class AddPluginDialog : public QDialog {
public:
    // `installed` is called after each installation that copied files, so the setup list can show it.
    AddPluginDialog(QWidget* owner, PluginSetup& setup, const QString& title, const QString& listLabel,
                    int helpTopic, std::function<void()> installed);

    QLineEdit* folder() const { return folder_; }
    QListWidget* available() const { return available_; }

    // Lists the plug-ins of the chosen folder; a folder without the plug-in sub-folder leaves the list
    // as it was (and says so under it). Browse and a folder typed into the line call this.
    void chooseFolder(const QString& folder);
    // Installs the selected plug-in.
    void install();

private:
    void browse();

    PluginSetup& setup_;
    std::function<void()> installed_;
    QLineEdit* folder_;
    QListWidget* available_;
    QLabel* note_;
    QString shownFolder_;
    AvailablePlugins plugins_;
};

} // namespace tilma::host::ui
