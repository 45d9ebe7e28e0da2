/*
 * Small helpers for command lines: recognising options and --help, and writing usage text while
 * returning the exit code a program should end with.
 */
#include "tilma/platform/command_line.h"

#include <algorithm>

namespace tilma::platform {

// A lone "-" is not an option, so it can stand as an ordinary argument.
bool isOptionWord(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-';
}

// Only the exact word counts, wherever it appears in the list.
bool asksForHelp(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), "--help") != arguments.end();
}

int printUsage(std::string_view usage, std::ostream& out) {
    out << usage;
    out.flush();
    return kExitHelp;
}

int usageError(std::string_view program, std::string_view why, std::string_view usage, std::ostream& err) {
    // For example "prog: missing file", a line end, then the usage text.
    err << program << ": " << why << "\n" << usage;
    err.flush();
    return kExitUsage;
}

int unknownOption(std::string_view program, std::string_view option, std::string_view usage,
                  std::ostream& err) {
    return usageError(program, "unknown option " + std::string(option), usage, err);
}

} // namespace tilma::platform
