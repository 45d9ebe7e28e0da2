// The register of a first start: scripts/setup makes it with scripts/init-db, and scripts/run, which
// finds it there, adds the demo data. The scab model then runs for each demo field as it stands,
// without a question to answer first.
#include "orchard_season.h"

#include <gtest/gtest.h>

#include <sstream>

using tilma::host::test::fileLines;
using tilma::host::test::runProgram;

namespace {

class DemoRegister : public tilma::orchard::test::DemoHome {
protected:
    DemoRegister() : DemoHome("SCABMOD", SCAB_MODEL_FILE) {}
};

} // namespace

TEST_F(DemoRegister, TheScabModelRunsForEachDemoFieldWithoutAQuestion) {
    makeDemoRegister();
    const std::string database = this->database();
    std::istringstream fields(tilma::db::test::query(database, "SELECT ID FROM Fields ORDER BY ID"));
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
