#include "test_files.h"
#include "tilma/platform/program_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tilma::platform;
using tilma::test::freshScratchFolder;

TEST(CommandLine, SplitsLikeAShell) {
    EXPECT_EQ(splitCommandLine(R"(  /opt/CHARTBOOK32 "/a b/F1.ODM"  x""y "" )"),
              (std::vector<std::string>{"/opt/CHARTBOOK32", "/a b/F1.ODM", "xy", ""}));
    EXPECT_TRUE(splitCommandLine("   ").empty());
}

TEST(ProgramStart, GivesTheWindowsCodesForMissingFiles) {
    const std::string dir = freshScratchFolder("start-missing");
    EXPECT_EQ(startProgram(dir + "/NOPROGRAM.EXE arg"), kStartFileNotFound);
    EXPECT_EQ(startProgram(dir + "/nofolder/PROGRAM.EXE"), kStartPathNotFound);
    EXPECT_EQ(startProgram(""), kStartFileNotFound);
    std::ofstream(dir + "/DATA.TXT") << "x";
    EXPECT_EQ(startProgram(dir + "/DATA.TXT"), kStartBadFormat);
    EXPECT_EQ(openWithDefaultApplication(dir + "/missing.mpr"), kStartFileNotFound);
}

// A program named with ".EXE" in other case is found, gets its arguments split at blanks outside
// quotes, and runs in the given working folder.
TEST(ProgramStart, StartsAProgramWithItsArgumentsInItsFolder) {
    const std::string dir = freshScratchFolder("start-run");
    const std::string script = dir + "/Compiler";
    std::ofstream(script)
        << "#!/bin/sh\nprintf '%s|%s|%s' \"$1\" \"$2\" \"$(pwd)\" > out.tmp\nmv out.tmp out.txt\n";
    chmod(script.c_str(), 0755);
    int pid = 0;
    ASSERT_GT(startProgram(dir + "/COMPILER.EXE \"two words\" x", dir, &pid), 31);
    EXPECT_GT(pid, 0);
    const std::string out = dir + "/out.txt";
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "two words|x|" + dir);
}

// A wait on a started program's end returns once it has ended, and not before; a program started
// without asking for its end gives nothing to wait on.
TEST(ProgramStart, TheEndOfAStartedProgramCanBeWaitedFor) {
    const std::string dir = freshScratchFolder("start-end");
    const std::string script = dir + "/WAITER";
    std::ofstream(script) << "#!/bin/sh\nread line < \"$1\"\n";
    chmod(script.c_str(), 0755);
    const std::string go = dir + "/go";
    ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
    ProgramEnd end;
    ASSERT_GT(startProgram(script + " " + go, dir, nullptr, &end), 31);
    ASSERT_TRUE(end.watched());
    EXPECT_FALSE(end.waitFor(std::chrono::milliseconds(0))) << "it waits for its line";
    std::ofstream(go) << "go\n"; // opening the pipe waits for the program to open it
    EXPECT_TRUE(end.waitFor(std::chrono::milliseconds(-1)));
    EXPECT_TRUE(end.waitFor(std::chrono::milliseconds(0))) << "an ended program stays ended";

    ProgramEnd moved = std::move(end);
    EXPECT_TRUE(moved.watched());
    EXPECT_FALSE(end.watched());
    EXPECT_FALSE(ProgramEnd().waitFor(std::chrono::milliseconds(0)));
}

// A program run to its end goes when its caller goes: the caller is killed while the program runs,
// and the program is ended with SIGTERM instead of running on without it. (This process takes the
// orphaned program in, so that it can wait for it.)
TEST(ProgramStart, AProgramRunToItsEndEndsWithItsCaller) {
    const std::string dir = freshScratchFolder("run-to-end");
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0)
        ::_exit(runProgramToEnd({"/bin/sh", "-c",
                                 "cd '" + dir + "' && echo $$ >pid.tmp && mv pid.tmp pid && exec sleep 600"},
                                {}, {}) == 0
                    ? 0
                    : 1);
    // The program says who it is once it runs.
    const std::string pidFile = dir + "/pid";
    for (int i = 0; i < 2000 && !std::filesystem::exists(pidFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pid_t program = 0;
    std::ifstream(pidFile) >> program;
    ASSERT_GT(program, 0);
    std::filesystem::remove(pidFile);
    ::kill(caller, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(caller, &status, 0), caller);
    // Ended at once; a program left running is ended here after a while, and the test fails.
    pid_t ended = 0;
    for (int i = 0; i < 2000 && (ended = ::waitpid(program, &status, WNOHANG)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
        ::kill(program, SIGKILL);
        ::waitpid(program, &status, 0);
        ADD_FAILURE() << "the program ran on after its caller was killed";
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// A conversation with a program run to its end: lines said are its input and its lines are heard back,
// its error output goes to the file; saying more to a program that ended fails instead of raising
// SIGPIPE, and a program that cannot start is heard to end at once.
TEST(ProgramStart, AConversationWithAProgramRunToItsEnd) {
    const std::string dir = freshScratchFolder("conversation");
    const std::string errors = dir + "/errors.txt";
    std::vector<std::string> heard;
    const int echoed = runProgramToEnd(
        {"/bin/sh", "-c", "while read line; do echo \"got $line\"; echo said >&2; done; exit 7"}, {}, errors,
        [&](ProgramTalk& talk) {
            std::string line;
            for (const char* said : {"1\n", "two words\n"})
                if (talk.say(said) && talk.hearLine(line))
                    heard.push_back(line);
        });
    EXPECT_EQ(echoed, 7) << "its input ends with the conversation";
    EXPECT_EQ(heard, (std::vector<std::string>{"got 1", "got two words"}));
    std::ifstream said(errors);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(said), {}), "said\nsaid\n");

    bool sayingFailed = false;
    bool hearingEnded = false;
    EXPECT_EQ(runProgramToEnd({"/bin/sh", "-c", "exit 3"}, {}, {},
                              [&](ProgramTalk& talk) {
                                  std::string line;
                                  hearingEnded = !talk.hearLine(line);
                                  for (int i = 0; i < 100 && !sayingFailed; ++i)
                                      sayingFailed = !talk.say(std::string(65536, 'x'));
                              }),
              3);
    EXPECT_TRUE(hearingEnded);
    EXPECT_TRUE(sayingFailed);

    hearingEnded = false;
    EXPECT_EQ(runProgramToEnd({dir + "/no-such-program"}, {}, {},
                              [&](ProgramTalk& talk) {
                                  std::string line;
                                  hearingEnded = !talk.hearLine(line);
                              }),
              -1);
    EXPECT_TRUE(hearingEnded) << "a program that is not there is heard to end";
}

// Waiting a moment on the desktop's opener tells a missing application (xdg-open gives up: no browser
// for a page) from one that opened the file or still runs.
TEST(ProgramStart, AnOpenerThatGivesUpMeansNoApplication) {
    const std::string dir = freshScratchFolder("start-opener");
    std::ofstream(dir + "/page.htm") << "<p>x</p>";
    const std::string opener = dir + "/xdg-open";
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    const struct {
        const char* script;
        int code;
    } cases[] = {
        {"#!/bin/sh\nexit 3\n", kStartNoAssociation},                    // no application for the type
        {"#!/bin/sh\nexit 0\n", kStartSucceeded},                        // handed on
        {"#!/bin/sh\nexec >/dev/null 2>&1\nsleep 1\n", kStartSucceeded}, // runs as long as the browser
    };
    for (const auto& c : cases) {
        std::ofstream(opener, std::ios::trunc) << c.script;
        chmod(opener.c_str(), 0755);
        EXPECT_EQ(openWithDefaultApplication(dir + "/page.htm", dir, std::chrono::milliseconds(300)), c.code)
            << c.script;
    }
    setenv("PATH", oldPath.c_str(), 1);
}
