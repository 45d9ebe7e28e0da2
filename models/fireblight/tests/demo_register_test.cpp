// The register of a first start (scripts/init-db and scripts/demo-data): the fireblight model runs for
// each demo field as it stands, without a question to answer first.
#include "demo_register.h"

#include <gtest/gtest.h>

#include <algorithm>

using tilma::host::test::fileLines;

using DemoRegister = tilma::orchard::test::DemoRegister;

TEST_F(DemoRegister, TheFireblightModelRunsForEachDemoFieldWithoutAQuestion) {
    installModel(FIRE_MODEL_FILE, "FIREMOD.DLL");
    makeRegister();
    // North Orchard grows Cox, South Orchard Bramley and Discovery; the diary has each variety's full
    // bloom and petal fall, 12, 12 and 13 days apart (both days counted).
    const struct {
        const char* firstBlock;
        long floweringDays;
    } expected[] = {{"Cox (Full Bloom 22 Apr 2013),1037,,12,,12,,14", 12},
                    {"Bramley (Full Bloom 25 Apr 2013),1037,,12,,12,,14", 12 + 13}};
    const std::vector<std::string> ids = fields();
    ASSERT_EQ(ids.size(), 2u);
    for (std::size_t run = 0; run < ids.size(); ++run) {
        SCOPED_TRACE("field " + ids[run]);
        const auto outcome = runModel("FIREMOD", ids[run]);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        // A line a day from 31 March to 30 June, each day from 09:00 to 09:00.
        EXPECT_EQ(fileLines(sites() + "/FireA.ODD").size(), 92u);
        const std::vector<std::string> summary = fileLines(sites() + "/FIRETAB.ODD");
        ASSERT_GT(summary.size(), 2u);
        EXPECT_EQ(summary[1], expected[run].firstBlock);
        EXPECT_EQ(std::count_if(
                      summary.begin(), summary.end(),
                      [](const std::string& line) { return line.find("  f\",387,") != std::string::npos; }),
                  expected[run].floweringDays);
    }
}
