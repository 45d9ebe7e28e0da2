// The main window's commands.

#include "tilma/host/ui/main_window.h"

#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/launch.h"
#include "tilma/host/model_run.h"
#include "tilma/host/models_menu.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/remembered_choices.h"
#include "tilma/host/report_compiler.h"
#include "tilma/host/report_files.h"
#include "tilma/host/reports.h"
#include "tilma/host/site_setup.h"
#include "tilma/host/suite_programs.h"
#include "tilma/host/ui/about_box.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_help.h"
#include "tilma/host/ui/model_config_dialog.h"
#include "tilma/host/ui/overview_window.h"
#include "tilma/host/ui/pictures.h"
#include "tilma/host/ui/report_media_dialog.h"
#include "tilma/host/ui/run_file_commands.h"
#include "tilma/host/ui/scheduler_dialog.h"
#include "tilma/host/ui/setup/field_dialogs.h"
#include "tilma/host/ui/setup/list_setup_dialog.h"
#include "tilma/host/ui/setup/select_archive_dialog.h"
#include "tilma/host/weather_transfer.h"
#include "tilma/models/model_plugin.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/program_start.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <vector>

namespace tilma::host::ui {

namespace {

// Turns command numbers from menus, toolbar and help key into actions: commandBindings holds a
// table of inclusive number ranges with handlers, and command() runs the first range that contains
// the number. Choosing a model runs chooseModel, which asks for fields through selectFields and
// then either calls selectModel or hands a filled run list to runListFilled; selectModel loads the
// model's picture, clears the run list, asks host::selectModel for the run menu and enables the
// model buttons. The selection and run list live in the shared host state, which these methods
// read and change in place. kArchiveNameCapacity is the capacity passed when an archive's name is
// read for a message.
constexpr int kArchiveNameCapacity = 50;

// The plug-in a Models-menu entry stands for: the launch model in direct model mode, else the
// register's model of that name, else (a plug-in the register does not know) the entry's own file.
std::string modelStemOf(const ModelsMenuEntry& entry) {
    const std::string& launch = hostState().launchArgument;
    if (isDirectModelArgument(launch))
        return launch.substr(1);
    const std::string stem = registeredModelStem(entry.name);
    // An empty answer from the register means the entry's own stem is used.
    return stem.empty() ? entry.stem : stem;
}

} // namespace

// A command number, or a range of them, and what it does.
struct MainWindow::CommandBinding {
    // first and last are both inclusive; a single command has first equal to last.
    int first;
    int last;
    // A plain function pointer, so each handler is a lambda that captures nothing and gets the
    // window passed in.
    void (*handle)(MainWindow& window, int id);
};

const std::vector<MainWindow::CommandBinding>& MainWindow::commandBindings() {
    using namespace command;
    using W = MainWindow;
    // Built once on first use; order matters, since command() takes the first range that matches.
    static const std::vector<CommandBinding> bindings = [] {
        std::vector<CommandBinding> table = {
            {kFirstModelsCommand, kFirstModelsCommand + kModelsCommandCount - 1,
             [](W& w, int id) {
                 w.chooseModel(id);
             }},
            // Entries past the twentieth do nothing.
            {kFirstModelCommand, kFirstModelCommand + 99,
             [](W&, int id) {
                 runMenuCommand(id);
             }},
            {kFirstHelpFile, kLastHelpFile,
             [](W& w, int id) {
                 w.openHelpFile(id);
             }},
            {kFirstReport, kLastReport,
             [](W&, int id) {
                 openListedReport(id);
             }},
            {kSetupFarms, kSetupFarms,
             [](W& w, int) {
                 w.afterSetup(setupFarms(&w));
             }},
            {kSetupFields, kSetupFields,
             [](W& w, int) {
                 w.afterSetup(setupFields(&w));
             }},
            {kSetupArchives, kSetupArchives,
             [](W& w, int) {
                 w.afterSetup(setupArchives(&w));
             }},
            {kSetupDataSources, kSetupDataSources,
             [](W& w, int) {
                 setupDataSources(&w);
             }},
            // After Setup Models the Models menu shows what is installed now.
            {kSetupModels, kSetupModels,
             [](W& w, int) {
                 // With a value the Models menu is rebuilt from the register; without one
                 // afterSetup gets false and the reports stay as they are.
                 const std::optional<bool> deleted = setupModels(&w);
                 if (deleted)
                     if (const auto models = modelsMenuFor(hostState().launchArgument))
                         w.menus_->setModelsMenu(*models);
                 w.afterSetup(deleted.value_or(false));
             }},
            {kDatabase, kDatabase,
             [](W&, int) {
                 startHostProgram(homeProgramCommand(SuiteProgram::DatabaseBrowser));
             }},
            // File > Crop: the Models menu of another crop class, which later starts keep.
            {kFirstCropClass, kLastCropClass,
             [](W& w, int id) {
                 w.switchCrop(id);
             }},
            {kWindowBar, kWindowBar,
             [](W& w, int) {
                 w.toggleWindowBar();
             }},
            {kExit, kExit,
             [](W& w, int) {
                 w.close();
             }},
            {kReposition, kReposition,
             [](W& w, int) {
                 w.reposition();
             }},
            {kViewData, kViewData,
             [](W& w, int) {
                 w.viewArchive();
             }},
            {kRun, kRun,
             [](W& w, int) {
                 w.runModel();
             }},
            {kSelectNewField, kSelectNewField,
             [](W& w, int) {
                 w.selectNewField();
             }},
            {kHostHelp, kHostHelp,
             [](W& w, int) {
                 openHelp(&w, kHelpFile, topic::kIndex);
             }},
            {kAboutModel, kAboutModel,
             [](W& w, int) {
                 w.aboutModel();
             }},
            {kAboutHost, kAboutHost,
             [](W& w, int) {
                 showAboutHost(&w);
             }},
            {kOutput, kOutput,
             [](W&, int) {
                 showRunReport();
             }},
            {kReportMedia, kReportMedia,
             [](W& w, int) {
                 selectReportMedium(&w);
             }},
            // Weather transfer: Transfer (and its toolbar button) keeps the archive's matching while it
            // fits, Transfer As... matches anew, Merge ASCII Data... reads text files.
            {kTransfer, kTransfer,
             [](W& w, int) {
                 // Transfer from the menu and from the toolbar pass the same arguments.
                 TransferWeather(&w, "", false, false);
             }},
            {kToolbarTransfer, kToolbarTransfer,
             [](W& w, int) {
                 TransferWeather(&w, "", false, false);
             }},
            {kTransferAs, kTransferAs,
             [](W& w, int) {
                 TransferWeather(&w, "", true, false);
             }},
            {kMergeText, kMergeText,
             [](W& w, int) {
                 TransferWeather(&w, "", true, true);
             }},
            // Model Configuration (and its toolbar button) shows the outputs, Weather Configuration
            // the missing-data rules.
            {kModelConfiguration, kModelConfiguration,
             [](W& w, int) {
                 OpenModelConfiguration(&w, ModelConfigDialog::kOutputPage);
             }},
            {kWeatherConfiguration, kWeatherConfiguration,
             [](W& w, int) {
                 OpenModelConfiguration(&w, ModelConfigDialog::kMissingDataPage);
             }},
            {kOverview, kOverview,
             [](W& w, int) {
                 w.showOverview();
             }},
            {kOverviewPage, kOverviewPage,
             [](W& w, int) {
                 // Failure is reported on the status line, not in a message box.
                 if (!openOverviewPage())
                     w.status_->showNote(tr("The overview pages could not be made"));
             }},
            {kAllReports, kAllReports,
             [](W& w, int) {
                 switch (openAllReports()) {
                 case AllReports::NotMade:
                     w.status_->showNote(tr("The index of all reports could not be made"));
                     break;
                 case AllReports::NoBrowser:
                     // The message ends with the path of the index, followed by a full stop.
                     hostMessage(kNoBrowserMessage + allReportsPath() + ".", platform::MB_ICONEXCLAMATION);
                     break;
                 case AllReports::Shown:
                     break;
                 }
             }},
            // The scheduler: its dialog, and the current selection as a daily run first.
            {kSchedule, kSchedule,
             [](W& w, int) {
                 w.openScheduler();
             }},
            {kAddToSchedule, kAddToSchedule,
             [](W& w, int) {
                 // The selection is added at the scheduler's current time, and the dialog then
                 // shows it.
                 addSelectionToSchedule(w.scheduler_.now());
                 w.openScheduler();
             }},
            // The multiple-run file commands.
            {kNewRunFile, kNewRunFile,
             [](W& w, int) {
                 newRunFile(w);
             }},
            {kOpenRunFile, kOpenRunFile,
             [](W& w, int) {
                 openRunFile(w);
             }},
            {kSaveRunFile, kSaveRunFile,
             [](W& w, int) {
                 saveRunFile(w);
             }},
            {kSaveRunFileAs, kSaveRunFileAs,
             [](W& w, int) {
                 saveRunFileAs(w);
             }},
            {kEditRunFile, kEditRunFile,
             [](W& w, int) {
                 editRunFile(w);
             }},
            {kRunFileStart, kRunFileStart,
             [](W& w, int) {
                 runRunFileAndExit(w);
             }},
        };
        return table;
    }();
    return bindings;
}

// A linear search over the table; the handler gets the full number, so ranged handlers can tell
// entries apart: the fourth report passes kFirstReport + 3 to openListedReport.
void MainWindow::command(int id) {
    // Scenarios (116) and numbers without a binding do nothing.
    const auto& bindings = commandBindings();
    const auto binding = std::find_if(bindings.begin(), bindings.end(), [id](const CommandBinding& b) {
        return id >= b.first && id <= b.last;
    });
    if (binding != bindings.end())
        binding->handle(*this, id);
}

OverviewWindow* MainWindow::showOverview() {
    // Made once, with this window as parent, and then kept; each call reloads, shows and raises
    // it.
    if (!overview_)
        overview_ = new OverviewWindow(this);
    overview_->reload();
    overview_->show();
    overview_->raise();
    return overview_;
}

void MainWindow::openScheduler() {
    // The next due time is recomputed only when the dialog returns true.
    if (ui::openScheduler(this, [this] { return scheduler_.now(); }))
        scheduler_.computeNextDue();
}

void MainWindow::switchCrop(int id) {
    const std::string crop = menus_->cropClassFor(id);
    if (crop.empty())
        return;
    // Compared without regard to case before switchCropClass runs, so it tests against the launch
    // argument as it stood before the switch.
    const bool changed = !platform::equalsNoCase(crop, hostState().launchArgument);
    switchCropClass(crop);
    // The crop menu is refreshed with the chosen class in every case; everything below happens
    // only on a real change.
    menus_->setCropClasses(cropClasses(), crop);
    if (!changed)
        return;
    if (const auto models = modelsMenuFor(crop))
        menus_->setModelsMenu(*models);
    // A run list made for the old class is dropped before the title is refreshed and the selection
    // cleared.
    hostState().runList.clear();
    refreshTitle();
    clearSelection();
}

void MainWindow::restoreSelection() {
    const RememberedSelection remembered = rememberedSelection();
    // Both a field key and a model stem must have been remembered.
    if (remembered.fieldKey.empty() || remembered.modelStem.empty())
        return;
    // Only a model the Models menu offers now, on a field the register still has.
    for (int id = kFirstModelsCommand; id < kFirstModelsCommand + kModelsCommandCount; ++id) {
        const ModelsMenuEntry* entry = menus_->modelsEntry(id);
        // Entries are matched by the stem they stand for, ignoring case; only the first match is
        // tried.
        if (!entry || !platform::equalsNoCase(modelStemOf(*entry), remembered.modelStem))
            continue;
        const ModelsMenuEntry chosen = *entry;
        // If the field is no longer registered, the model is not selected either.
        if (!selectRegisteredField(remembered.fieldKey))
            return;
        selectModel(chosen);
        setOutputAvailable(selectionHasReport());
        refreshStatus();
        return;
    }
}

void MainWindow::afterSetup(bool anythingDeleted) {
    // Reports are rebuilt only when the setup deleted something; the selection is cleared every
    // time.
    if (anythingDeleted)
        menus_->rebuildReports();
    clearSelection();
}

void MainWindow::chooseModel(int id) {
    const ModelsMenuEntry* entry = menus_->modelsEntry(id);
    if (!entry)
        return;
    // The entry is copied before the field dialog opens, and the later calls use the copy.
    const ModelsMenuEntry chosen = *entry;
    HostState& host = hostState();
    const int result = selectFields(this, modelStemOf(chosen));
    // Other results leave the selection and run list as they were, but still turn Output off.
    if (result == kOneFieldSelected) {
        selectModel(chosen);
        rememberSelection(host.selection);
    } else if (result == kFieldsForRunList) {
        // The run list goes through the fields with the model chosen here.
        const std::string stem = modelStemOf(chosen);
        // Every entry of the run list gets the chosen model's stem before runListFilled takes
        // over.
        for (RunListEntry& entry : host.runList.entries)
            entry.modelKey = stem;
        runListFilled(*this);
    }
    // Output shows the report the field and model already have.
    setOutputAvailable(result == kOneFieldSelected && selectionHasReport());
    refreshStatus();
}

void MainWindow::selectModel(const ModelsMenuEntry& entry) {
    HostState& host = hostState();
    const std::string stem = modelStemOf(entry);
    const std::string name =
        isDirectModelArgument(host.launchArgument) ? host.selection.modelName : entry.name;

    // A plug-in without a picture gives a null pixmap, and the host picture shows instead.
    modelPicture_ = modelPicture(models::modelPluginPath(stem));
    pane_->setPicture(modelPicture_.isNull() ? hostPicture_ : modelPicture_);
    // In bar mode the pane is hidden, so the picture is shown as a splash instead and timer 1
    // closes it after the splash time.
    if (!picturePane_ && !modelPicture_.isNull()) {
        showSplash(modelPicture_);
        activateWindow();
        timer1_.start(kSplashMilliseconds);
    }
    host.runList.clear();
    refreshTitle();

    const auto runMenu = host::selectModel(stem, name);
    refreshStatus();
    // If no run menu comes back, menus and model buttons keep their state; only the status line is
    // refreshed.
    if (!runMenu)
        return;
    menus_->setModelAbout(name);
    menus_->setRunMenu(*runMenu);
    setModelButtonsEnabled(true);
}

void MainWindow::runModel() {
    // With a run file open, Run goes through its whole list rather than the single selection.
    if (!hostState().runList.fileName.empty()) {
        runRunFileList(*this, RunListPacing::system());
        return;
    }
    // Otherwise one run of the current selection, after which the status line is refreshed.
    host::runModel(MODEL_MODE_RUN, nullptr);
    refreshStatus();
}

void MainWindow::selectNewField() {
    const CurrentSelection& selection = hostState().selection;
    const int result = selectFields(this, selection.modelStem);
    if (result == kOneFieldSelected) {
        // The new field is registered with the current farm, field and model, then remembered.
        TDB_RegisterInfo(selection.farmKey.c_str(), selection.fieldKey.c_str(), selection.modelStem.c_str());
        rememberSelection(selection);
    } else if (result == kFieldsForRunList) {
        runListFilled(*this); // with the model that was current
    }
    setOutputAvailable(result == kOneFieldSelected && selectionHasReport());
    refreshStatus();
}

void MainWindow::viewArchive() {
    // Without a current archive the user picks one; the selection keeps its own.
    std::string archiveKey = hostState().selection.archiveKey;
    if (archiveKey.empty()) {
        const auto chosen = selectArchive(this);
        // With no archive chosen nothing is viewed.
        if (!chosen)
            return;
        archiveKey = *chosen;
    }
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    // The archive's data file is <Sites>/<key>.SMF, looked up without regard to case; the viewer
    // starts in the Sites directory.
    if (platform::pathExistsNoCase(platform::joinPath(sites, archiveKey + ".SMF"))) {
        startHostProgram(homeProgramCommand(SuiteProgram::ArchiveViewer) + " " + archiveKey + ".SMF", sites);
        return;
    }
    // The archive's name is the listing's column at index 1 for that key, read with
    // kArchiveNameCapacity as its capacity.
    const std::string name = firstListedValue(listing::kArchiveById, archiveKey, 1, kArchiveNameCapacity);
    if (hostMessage("No data in archive '" + name + "' to view.  Do you want more help?",
                    platform::MB_YESNO | platform::MB_ICONEXCLAMATION) == platform::IDYES)
        openHelp(this, kHelpFile, topic::kNoArchiveData);
}

void MainWindow::openHelpFile(int id) {
    std::string file = menus_->helpFileFor(id);
    if (file.empty())
        return;
    // A name without any dot gets the .HLP extension: "CROPS" becomes "CROPS.HLP", while
    // "crops.chm" stays as it is.
    if (file.find('.') == std::string::npos)
        file += ".HLP";
    openHelp(this, file, topic::kIndex);
}

void MainWindow::aboutModel() {
    const CurrentSelection& selection = hostState().selection;
    // The model's picture when it has one, otherwise the host picture.
    showAboutModel(this, selection.modelStem, selection.modelName,
                   modelPicture_.isNull() ? hostPicture_ : modelPicture_);
}

} // namespace tilma::host::ui
