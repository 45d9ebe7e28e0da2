/*
 * Checks parseToolArguments with one or two positional arguments allowed. Help anywhere returns
 * nothing, with code 0 and the usage on the output stream. An unknown option, too few names or too
 * many names return nothing, with code 2 and the usage on the error stream. "--" ends the options,
 * and a lone "-" counts as a name.
 */
#include "tool_arguments.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tilma::tools {
namespace {

constexpr const char* kUsage = "usage: TOOL FILE [MORE]\n";

struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    bool parsed;
    bool usageOnOut;
    bool usageOnErr;
};

TEST(ToolArguments, FollowTheSuitesCommandLineConvention) {
    const Case cases[] = {
        {{"--help"}, 0, false, true, false},
        {{"a", "-h"}, 0, false, true, false},
        {{"--verbose", "a"}, 2, false, false, true},
        {{}, 2, false, false, true},
        {{"a", "b", "c"}, 2, false, false, true},
        {{"a"}, 0, true, false, false},
        {{"--", "-file-with-dash"}, 0, true, false, false},
        {{"-"}, 0, true, false, false}, // a lone dash is a name (standard input for some tools)
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        // Starting at -1 shows that the parser also sets the code to 0 on a successful parse.
        int exitCode = -1;
        const auto parsed = parseToolArguments(c.arguments, kUsage, 1, 2, out, err, exitCode);
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(parsed.has_value(), c.parsed) << label;
        EXPECT_EQ(exitCode, c.exitCode) << label;
        EXPECT_EQ(out.str().find("usage:") != std::string::npos, c.usageOnOut) << label;
        EXPECT_EQ(err.str().find("usage:") != std::string::npos, c.usageOnErr) << label;
    }
    std::ostringstream out, err;
    int exitCode = 0;
    // With at most one name allowed, "--" is not counted, which leaves "-x" as the only positional
    // argument.
    EXPECT_EQ(parseToolArguments({"--", "-x"}, kUsage, 1, 1, out, err, exitCode)->positional,
              std::vector<std::string>{"-x"});
}

} // namespace
} // namespace tilma::tools
