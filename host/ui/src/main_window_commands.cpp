// The main window's commands.

#include "tilma/host/ui/main_window.h"

#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/launch.h"
#include "tilma/host/model_run.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/report_compiler.h"
#include "tilma/host/reports.h"
#include "tilma/host/site_setup.h"
#include "tilma/host/ui/about_box.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_help.h"
#include "tilma/host/ui/pictures.h"
#include "tilma/host/ui/report_media_dialog.h"
#include "tilma/host/ui/setup/field_dialogs.h"
#include "tilma/host/ui/setup/list_setup_dialog.h"
#include "tilma/models/model_plugin.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"

namespace tilma::host::ui {

namespace {

constexpr int kArchiveNameCapacity = 50;

bool isModelsCommand(int id) {
    return id >= kFirstModelsCommand && id < kFirstModelsCommand + kModelsCommandCount;
}

} // namespace

void MainWindow::command(int id) {
    using namespace command;
    if (isModelsCommand(id)) {
        chooseModel(id);
        return;
    }
    if (id >= kFirstModelCommand && id < kFirstModelCommand + 100) {
        runMenuCommand(id); // entries past the twentieth do nothing
        return;
    }
    if (id >= kFirstHelpFile && id <= kLastHelpFile) {
        openHelpFile(id);
        return;
    }
    switch (id) {
    case kSetupFarms:
        afterSetup(setupFarms(this));
        break;
    case kSetupFields:
        afterSetup(setupFields(this));
        break;
    case kSetupArchives:
        afterSetup(setupArchives(this));
        break;
    case kDatabase:
        StartHostProgram(platform::joinPath(tilmaDirectory(TRH_DIR_HOME), "TABLEBROWSE32.EXE"));
        break;
    case kWindowBar:
        toggleWindowBar();
        break;
    case kExit:
        close();
        break;
    case kReposition:
        reposition();
        break;
    case kViewData:
        viewArchive();
        break;
    case kRun:
        runModel();
        break;
    case kSelectNewField:
        selectNewField();
        break;
    case kHostHelp:
        openHelp(this, kHelpFile, topic::kIndex);
        break;
    case kAboutModel:
        aboutModel();
        break;
    case kAboutHost:
        showAboutHost(this);
        break;
    case kScenarios:
        break;
    case kNewRunFile:
    case kOpenRunFile:
    case kSaveRunFile:
    case kSaveRunFileAs:
    case kEditRunFile:
    case kRunFileStart:
        notAvailable(tr("Multiple-run files"));
        break;
    case kSetupModels:
        notAvailable(tr("Model setup"));
        break;
    case kSetupDataSources:
        notAvailable(tr("Data source setup"));
        break;
    case kSchedule:
    case kAddToSchedule:
        notAvailable(tr("The scheduler"));
        break;
    case kModelConfiguration:
    case kWeatherConfiguration:
        notAvailable(tr("Model configuration"));
        break;
    case kTransfer:
    case kTransferAs:
    case kMergeText:
    case kToolbarTransfer:
        notAvailable(tr("Weather transfer"));
        break;
    case kOutput:
        ShowRunReport();
        break;
    case kReportMedia:
        selectReportMedium(this);
        break;
    case kAllReports:
        if (!openAllReports())
            status_->showNote(tr("The index of all reports could not be made"));
        break;
    default:
        if (id >= kFirstReport && id <= kLastReport)
            openListedReport(id);
        break;
    }
}

void MainWindow::notAvailable(const QString& what) {
    status_->showNote(tr("%1: not available yet").arg(what));
}

void MainWindow::afterSetup(bool anythingDeleted) {
    if (anythingDeleted)
        menus_->rebuildReports();
    clearSelection();
}

void MainWindow::chooseModel(int id) {
    const ModelsMenuEntry* entry = menus_->modelsEntry(id);
    if (!entry)
        return;
    const ModelsMenuEntry chosen = *entry;
    HostState& host = hostState();
    const int result = selectFields(this);
    if (result == kOneFieldSelected) {
        selectModel(chosen);
    } else if (result == kFieldsForRunList) {
        // The run list goes through the fields with the model chosen here.
        host.runList.modelName =
            isDirectModelArgument(host.launchArgument) ? host.selection.modelName : chosen.name;
    }
    setOutputAvailable(false);
    refreshStatus();
}

void MainWindow::selectModel(const ModelsMenuEntry& entry) {
    HostState& host = hostState();
    std::string stem;
    std::string name;
    if (isDirectModelArgument(host.launchArgument)) {
        stem = host.launchArgument.substr(1);
        name = host.selection.modelName;
    } else {
        name = entry.name;
        stem = registeredModelStem(name);
        if (stem.empty())
            stem = entry.stem; // a plug-in of the Models folder that the register does not know
    }

    modelPicture_ = modelPicture(models::modelPluginPath(stem));
    pane_->setPicture(modelPicture_.isNull() ? hostPicture_ : modelPicture_);
    if (!picturePane_ && !modelPicture_.isNull()) {
        showSplash(modelPicture_);
        activateWindow();
        timer1_.start(kSplashMilliseconds);
    }
    host.runList.clear();
    refreshTitle();

    const auto runMenu = SelectModel(stem, name);
    refreshStatus();
    if (!runMenu)
        return;
    menus_->setModelAbout(name);
    menus_->setRunMenu(*runMenu);
    setModelButtonsEnabled(true);
}

void MainWindow::runModel() {
    if (!hostState().runList.fileName.empty()) {
        notAvailable(tr("Multiple-run files"));
        return;
    }
    RunModel(MODEL_MODE_RUN, nullptr);
    refreshStatus();
}

void MainWindow::selectNewField() {
    const CurrentSelection& selection = hostState().selection;
    if (selectFields(this) == kOneFieldSelected)
        TDB_RegisterInfo(selection.farmKey.c_str(), selection.fieldKey.c_str(), selection.modelStem.c_str());
    setOutputAvailable(false);
    refreshStatus();
}

void MainWindow::viewArchive() {
    const CurrentSelection& selection = hostState().selection;
    if (selection.archiveKey.empty()) {
        notAvailable(tr("Choosing an archive to view"));
        return;
    }
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    if (platform::pathExistsNoCase(platform::joinPath(sites, selection.archiveKey + ".SMF"))) {
        StartHostProgram(platform::joinPath(tilmaDirectory(TRH_DIR_HOME), "SMFSHOW.EXE") + " " +
                             selection.archiveKey + ".SMF",
                         sites);
        return;
    }
    const std::string name =
        firstListedValue(listing::kArchiveById, selection.archiveKey, 1, kArchiveNameCapacity);
    if (hostMessage("No data in archive '" + name + "' to view.  Do you want more help?",
                    platform::MB_YESNO | platform::MB_ICONEXCLAMATION) == platform::IDYES)
        openHelp(this, kHelpFile, topic::kNoArchiveData);
}

void MainWindow::openHelpFile(int id) {
    std::string file = menus_->helpFileFor(id);
    if (file.empty())
        return;
    if (file.find('.') == std::string::npos)
        file += ".HLP";
    openHelp(this, file, topic::kIndex);
}

void MainWindow::aboutModel() {
    const CurrentSelection& selection = hostState().selection;
    showAboutModel(this, selection.modelStem, selection.modelName,
                   modelPicture_.isNull() ? hostPicture_ : modelPicture_);
}

} // namespace tilma::host::ui
