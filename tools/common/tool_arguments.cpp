// The command-line convention shared by the suite's small programs.

#include "tool_arguments.h"

#include <ostream>

namespace tilma::tools {

std::optional<ToolArguments> parseToolArguments(const std::vector<std::string>& arguments, const char* usage,
                                                std::size_t fewest, std::size_t most, std::ostream& out,
                                                std::ostream& err, int& exitCode) {
    ToolArguments parsed;
    // After "--" every argument is positional, even "--help" or one starting with '-'.
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            out << usage;
            exitCode = 0;
            return std::nullopt;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            err << "Unknown option: " << argument << "\n" << usage;
            exitCode = kExitUsage;
            return std::nullopt;
        } else {
            parsed.positional.push_back(argument);
        }
    }
    // The count is checked only after every argument is read, so --help or an unknown option
    // anywhere ends the parse first.
    if (parsed.positional.size() < fewest || parsed.positional.size() > most) {
        err << usage;
        exitCode = kExitUsage;
        return std::nullopt;
    }
    exitCode = 0;
    return parsed;
}

} // namespace tilma::tools
