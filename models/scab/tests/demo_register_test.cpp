// The register of a first start: scripts/setup makes it with scripts/init-db, and scripts/run, which
// finds it there, adds the demo data. The scab model then runs for each demo field as it stands,
// without a question to answer first.
#include "demo_register.h"

#include <gtest/gtest.h>

using tilma::host::test::fileLines;
using tilma::host::test::runProgram;

using DemoRegister = tilma::orchard::test::DemoRegister;

TEST_F(DemoRegister, TheScabModelRunsForEachDemoFieldWithoutAQuestion) {
    installModel(SCAB_MODEL_FILE, "SCABMOD.DLL");
    makeRegister();
    // April to June hour by hour, and the midnight that ends the season; the summary heads each block
    // with its variety from the table.
    const std::vector<std::string> firstBlocks = {
        "Cox - High Susceptibility - 1.High Scab Conidia,1037,,12,,12,,14",
        "Bramley - Moderate Susceptibility - 2.Moderate Scab Conidia,1037,,12,,12,,14"};
    const std::vector<std::string> ids = fields();
    ASSERT_EQ(ids.size(), 2u);
    for (std::size_t run = 0; run < ids.size(); ++run) {
        SCOPED_TRACE("field " + ids[run]);
        const auto outcome = runModel("SCABMOD", ids[run]);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        EXPECT_EQ(fileLines(sites() + "/ScabA.ODD").size(), 91u * 24 + 1);
        const std::vector<std::string> summary = fileLines(sites() + "/SCABTAB.ODD");
        ASSERT_GT(summary.size(), 2u);
        EXPECT_EQ(summary[2], firstBlocks[run]);
    }

    // Later starts add nothing, also once every farm has been deleted.
    tilma::db::test::query(database(), "DELETE FROM Fields; DELETE FROM Farms");
    const auto again = runProgram(command(TILMA_SOURCE_DIR "/scripts/demo-data"));
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(tilma::db::test::query(database(), "SELECT COUNT(*) FROM Farms"), "0\n");
}
