// The register of a first start (scripts/init-db, then scripts/demo-data) has a beet field answered
// for SOWPLAN: TILMA32 --run BEETSOW runs it as it stands, without a question and without weather.
// The demo drill and prices are those of data/demo-drill.expected.
#include "host_test_support.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using tilma::host::test::fileLines;
using tilma::host::test::runProgram;
using tilma::host::test::shellWord;

TEST(DemoRegister, TheBeetFieldRunsWithoutAQuestion) {
    const std::string folder = tilma::test::freshScratchFolder("demo");
    const std::string home = folder + "/home";
    fs::create_directories(home + "/MODELS");
    fs::copy_file(BEET_MODEL_FILE, home + "/MODELS/BEETSOW.DLL");
    fs::copy_file(SMFTOOL_PROGRAM, home + "/SMFTOOL");
    tilma::host::test::installAcknowledgingCompiler(home + "/OUTPUTS");
    // A Home, settings folder and ODBC file of its own, as a new user has them.
    const auto command = [&](const std::string& program, const std::string& arguments = "") {
        return "TILMA_HOME=" + shellWord(home) + " TILMA_CONFIG=" + shellWord(folder + "/config") +
               " ODBCINI=" + shellWord(folder + "/odbc.ini") + " " + shellWord(program) + " " + arguments +
               " >/dev/null";
    };
    for (const char* script : {"/scripts/init-db", "/scripts/demo-data"}) {
        const auto outcome = runProgram(command(TILMA_SOURCE_DIR + std::string(script)));
        ASSERT_EQ(outcome.exitCode, 0) << script << ": " << outcome.errors;
    }
    const std::string field =
        tilma::db::test::query(home + "/TILMA32.db", "SELECT ID FROM Fields WHERE NAME = 'Beet Field'");
    ASSERT_FALSE(field.empty());
    const auto outcome =
        runProgram(command(TILMA32_PROGRAM, "--run BEETSOW " + field.substr(0, field.find('\n'))));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(fileLines(home + "/SITES/Sowplan.ODD"), fileLines(TEST_DATA_DIR "/demo-drill.expected"));
    EXPECT_TRUE(fs::exists(home + "/SITES/PLOUGH.ODA"));
}
