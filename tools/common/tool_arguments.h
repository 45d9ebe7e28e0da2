#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The command line of the suite's small programs: "--help" (or "-h") prints the usage and ends with
// 0; an unknown option, or too few or too many arguments, prints the usage to the error output and
// ends with 2. "--" ends the options, so that a file name may start with '-'.
namespace tilma::tools {

inline constexpr int kExitUsage = 2;

struct ToolArguments {
    std::vector<std::string> positional;
};

// The program's arguments when they fit `usage` (between `fewest` and `most` positional arguments,
// no option but --help); otherwise nullopt with the exit code in `exitCode`, after printing the
// usage to `out` (--help) or `err`.
std::optional<ToolArguments> parseToolArguments(const std::vector<std::string>& arguments, const char* usage,
                                                std::size_t fewest, std::size_t most, std::ostream& out,
                                                std::ostream& err, int& exitCode);

} // namespace tilma::tools
