#pragma once

#include "tilma/host/models_menu.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/reports.h"
#include "tilma/host/run_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <map>
#include <string>

// The main window's menus. Every item carries its command number and sends it when chosen; the
// Models, Run, Reports and Help menus are rebuilt from what the host knows.
namespace tilma::host::ui {

class HostMenus {
public:
    HostMenus(QMenuBar* bar, std::function<void(int command)> send);

    // Replaces the items of the Models menu.
    void setModelsMenu(const ModelsMenu& menu);
    // The entry of a Models menu command, or null.
    const ModelsMenuEntry* modelsEntry(int command) const;

    // The Run menu of a selected model: caption, its five own entries, the model's entries and the
    // configuration entries; the menu is enabled.
    void setRunMenu(const RunMenu& menu);
    // No model: caption "&Run", model entries removed, the menu greyed.
    void resetRunMenu();

    // Help menu entry 125: "About <model>..." enabled, or "About Model..." greyed.
    void setModelAbout(const std::string& modelName);
    void resetModelAbout();
    // One entry per help file of the register (listing rows: file, display name), from command 6001.
    void setHelpFiles(const std::vector<ListRow>& rows);
    // The file of a help-file command, or empty.
    std::string helpFileFor(int command) const;

    // The Reports menu: "Report &Media...", "&All Reports", a separator, then the register's reports as
    // pop-ups of farms holding pop-ups of fields holding an entry per model (commands from 5001).
    void rebuildReports();

    // Run > "&Output".
    void setOutputEnabled(bool enabled);
    // File > "WindowBar", checked in bar mode.
    void setWindowBarChecked(bool checked);

    // File > "&Crop": one entry per crop class (from command 140), `current` checked. In the group
    // and direct model forms of the Models menu (no crop class current) the pop-up is greyed.
    void setCropClasses(const std::vector<std::string>& classes, const std::string& current);
    // The crop class of a File > Crop command, or empty.
    std::string cropClassFor(int command) const;
    QMenu* cropMenu() const { return crop_; }

    // The item that sends `command`, or null.
    QAction* action(int command) const;
    QMenu* modelsMenu() const { return models_; }
    QMenu* runMenu() const { return run_; }
    QMenu* reportsMenu() const { return reports_; }
    QMenu* helpMenu() const { return help_; }

private:
    QAction* addItem(QMenu* menu, const QString& text, int command);

    QMenuBar* bar_;
    std::function<void(int)> send_;
    QMenu* models_;
    QMenu* run_;
    QMenu* reports_;
    QMenu* help_;
    QMenu* crop_;
    std::vector<std::string> cropClasses_;
    QAction* helpFilesEnd_; // the separator after the help-file entries
    ModelsMenu modelsEntries_;
    std::map<int, std::string> helpFiles_;
};

// A name shown as a menu text: an ampersand stays an ampersand.
QString menuText(const std::string& name);

} // namespace tilma::host::ui
