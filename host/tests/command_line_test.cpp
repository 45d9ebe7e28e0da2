// Every program of the suite answers its command line alike: "--help" prints the usage and ends with 0;
// an option it does not know prints the usage to the error output and ends with 2. Both happen before
// any window opens (the programs run here without a display) and before anything is read or written.

#include "host_test_support.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Runs a program without a display, so that one that tried to open a window would fail.
Outcome run(const std::string& program, const std::string& arguments) {
    const std::string scratch = std::getenv("TILMA_TEST_SCRATCH");
    const std::string out = scratch + "/program-out.txt", err = scratch + "/program-err.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 " +
                                tilma::host::test::shellWord(program) + " " + arguments + " >" +
                                tilma::host::test::shellWord(out) + " 2>" + tilma::host::test::shellWord(err);
    const int status = std::system(command.c_str());
    Outcome outcome;
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    outcome.out = tilma::test::fileBytes(out);
    outcome.err = tilma::test::fileBytes(err);
    return outcome;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(ProgramCommandLines, HelpAndUnknownOptionsAnswerAlike) {
    const struct {
        const char* name;
        std::string program;
        std::string arguments;
        const char* unknown; // the option named in the error, or null for --help
    } cases[] = {
        {"TILMA32", TILMA32_PROGRAM, "--help", nullptr},
        {"TILMA32", TILMA32_PROGRAM, "--batch RUNS.MRP --jobs 2 --fast", "--fast"},
        {"TILMA32", TILMA32_PROGRAM, "Fruit -q", "-q"},
        {"OUTVIEW32", OUTVIEW32_PROGRAM, "--help", nullptr},
        {"OUTVIEW32", OUTVIEW32_PROGRAM, "-x0 -y0 -w400 -h300 --print R.MPR", "--print"},
        {"OUTVIEW32", OUTVIEW32_PROGRAM, "-xa5 R.MPR", "-xa5"},
        {"MPRRENDER", MPRRENDER_PROGRAM, "R.MPR --out P.png --help", nullptr},
        {"MPRRENDER", MPRRENDER_PROGRAM, "R.MPR --out P.png --dpi 300", "--dpi"},
        {"SMFTOOL", SMFTOOL_PROGRAM, "--help", nullptr},
        {"SMFTOOL", SMFTOOL_PROGRAM, "export A.SMF --gzip", "--gzip"},
        {"SMFTOOL", SMFTOOL_PROGRAM, "import --merge A.csv A.SMF", "--merge"},
        {"CHARTBOOK32", CHARTBOOK32_PROGRAM, "--help", nullptr},
        {"CHARTBOOK32", CHARTBOOK32_PROGRAM, "--verbose R.ODM M.DAT", "--verbose"},
        {"WEBREPORT32", WEBREPORT32_PROGRAM, "--help", nullptr},
        {"WEBREPORT32", WEBREPORT32_PROGRAM, "--index --all", "--all"},
        {"TILMASQL", TILMASQL_PROGRAM, "--help", nullptr},
        {"TILMASQL", TILMASQL_PROGRAM, "--drop sqlite", "--drop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.arguments);
        ASSERT_TRUE(tilma::platform::writeProfileString("TILMA.INI", "TILMA", "Compiler", "1"));
        const Outcome outcome = run(c.program, c.arguments);
        // A report compiler ends a waiting host's wait on a wrong command line, as on any failure; a
        // --help, which compiles nothing, leaves it alone.
        const bool compiler = std::string(c.name) == "CHARTBOOK32" || std::string(c.name) == "WEBREPORT32";
        char waiting[4] = "";
        tilma::platform::readProfileString("TILMA.INI", "TILMA", "Compiler", "", waiting, sizeof waiting);
        EXPECT_EQ(std::string(waiting), compiler && c.unknown ? "2" : "1");
        const std::string usage = std::string(c.name) + " ";
        if (!c.unknown) {
            EXPECT_EQ(outcome.exitCode, 0);
            EXPECT_TRUE(contains(outcome.out, usage)) << outcome.out;
            EXPECT_EQ(outcome.err, "");
        } else {
            EXPECT_EQ(outcome.exitCode, 2);
            EXPECT_EQ(outcome.out, "");
            EXPECT_TRUE(contains(outcome.err, usage)) << outcome.err;
            // TILMASQL names no option; the others say which one they do not know.
            if (std::string(c.name) != "TILMASQL") {
                EXPECT_TRUE(contains(outcome.err, std::string("unknown option ") + c.unknown)) << outcome.err;
            }
        }
    }
}
