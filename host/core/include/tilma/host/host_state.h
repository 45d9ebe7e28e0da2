#pragma once

#include "tilma/host/run_list.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the host keeps about the current selection and the window services the run needs. The model
// run and the met-data supply work without a window; the main window fills in the hooks.
namespace tilma::host {

// The longest text a selection field holds (254 characters and the terminator).
inline constexpr std::size_t kSelectionTextLength = 254;

// The host's one record of what is selected: keys are register IDs as text, names are for display.
struct CurrentSelection {
    std::string farmKey;
    std::string fieldKey;   // also the stem of the run's output files
    std::string archiveKey; // empty when the field has no weather archive
    std::string modelStem;  // the plug-in's file name without extension
    std::string farmName;
    std::string fieldName;
    std::string modelName;
    std::string archiveName;

    void clear() { *this = CurrentSelection(); }
};

// The size of the screen's work area, in pixels.
struct ScreenSize {
    int width = 1024;
    int height = 768;
};

// What the main window does for a run; every hook may be left empty (a batch run has no window).
struct HostHooks {
    std::function<void(bool busy)> showWaitCursor;                    // true: wait cursor, false: normal
    std::function<void()> dispatchEvents;                             // handle pending window messages
    std::function<void(const std::string& file, int topic)> openHelp; // a help file at a topic
    std::function<void()> showRunReport;    // the compiler finished: open the run's report
    std::function<void()> outputsAvailable; // a run produced outputs: enable Output, rebuild Reports
    // Moves the main window to the top of the screen as a bar 100 pixels high, for the viewer to fill
    // the rest, and gives the work area's size.
    std::function<ScreenSize()> placeWindowAsBar;
    // Starting another program and opening a document with the desktop's application for its type;
    // empty: the platform's (the results are its start codes).
    std::function<int(const std::string& commandLine, const std::string& workingDirectory)> startProgram;
    std::function<int(const std::string& path, const std::string& workingDirectory)> openDocument;
    // A run waits for another one on the same Sites folder; empty: the notice goes to the error output.
    std::function<void(const std::string& notice)> waitingForRun;
    // Shows a desktop notification; false when no notification service answered. Empty: none answers.
    std::function<bool(const std::string& title, const std::string& body)> notify;
    // A line for the status line (an alert that could not be shown); empty: the error output only.
    std::function<void(const std::string& note)> statusNote;
    // Compiles a run's report in this process when the ReportCompiler setting `compiler` names a
    // compiler the hook holds, with the arguments the program would get; returns the code written
    // into [TILMA] Compiler. nullopt (or no hook): the compiler is started as a program.
    std::function<std::optional<int>(const std::string& compiler, const std::string& outputFile,
                                     const std::string& configuration)>
        compileReport;
};

struct HostState {
    CurrentSelection selection;
    int modelFlags = 0;                      // ModelFlags of the current model (MODEL_FLAG_*)
    bool collectingData = false;             // a data source's automatic collection is running
    bool forecastQuestionRegistered = false; // the field question "Use weather forecast" is in the register
    HostHooks hooks;
    RunList runList;
    // The crop class of the Models menu, "group", or "#" and the model stem in direct model mode.
    std::string launchArgument;
    std::string lastRunProblem; // why the last run produced no outputs, for batch users; empty after outputs
    std::string lastCompileProblem; // why the last run's report compiler could not be started, or empty
};

// The one host state of the process.
HostState& hostState();

// The selection text cut to what a selection field holds.
std::string selectionText(std::string_view text);

} // namespace tilma::host
