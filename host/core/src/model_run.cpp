// The model run: binding the current model's plug-in for one call of Process and acting on its result.

#include "tilma/host/model_run.h"

#include "host_support.h"
#include "tilma/host/field_forecast.h"
#include "tilma/host/forecast_marks.h"
#include "tilma/host/host_state.h"
#include "tilma/host/met_data.h"
#include "tilma/host/model_callbacks.h"
#include "tilma/host/output_check.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/report_compiler.h"
#include "tilma/host/run_lock.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"

#include "tilma/archive/archive_file.h"
#include "tilma/archive/archive_place.h"
#include "tilma/models/model_plugin.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/settings_file.h"
#include "tilma/platform/text.h"
#include "tilma/plugins/plugin_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tilma::host {

namespace {

constexpr const char* kRunFileSuffixes[] = {".ODM", ".ODS", ".ODD", ".ODL", ".ODT", ".ODA", ".TMP"};
constexpr int kArchiveMissingHelpTopic = 13;
constexpr int kReportCompilerLength = 199;
constexpr int kSelectionItemLimit = 10; // the database items of a field run are read with this limit
constexpr int kArchiveKeyCapacity = 100;
constexpr int kListValueCapacity = 255;

void deleteFilesWithSuffix(const std::string& folder, const char* suffix) {
    for (const std::string& name : platform::filesWithSuffix(folder, suffix))
        if (std::remove(platform::joinPath(folder, name).c_str()) != 0)
            break;
}

void noteProblem(std::string text) {
    hostState().lastRunProblem = std::move(text);
}

// Makes the selection's model the current one: its working folder <Sites>/<stem> for the model
// services (the folder is made once the plug-in loaded, by runModel), the run context and the
// model's callbacks for the database library. The Sites folder becomes current.
void makeModelCurrent(const CurrentSelection& selection) {
    TRH_ChangeToTILMADir(TRH_DIR_SITES);
    TRH_RegisterActiveModel(selection.modelStem.c_str());
    TDB_RegisterInfo(selection.farmKey.c_str(), selection.fieldKey.c_str(), selection.modelStem.c_str());
    registerModelCallbacks(selection.modelStem);
}

// After a run that produced outputs: the report compiler turns them into the run's report. False (with
// the problem noted) when the compiler could not be started.
bool compileReport() {
    HostState& host = hostState();
    platform::writeProfileString("TILMA.INI", "TILMA", "Compiler", "1");
    std::string compiler =
        platform::readProfileString("TILMA.INI", "Defaults", "ReportCompiler", kDefaultReportCompiler);
    compiler.resize(std::min<std::size_t>(compiler.size(), kReportCompilerLength));
    // One of the suite's own compilers may compile here, within the run's lock, in the Outputs folder
    // a started one would work in; it writes the same hand-shake.
    std::optional<int> compiled;
    if (host.hooks.compileReport) {
        TRH_ChangeToTILMADir(TRH_DIR_OUTPUTS);
        compiled = host.hooks.compileReport(compiler, runOutputFile(host.selection.fieldKey),
                                            runModelConfiguration());
    }
    // Without a started compiler nobody would end the wait; the program-start message said why. The
    // compiler holds the run's lock until it ends, so that the next run leaves these outputs alone.
    bool started = compiled.has_value();
    platform::ProgramEnd end;
    if (!compiled) {
        RunLock::inheritByPrograms(true);
        started = startReportCompiler(compiler, &end);
        RunLock::inheritByPrograms(false);
    }
    const bool succeeded =
        compiled ? *compiled == 0 : started && TRH_SilentMode() == 0 && waitForReportCompiler(end);
    if (succeeded && TRH_SilentMode() == 0 && host.hooks.showRunReport)
        host.hooks.showRunReport();
    if (host.hooks.outputsAvailable)
        host.hooks.outputsAvailable();
    host.lastCompileProblem = started ? "" : "the report compiler " + compiler + " could not be started";
    return started;
}

// After a run that produced outputs: a write that failed (a full disk) or a data file cut in a line
// leaves a report of part of the season, so the outputs are refused with the reason. A season
// longer than a report holds is said where the user sees it. True when the outputs are whole.
bool outputsWritten() {
    char failure[512] = "";
    std::string problem = TRH_TakeOutputWriteFailure(failure, sizeof failure) == 1 ? failure : "";
    const OutputCheck check = checkRunOutputs(runOutputFile(hostState().selection.fieldKey));
    if (problem.empty())
        problem = check.problem;
    if (!problem.empty()) {
        noteProblem("outputs could not be written: " + problem);
        hostMessage("The model's outputs could not be written: " + problem + ".  No report was made.",
                    platform::MB_ICONHAND);
        return false;
    }
    for (const std::string& warning : check.warnings)
        hostMessage(warning, platform::MB_ICONEXCLAMATION);
    return true;
}

// Why a run stopped without outputs. A model stops when it cannot read its answers: a register that
// cannot be reached any more (a database server that went away during the run) is the reason then,
// not the model's bare result.
std::string stoppedProblem(int result) {
    const std::string unreadable = registerUnreadable(hostState().selection.fieldKey);
    return !unreadable.empty() ? unreadable
                               : "the model stopped without outputs (result " + std::to_string(result) + ")";
}

// <Sites>/<archive key>.SMF of the selection.
std::string fieldArchivePath() {
    return platform::joinPath(tilmaDirectory(TRH_DIR_SITES), hostState().selection.archiveKey + ".SMF");
}

// After a run over the field's archive: outputs computed without weather would show a season without
// infections that nobody measured, so they are refused with the reason. True when the weather read
// is sound.
bool weatherWasRead() {
    const std::string archive = fieldArchivePath();
    archive::ArchiveHeader header;
    if (archive::readArchiveHeader(archive, header) != archive::kArchiveOk)
        header.columnNames.clear();
    std::string problem = weatherProblem(weatherReads(), archive, header.columnNames);
    if (problem.empty())
        return true;
    problem.pop_back(); // the last line end
    std::string oneLine = problem;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    noteProblem(oneLine);
    hostMessage(problem, platform::MB_ICONHAND);
    return false;
}

// Before a run in `mode`: opens the field's weather archive, or, for a field without one, makes sure
// that the model may run without. False after the message that says why the run cannot go on.
bool prepareArchive(int mode) {
    HostState& host = hostState();
    const CurrentSelection& selection = host.selection;
    if (!selection.archiveKey.empty() && !platform::isPlainFileName(selection.archiveKey)) {
        const std::string key = platform::printable(selection.archiveKey);
        noteProblem("the weather archive key '" + key + "' is not a plain file name");
        hostMessage("The weather archive key '" + key +
                        "' of the register is not a plain file name: the archive is not opened.",
                    platform::MB_ICONHAND);
        return false;
    }
    if (!selection.archiveKey.empty()) {
        const std::string archive = fieldArchivePath();
        bool opened = false;
        {
            const WaitCursor wait;
            const bool run = mode == MODEL_MODE_RUN;
            opened = openArchiveForRun(archive, run ? 0 : 1, run && currentFieldUsesForecast()) == 0;
        }
        if (opened && !forecastUse().problem.empty())
            hostMessage("The run goes on without the weather forecast: " + forecastUse().problem + ".",
                        platform::MB_ICONEXCLAMATION);
        if (opened)
            return true;
        noteProblem("the weather archive " + archive + " cannot be opened");
        hostMessage("Can't open the met data archive.  Perhaps the Model Configuration is the problem.",
                    platform::MB_ICONHAND);
        return false;
    }
    if (host.modelFlags & MODEL_FLAG_RUNS_WITHOUT_ARCHIVE)
        return true;
    noteProblem("field " + selection.fieldKey + " has no weather archive attached");
    const int answer =
        hostMessage("An archive must be attached to field '" + selection.fieldName + "' before the '" +
                        selection.modelName + "' model can be used.  Do you want more help?",
                    platform::MB_YESNO | platform::MB_ICONEXCLAMATION);
    if (answer == platform::IDYES && host.hooks.openHelp)
        host.hooks.openHelp(kHelpFile, kArchiveMissingHelpTopic);
    return false;
}

} // namespace

void deleteRunFiles(bool withTextFiles) {
    if (TRH_ChangeToTILMADir(TRH_DIR_SITES) != 0)
        return; // never delete in whatever folder happens to be current
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    for (const char* suffix : kRunFileSuffixes)
        deleteFilesWithSuffix(sites, suffix);
    if (withTextFiles)
        deleteFilesWithSuffix(sites, ".TXT");
}

int runModel(int mode, void* param) {
    HostState& host = hostState();
    const CurrentSelection& selection = host.selection;
    const RunLock lock(tilmaDirectory(TRH_DIR_SITES));
    host.lastRunProblem.clear();
    host.lastCompileProblem.clear();
    deleteRunFiles();

    if (!platform::isPlainFileName(selection.modelStem)) {
        const std::string name = platform::printable(selection.modelStem);
        noteProblem("the model name '" + name + "' is not a plain file name");
        hostMessage("The model name '" + name + "' is not a plain file name: it is not loaded.",
                    platform::MB_ICONHAND);
        return 0;
    }
    const std::string pluginPath = models::modelPluginPath(selection.modelStem);
    std::string error;
    const plugins::PluginHandle plugin = plugins::pluginFile(pluginPath, &error);
    if (!plugin) {
        noteProblem("the model plug-in " + platform::printable(pluginPath, pluginPath.size()) +
                    " cannot be loaded: " + platform::printable(error, error.size()));
        // A model the register does not list (a name given on the command line) has no name of its own.
        const std::string& shown = selection.modelName.empty() ? selection.modelStem : selection.modelName;
        hostMessage("Can not open the '" + shown + "' model.\nTried the file '" + pluginPath + "'.",
                    platform::MB_ICONHAND);
        return 0;
    }
    // The model's working folder, <Sites>/<stem>, for a plug-in that is there: a name that loads
    // nothing leaves no folder behind.
    std::error_code unmade;
    std::filesystem::create_directory(platform::joinPath(tilmaDirectory(TRH_DIR_SITES), selection.modelStem),
                                      unmade);
    const ModelProcessFn process = plugin->exports().process;
    if (!process) {
        noteProblem("the model plug-in " + platform::printable(pluginPath, pluginPath.size()) +
                    " has no Process export");
        return 0;
    }
    if (mode != MODEL_MODE_REGISTER && !prepareArchive(mode))
        return 0;

    char ignored[2];
    TRH_TakeOutputWriteFailure(ignored, sizeof ignored); // a failure of an earlier call is not this run's

    // The model may write into the stem; it gets a buffer of its own. It shows its own progress.
    char stem[MODEL_STEM_BUFFER];
    platform::copyBounded(stem, sizeof stem, selection.fieldKey);
    const int result = process(mode, stem, param, SMF2GetDayData);

    const WaitCursor wait;
    const bool needsWeather = mode == MODEL_MODE_RUN && !selection.archiveKey.empty() &&
                              (host.modelFlags & MODEL_FLAG_RUNS_WITHOUT_ARCHIVE) == 0;
    const bool sound = result != MODEL_RESULT_OUTPUTS || !needsWeather || weatherWasRead();
    const std::string forecastFrom = mode == MODEL_MODE_RUN ? forecastUse().from : std::string();
    const bool wetnessEstimated =
        mode == MODEL_MODE_RUN && std::any_of(weatherReads().columns.begin(), weatherReads().columns.end(),
                                              [](const ColumnReads& read) { return read.estimated > 0; });
    if (mode != MODEL_MODE_REGISTER)
        closeArchive();
    if (!sound || (result == MODEL_RESULT_OUTPUTS && !outputsWritten()))
        return 0;
    if (result == MODEL_RESULT_OUTPUTS) {
        // What the weather rested on is drawn on the report: the forecast's seam, estimated wetness.
        markRunOutputs(runOutputFile(selection.fieldKey), forecastFrom, wetnessEstimated);
        compileReport();
    } else if (mode != MODEL_MODE_REGISTER)
        noteProblem(stoppedProblem(result));
    return result;
}

std::optional<RunMenu> selectModel(const std::string& modelStem, const std::string& modelName) {
    HostState& host = hostState();
    CurrentSelection& selection = host.selection;
    selection.modelStem = selectionText(modelStem);
    selection.modelName = selectionText(modelName);
    makeModelCurrent(selection);

    ModelMenuRecord record;
    std::memset(&record, 0, sizeof record);
    platform::copyBounded(record.title, sizeof record.title, selection.modelName);
    if (runModel(MODEL_MODE_REGISTER, &record) == 0)
        return std::nullopt;
    host.modelFlags = record.flags;
    return buildRunMenu(record);
}

int runMenuCommand(int command) {
    const int mode = modeForRunMenuCommand(command);
    return mode == 0 ? 0 : runModel(mode, nullptr);
}

int runModelForField(const std::string& modelStem, const std::string& fieldKey) {
    HostState& host = hostState();
    CurrentSelection& selection = host.selection;
    // One lock over the data source's collection, the registration and the run.
    const RunLock lock(tilmaDirectory(TRH_DIR_SITES));
    selection.fieldKey = selectionText(fieldKey);
    selection.modelStem = selectionText(modelStem);

    const auto farm = listConstrained(listing::kFarmOfField, selection.fieldKey);
    if (const std::string unreadable = farm ? std::string() : registerReadError(); !unreadable.empty()) {
        noteProblem(kRegisterUnreadable + unreadable);
        return 0;
    }
    if (!farm || farm->empty()) {
        noteProblem("field " + platform::printable(selection.fieldKey) + " is not in the register");
        return 0;
    }
    selection.farmKey = farm->front()[0].substr(0, kSelectionItemLimit - 1);
    selection.farmName = farm->front()[1];
    selection.fieldName = firstListedValue(listing::kFieldById, selection.fieldKey, 1, kSelectionItemLimit);
    selection.modelName = firstListedValue(listing::kModelById, selection.modelStem, 1, kSelectionItemLimit);
    char archive[kArchiveKeyCapacity] = "";
    TDB_WhichArchiveToField(selection.fieldKey.c_str(), archive, sizeof archive);
    selection.archiveKey = archive;
    selection.archiveName =
        selection.archiveKey.empty()
            ? std::string()
            : firstListedValue(listing::kArchiveById, selection.archiveKey, 1, kListValueCapacity);

    // The whole name: one cut to a buffer would load no plug-in and collect nothing, unsaid.
    if (const std::string dataSource =
            selection.archiveKey.empty() ? std::string() : dataSourceOfArchive(selection.archiveKey);
        !dataSource.empty())
        runAutoCollection(dataSource);
    // The archive's forecast source (its "Forecast" setting) brings the forecast up to date as well.
    if (const std::string forecastSource = selection.archiveKey.empty()
                                               ? std::string()
                                               : archive::archivePlace(selection.archiveKey).forecastSource;
        !forecastSource.empty())
        runAutoCollection(forecastSource);

    makeModelCurrent(selection);
    ModelMenuRecord record;
    std::memset(&record, 0, sizeof record);
    runModel(MODEL_MODE_REGISTER, &record);
    host.modelFlags = record.flags;
    return runModel(MODEL_MODE_RUN, nullptr);
}

std::string registerUnreadable(const std::string& fieldKey) {
    const std::string driverMessage =
        listConstrained(listing::kFarmOfField, fieldKey) ? std::string() : registerReadError();
    return driverMessage.empty() ? std::string() : kRegisterUnreadable + driverMessage;
}

int runAutoCollection(const std::string& dataSourceName) {
    HostState& host = hostState();
    // Data sources load only from the Loggers folder, whatever the register names.
    if (!plainRegisterName("data source name", dataSourceName, "it is not loaded"))
        return 0;
    TRH_ChangeToTILMADir(TRH_DIR_LOGGERS);
    const plugins::PluginHandle plugin =
        plugins::pluginFile(platform::joinPath(tilmaDirectory(TRH_DIR_LOGGERS), dataSourceName + ".DLL"));
    if (!plugin)
        return 0;
    const auto autoRun = reinterpret_cast<int (*)()>(plugin->symbol("AutoRunLogger"));
    if (!autoRun || host.collectingData)
        return 0;
    host.collectingData = true;
    autoRun();
    host.collectingData = false;
    return 1;
}

} // namespace tilma::host
