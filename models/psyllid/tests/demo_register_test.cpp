// The pear field of the demo register that a first start makes (scripts/init-db and
// scripts/demo-data): TILMA32 --run PSYLLID runs the model for 2013 over the field's daily Seattle
// temperatures, with 2014 as the long-term data, without a question to answer first. The
// recommendations were worked out by a separate implementation of the model from the same days:
// overwintered females first lay on 13 March.
#include "host_test_support.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using tilma::host::test::fileLines;
using tilma::host::test::runProgram;
using tilma::host::test::shellWord;

TEST(PsyllidDemoRegister, ThePearFieldRunsFor2013WithoutAQuestion) {
    const std::string folder = tilma::test::freshScratchFolder("psyllid-demo");
    const std::string home = folder + "/home";
    fs::create_directories(home + "/MODELS");
    fs::copy_file(PSYLLID_MODEL_FILE, home + "/MODELS/PSYLLID.DLL");
    fs::copy_file(SMFTOOL_PROGRAM, home + "/SMFTOOL");
    // Commands with the environment of a new user.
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
        tilma::db::test::query(home + "/TILMA32.db", "SELECT ID FROM Fields WHERE NAME = 'Pear Orchard'");
    ASSERT_FALSE(field.empty());
    const std::string key = field.substr(0, field.size() - 1);

    const auto outcome = runProgram(command(TILMA32_PROGRAM, "--run PSYLLID " + key));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    const std::string sites = home + "/SITES";
    EXPECT_EQ(fileLines(sites + "/" + key + "E.ODD"),
              (std::vector<std::string>{"Recommendations,31,Dates,31",
                                        "Broad Spectrum,3,3 Mar 2013 To 13 Mar 2013,3",
                                        "Selective Spray,11,13 May 2013 To 21 Jul 2013,11"}));
    // Every day of 2013 was recorded; 2014 filled the backup series.
    const std::vector<std::string> temperatures = fileLines(sites + "/TEMPER.ODD");
    ASSERT_EQ(temperatures.size(), 365u);
    EXPECT_EQ(temperatures.front(), "   5.00,  -2.80,   1.10,   7.20,   3.30,   5.25");
    for (const char* suffix : {"", "A", "B", "C", "D"})
        EXPECT_EQ(fileLines(sites + "/" + key + suffix + ".ODD").size(), 365u) << suffix;
}
