// The register of a first start: scripts/setup makes it with scripts/init-db, and scripts/run, which
// finds it there, adds the demo data. The scab model then runs for each apple field of the demo as it
// stands, without a question to answer first.
#include "host_test_support.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using tilma::host::test::fileLines;
using tilma::host::test::runProgram;
using tilma::host::test::shellWord;

namespace {

// A Home, settings folder and ODBC file of their own, as a new user has them.
class DemoRegister : public tilma::db::test::RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        folder_ = tilma::test::freshScratchFolder("demo");
        fs::create_directories(home() + "/MODELS");
        fs::copy_file(SCAB_MODEL_FILE, home() + "/MODELS/SCABMOD.DLL");
        fs::copy_file(SMFTOOL_PROGRAM, home() + "/SMFTOOL");
    }

    std::string home() const { return folder_ + "/home"; }
    // A command with this user's environment.
    std::string command(const std::string& program, const std::string& arguments = "") const {
        return "TILMA_HOME=" + shellWord(home()) + " TILMA_CONFIG=" + shellWord(folder_ + "/config") +
               " ODBCINI=" + shellWord(folder_ + "/odbc.ini") + " " + shellWord(program) + " " + arguments +
               " >/dev/null";
    }

    std::string folder_;
};

} // namespace

TEST_F(DemoRegister, TheScabModelRunsForEachDemoFieldWithoutAQuestion) {
    for (const char* script : {"/scripts/init-db", "/scripts/init-db", "/scripts/demo-data"}) {
        const auto outcome = runProgram(command(TILMA_SOURCE_DIR + std::string(script)));
        ASSERT_EQ(outcome.exitCode, 0) << script << ": " << outcome.errors;
    }
    const std::string database = home() + "/TILMA32.db";
    std::istringstream fields(
        tilma::db::test::query(database, "SELECT ID FROM Fields WHERE ARCHIVE = 'SEATTLE2013' ORDER BY ID"));
    const std::string sites = home() + "/SITES";
    // April to June hour by hour, and the midnight that ends the season; the summary heads each block
    // with its variety from the table.
    const std::vector<std::string> firstBlocks = {
        "Cox - High Susceptibility - 1.High Scab Conidia,1037,,12,,12,,14",
        "Bramley - Moderate Susceptibility - 2.Moderate Scab Conidia,1037,,12,,12,,14"};
    int runs = 0;
    for (std::string field; std::getline(fields, field); ++runs) {
        SCOPED_TRACE("field " + field);
        const auto outcome = runProgram(command(TILMA32_PROGRAM, "--run SCABMOD " + field));
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        EXPECT_EQ(fileLines(sites + "/ScabA.ODD").size(), 91u * 24 + 1);
        const std::vector<std::string> summary = fileLines(sites + "/SCABTAB.ODD");
        ASSERT_GT(summary.size(), 2u);
        EXPECT_EQ(summary[2], firstBlocks.at(static_cast<std::size_t>(runs)));
    }
    EXPECT_EQ(runs, 2);

    // Later starts add nothing, also once every farm has been deleted.
    tilma::db::test::query(database, "DELETE FROM Fields; DELETE FROM Farms");
    const auto again = runProgram(command(TILMA_SOURCE_DIR "/scripts/demo-data"));
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(tilma::db::test::query(database, "SELECT COUNT(*) FROM Farms"), "0\n");
}
