// The register of a first start (scripts/init-db, then scripts/demo-data): the mildew model runs for
// each demo orchard as it stands, without a question to answer first. The fields' season (April to
// June 2013) is the one their answers give every orchard model.
#include "demo_register.h"

#include <gtest/gtest.h>

using tilma::host::test::fileLines;

using DemoRegister = tilma::orchard::test::DemoRegister;

TEST_F(DemoRegister, TheMildewModelRunsForEachDemoFieldWithoutAQuestion) {
    installModel(MILDEW_MODEL_FILE, "MILDMOD.DLL");
    ASSERT_NO_FATAL_FAILURE(makeRegister());
    // Every demo variety has the day its shoots stopped growing beside its full bloom.
    EXPECT_EQ(tilma::db::test::query(database(), "SELECT COUNT(*) FROM Events WHERE VALUE_KEY = 7"), "3\n");
    // April to June: a line a day from 1 April to the day after the finish date (92 days); the
    // summary has a row for each of them per block, newest first.
    const struct {
        const char* title;
        std::vector<const char*> blocks;
    } expected[] = {
        {"North Orchard- High Conidia Level,1037,,12,,12,,14",
         {"Cox - Moderate Susceptibility,1037,,12,,12,,14"}},
        {"South Orchard- Moderate Conidia Level,1037,,12,,12,,14",
         {"Bramley - Moderate Susceptibility,1037,,12,,12,,14",
          "Discovery - Low Susceptibility,1037,,12,,12,,14"}},
    };
    const std::vector<std::string> ids = fields();
    ASSERT_EQ(ids.size(), std::size(expected));
    for (std::size_t run = 0; run < ids.size(); ++run) {
        SCOPED_TRACE("field " + ids[run]);
        const auto outcome = runModel("MILDMOD", ids[run]);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        for (const char* graph : {"MildewA", "MildewB", "MildewC"})
            EXPECT_EQ(fileLines(sites() + "/" + graph + ".ODD").size(), 92u) << graph;
        const std::vector<std::string> summary = fileLines(sites() + "/MILDTAB.ODD");
        const auto& e = expected[run];
        ASSERT_EQ(summary.size(), 3 + e.blocks.size() * 93 + 1);
        EXPECT_EQ(summary[0], e.title);
        for (std::size_t b = 0; b < e.blocks.size(); ++b) {
            EXPECT_EQ(summary[3 + 93 * b], e.blocks[b]);
            EXPECT_EQ(summary[4 + 93 * b].substr(0, 14), "1 Jul 2013,3, ");
        }
    }
}
