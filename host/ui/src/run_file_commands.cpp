// The multiple-run file commands of the main window.

#include "tilma/host/ui/run_file_commands.h"

#include "tilma/host/batch_list.h"
#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/launch.h"
#include "tilma/host/model_run.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/main_window.h"
#include "tilma/host/ui/run_list_editor.h"

#include "MODSVC32.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"

#include "TILMAMOD.h"

#include <QFileDialog>

#include <iostream>

namespace tilma::host::ui {

namespace {

// Linux file names keep their case, so both spellings of the extension are offered.
constexpr const char* kRunFileFilter = "Tilma (*.MRP *.mrp)";
// Offered only by the open dialog; saving offers the run-file filter alone.
constexpr const char* kAllFilesFilter = "All Files (*)";

// The whole path: a name cut to a fixed length would save the list into another file.
void takeFileName(MainWindow& window, const std::string& path) {
    // The window title is refreshed so it shows the new name.
    hostState().runList.fileName = path;
    window.refreshTitle();
}

// The Run menu and the Run button serve the list; a new field is chosen only for a launch model.
void enableRunning(MainWindow& window) {
    window.menus().runMenu()->setEnabled(true);
    window.menus().runMenu()->menuAction()->setEnabled(true);
    // When the menu has no such action, this step is skipped.
    if (QAction* selectNewField = window.menus().action(command::kSelectNewField))
        selectNewField->setEnabled(isDirectModelArgument(hostState().launchArgument));
    window.toolbar()->setButtonEnabled(kRunButton, true);
}

// The selection is cleared, the list is emptied only on request, and then the name is taken and
// Run enabled; loadRunFile passes false so the reader fills the entries.
void startList(MainWindow& window, const std::string& path, bool emptyList) {
    window.clearSelection();
    if (emptyList)
        hostState().runList.clear();
    takeFileName(window, path);
    enableRunning(window);
}

// A failed write is reported to the user only; callers get no result.
void saveTo(const std::string& path) {
    std::string problem;
    if (!writeRunListFile(path, hostState().runList.entries, problem))
        hostMessage("The multiple-run file '" + path + "' was not saved: " + problem + ".",
                    platform::MB_ICONEXCLAMATION);
}

QString homeFolder() {
    // The open and save dialogs both start in the TILMA home folder.
    return platform::fromCp1252(tilmaDirectory(TRH_DIR_HOME).c_str());
}

} // namespace

void newRunFile(MainWindow& window) {
    // The list is emptied and takes the name newRunFileName gives.
    startList(window, newRunFileName(), true);
}

void editRunFile(MainWindow& window) {
    // The editor works on a copy, so Cancel leaves the list untouched.
    std::vector<RunListEntry> rows = hostState().runList.entries;
    const QString title = platform::fromCp1252(hostState().runList.fileName.c_str());
    if (!editRunList(&window, title, rows, readRegisterChoices()))
        return;
    // An unnamed list gets a new name first; since newRunFile empties the list, the edited rows
    // are stored after it.
    if (hostState().runList.fileName.empty())
        newRunFile(window);
    hostState().runList.entries = std::move(rows);
}

bool loadRunFile(MainWindow& window, const std::string& path) {
    // The name is taken and Run enabled before reading, even if the read then fails.
    startList(window, path, false);
    std::string problem;
    bool unopened = false;
    if (readRunListFile(path, hostState().runList.entries, problem, &unopened))
        return true;
    // A file that is not there leaves the list as it is; one that is there but damaged says so, as a
    // list that runs part of what was meant, or nothing, would otherwise pass for a run.
    if (!unopened)
        hostMessage("The multiple-run file '" + path + "' cannot be read: " + problem + ".",
                    platform::MB_ICONEXCLAMATION);
    return false;
}

void openRunFile(MainWindow& window) {
    QFileDialog dialog(&window, QObject::tr("Open TILMA Multiple File"), homeFolder());
    dialog.setObjectName("openRunFile");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kRunFileFilter, kAllFilesFilter});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The chosen path is turned back into Cp1252 bytes, the form the host keeps file names in.
    loadRunFile(window, platform::toCp1252(dialog.selectedFiles().front()).toStdString());
}

void saveRunFile(MainWindow&) {
    saveTo(hostState().runList.fileName);
}

void saveRunFileAs(MainWindow& window) {
    const QString current = platform::fromCp1252(hostState().runList.fileName.c_str());
    QFileDialog dialog(&window, QObject::tr("Save TILMA Multiple File"), homeFolder());
    dialog.setObjectName("saveRunFile");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kRunFileFilter);
    if (!current.isEmpty())
        dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string path =
        runFileNameWithExtension(platform::toCp1252(dialog.selectedFiles().front()).toStdString());
    takeFileName(window, path);
    saveTo(path);
}

void runListFilled(MainWindow& window) {
    enableRunning(window);
    window.refreshTitle();
}

std::vector<RunListOutcome> runRunFileList(MainWindow& window, const RunListPacing& pacing) {
    // A copy: a command handled while a run waits may change the list in use.
    const std::vector<RunListEntry> entries = hostState().runList.entries;
    auto outcomes = runRunList(
        entries, [](const RunListEntry& entry) { return runModelForField(entry.modelKey, entry.fieldKey); },
        pacing);
    window.refreshStatus();
    return outcomes;
}

void runRunFileAndExit(MainWindow& window) {
    const std::string path = hostState().runList.fileName;
    startList(window, path, false);
    std::string problem;
    // Unlike loadRunFile, a missing file is also an error here, and the program exits with
    // kBatchListNotStarted.
    if (!readRunListFile(path, hostState().runList.entries, problem)) {
        std::cerr << "TILMA32: the multiple-run file " << path << " cannot be read: " << problem << "\n";
        window.setExitCode(kBatchListNotStarted);
        window.command(command::kExit);
        return;
    }
    const std::vector<RunListEntry> entries = hostState().runList.entries;
    bool allRan = true;
    runRunList(
        entries,
        [&allRan](const RunListEntry& entry) {
            const int result = runModelForField(entry.modelKey, entry.fieldKey);
            const HostState& host = hostState();
            BatchEntryResult outcome;
            // A run without outputs fails with the last run problem, or "no outputs" when none was
            // recorded; a run with outputs fails only if a compile problem was recorded.
            outcome.problem = result != MODEL_RESULT_OUTPUTS
                                  ? (host.lastRunProblem.empty() ? "no outputs" : host.lastRunProblem)
                                  : host.lastCompileProblem;
            outcome.ok = outcome.problem.empty();
            if (!outcome.ok)
                std::cerr << "TILMA32: " << batchEntryLine(entry, outcome) << std::endl;
            // One failed entry sets the failure exit code, but the remaining entries still run.
            allRan = allRan && outcome.ok;
            return result;
        },
        RunListPacing::system());
    window.refreshStatus();
    window.setExitCode(allRan ? kBatchListAllRan : kBatchListEntryFailed);
    window.command(command::kExit);
}

} // namespace tilma::host::ui
