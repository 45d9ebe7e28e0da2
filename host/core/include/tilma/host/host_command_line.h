#pragma once

#include "tilma/host/host_state.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// TILMA32's command line: the options that work without a window, and its usage.
namespace tilma::host {

// The first word that starts the main window minimised, scheduling after its start delay.
inline constexpr const char* kMinimisedOption = "--minimised";

// What "TILMA32 --help" prints, and what a wrong command line shows on the error output.
extern const char* const kHostUsage;

// Carries out the arguments (after the program name) that need no window: "--help" prints the usage
// (0); "--run MODEL FIELDKEY" runs the model for the field (a kBatchRun* code; the usage and 2 when
// the words after --run are not two), compiling its report with `compileReport` (the host's hook of
// that name) when that takes the ReportCompiler setting; "--batch FILE.MRP [--jobs N]" runs a
// multiple-run file (a kBatchList* code); any other option but a leading kMinimisedOption prints the
// usage to `err` (2). nullopt when the arguments are for the main window: a crop class, "group", a
// model plug-in or a multiple-run file.
std::optional<int> runWithoutWindow(const std::vector<std::string>& arguments, std::ostream& out,
                                    std::ostream& err,
                                    const decltype(HostHooks::compileReport)& compileReport = {});

} // namespace tilma::host
