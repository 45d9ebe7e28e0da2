// Starting the report compiler after a run and waiting for its hand-shake.

#include "tilma/host/report_compiler.h"

#include "host_support.h"
#include "tilma/host/host_state.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/program_start.h"
#include "tilma/platform/settings_file.h"

#include <thread>

namespace tilma::host {

namespace {

// Under [TILMA], Compiler is the hand-shake value. compilerResult reads 1 as still working and 0
// as success.
constexpr const char* kSettingsFile = "TILMA.INI";
// How often a window's events are handled while the host waits for its compiler's end.
constexpr auto kDispatchEvery = std::chrono::milliseconds(20);

} // namespace

// When a startProgram hook is set, it replaces the platform start and `end` is never passed on.
// Callers here treat a code above 31 as a started program.
int startHostProgram(const std::string& commandLine, const std::string& workingDirectory,
                     platform::ProgramEnd* end) {
    int code = 0;
    {
        // The wait cursor lasts only for the start, so it is gone before any message box appears.
        const WaitCursor wait;
        const auto& start = hostState().hooks.startProgram;
        code = start ? start(commandLine, workingDirectory)
                     : platform::startProgram(commandLine, workingDirectory, nullptr, end);
    }
    if (code == 0 || code == platform::kStartOutOfMemory)
        hostMessage(kOutOfMemory, platform::MB_ICONEXCLAMATION);
    else if (code == platform::kStartFileNotFound || code == platform::kStartPathNotFound)
        hostMessage("File '" + commandLine + "' not found", platform::MB_ICONEXCLAMATION);
    return code;
}

// Prefers a .ODM file found without regard to case in Sites. Otherwise the .ODS path is returned
// whether or not that file exists, so field "F12" gives Sites/F12.ODS when there is no F12.ODM.
std::string runOutputFile(const std::string& fieldKey) {
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    const std::string records = platform::findPathNoCase(platform::joinPath(sites, fieldKey + ".ODM"));
    return records.empty() ? platform::joinPath(sites, fieldKey + ".ODS") : records;
}

std::string runModelConfiguration() {
    return platform::joinPath(tilmaDirectory(TRH_DIR_MODELS), hostState().selection.modelStem + ".DAT");
}

// Each of the three parts is passed through commandLineWord, so a path with spaces stays one
// argument.
bool startReportCompiler(const std::string& compiler, platform::ProgramEnd* end) {
    const std::string outputs = tilmaDirectory(TRH_DIR_OUTPUTS);
    const std::string commandLine = platform::commandLineWord(platform::joinPath(outputs, compiler)) + " " +
                                    platform::commandLineWord(runOutputFile(hostState().selection.fieldKey)) +
                                    " " + platform::commandLineWord(runModelConfiguration());
    TRH_ChangeToTILMADir(TRH_DIR_OUTPUTS);
    return startHostProgram(commandLine, outputs, end) > 31;
}

// Gives 1 when the key is missing, so an unwritten hand-shake counts as still running.
int compilerResult() {
    return platform::readProfileInt(kSettingsFile, "TILMA", "Compiler", 1);
}

// The first read is immediate, and further reads follow a pause, up to `reads` reads in all. For
// example, reads=3 gives read, pause, read, pause, read. A value still at 1 after the last read
// returns false, and reads of 1 or less give a single read.
bool waitForReportCompiler(int reads, std::chrono::milliseconds pause) {
    int value = compilerResult();
    for (int read = 1; value == 1 && read < reads; ++read) {
        if (const auto& dispatch = hostState().hooks.dispatchEvents)
            dispatch();
        std::this_thread::sleep_for(pause);
        value = compilerResult();
    }
    return value == 0;
}

// A value still at 1 after the program ends, or an end that is not watched, falls back to the
// polling overload with its default reads and pause.
bool waitForReportCompiler(const platform::ProgramEnd& end) {
    if (end.watched()) {
        // The program's end wakes the wait at once; a window keeps handling its events meanwhile.
        const auto& dispatch = hostState().hooks.dispatchEvents;
        // Without a dispatch hook, the wait is passed -1 ms rather than a slice.
        while (!end.waitFor(dispatch ? kDispatchEvery : std::chrono::milliseconds(-1)))
            if (dispatch)
                dispatch();
        if (const int value = compilerResult(); value != 1)
            return value == 0;
    }
    return waitForReportCompiler();
}

} // namespace tilma::host
