#pragma once

#include "tilma/host/suite_programs.h"
#include "tilma/platform/program_start.h"

#include <chrono>
#include <string>

// Handing a run's outputs to the report compiler, a separate program that signals its end through
// [TILMA] Compiler in TILMA.INI: the host writes 1 before the start, the compiler writes 0 on success.
namespace tilma::host {

inline constexpr const char* kDefaultReportCompiler = programFile(SuiteProgram::StandardReports);
inline constexpr int kCompilerWaitReads = 100000;

// Starts another program with the suite's messages for failures: "Out of Memory" for codes 0 and 8,
// "File '<command line>' not found" for 2 and 3 (both captioned "TILMA"). Returns the start code
// (above 31 on success). `end` (when given) is what to wait on for the program's end; it stays
// unwatched when the host's startProgram hook started it.
int startHostProgram(const std::string& commandLine, const std::string& workingDirectory = {},
                     platform::ProgramEnd* end = nullptr);

// <Sites>/<field key>.ODM when the run wrote one, otherwise <Sites>/<field key>.ODS.
std::string runOutputFile(const std::string& fieldKey);

// <Models>/<model stem>.DAT of the current model: the compiler's second argument.
std::string runModelConfiguration();

// Starts <Outputs>/<compiler> on the current run's output file with runModelConfiguration(), in the
// Outputs folder. True when the program started; `end` as for startHostProgram.
bool startReportCompiler(const std::string& compiler, platform::ProgramEnd* end = nullptr);

// The compiler's hand-shake value, [TILMA] Compiler: 1 while it runs (or when it ended without a
// word), 0 when it made the report, else its failure code.
int compilerResult();

// Reads [TILMA] Compiler (default 1) while it is 1, dispatching window events and pausing briefly
// between reads, at most `reads` times. True when it ended at 0.
bool waitForReportCompiler(int reads = kCompilerWaitReads,
                           std::chrono::milliseconds pause = std::chrono::milliseconds(1));

// Waits for a compiler started with a watched end: until the program ends (dispatching window
// events meanwhile), then reads [TILMA] Compiler once. A program that ended with the value still 1
// may have handed its work on, and an unwatched one gives no end: both are waited for by reading
// as above. True when it ended at 0.
bool waitForReportCompiler(const platform::ProgramEnd& end);

} // namespace tilma::host
