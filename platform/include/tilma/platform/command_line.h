#pragma once

#include "tilma/platform/export.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The one command-line convention of the suite's programs: "--help" prints the program's usage and
// ends it with 0; an option the program does not know prints the usage to the error output and ends
// it with 2; every other error goes to the error output with a non-zero code. Each program keeps its
// usage text in one place and hands it to these helpers.
namespace tilma::platform {

inline constexpr int kExitHelp = 0;
inline constexpr int kExitUsage = 2;

// True when `argument` is written as an option: '-' and at least one more character.
TILMA_PLATFORM_API bool isOptionWord(std::string_view argument);

// True when "--help" is one of the arguments.
TILMA_PLATFORM_API bool asksForHelp(const std::vector<std::string>& arguments);

// Prints `usage` to `out`. Returns kExitHelp.
TILMA_PLATFORM_API int printUsage(std::string_view usage, std::ostream& out);

// Prints "<program>: <why>" and then `usage` to `err`. Returns kExitUsage.
TILMA_PLATFORM_API int usageError(std::string_view program, std::string_view why, std::string_view usage,
                                  std::ostream& err);

// usageError for an option the program does not know: "<program>: unknown option <option>".
TILMA_PLATFORM_API int unknownOption(std::string_view program, std::string_view option,
                                     std::string_view usage, std::ostream& err);

} // namespace tilma::platform
