#pragma once

#include "tilma/host/suite_programs.h"

#include <chrono>
#include <string>

// Handing a run's outputs to the report compiler, a separate program that signals its end through
// [TILMA] Compiler in TILMA.INI: the host writes 1 before the start, the compiler writes 0 on success.
namespace tilma::host {

inline constexpr const char* kDefaultReportCompiler = programFile(SuiteProgram::StandardReports);
inline constexpr int kCompilerWaitReads = 100000;

// Starts another program with the suite's messages for failures: "Out of Memory" for codes 0 and 8,
// "File '<command line>' not found" for 2 and 3 (both captioned "TILMA"). Returns the start code
// (above 31 on success).
int startHostProgram(const std::string& commandLine, const std::string& workingDirectory = {});

// <Sites>/<field key>.ODM when the run wrote one, otherwise <Sites>/<field key>.ODS.
std::string runOutputFile(const std::string& fieldKey);

// Starts <Outputs>/<compiler> on the current run's output file with <Models>/<model stem>.DAT, in the
// Outputs folder. True when the program started.
bool startReportCompiler(const std::string& compiler);

// The compiler's hand-shake value, [TILMA] Compiler: 1 while it runs (or when it ended without a
// word), 0 when it made the report, else its failure code.
int compilerResult();

// Reads [TILMA] Compiler (default 1) while it is 1, dispatching window events and pausing briefly
// between reads, at most `reads` times. True when it ended at 0.
bool waitForReportCompiler(int reads = kCompilerWaitReads,
                           std::chrono::milliseconds pause = std::chrono::milliseconds(1));

} // namespace tilma::host
