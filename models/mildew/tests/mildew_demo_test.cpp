// The register of a first start (scripts/init-db and scripts/demo-data): the mildew model runs for
// each demo field as it stands, without a question to answer first.
#include "orchard_run_test.h"

#include <gtest/gtest.h>

#include <sstream>

using tilma::host::test::fileLines;
using tilma::host::test::runProgram;

namespace {

class MildewDemo : public tilma::orchard::test::DemoHome {
protected:
    MildewDemo() : DemoHome("MILDMOD", MILDEW_MODEL_FILE) {}
};

} // namespace

TEST_F(MildewDemo, TheMildewModelRunsForEachDemoFieldWithoutAQuestion) {
    for (const char* script : {"init-db", "demo-data"})
        ASSERT_NO_FATAL_FAILURE(this->script(script));
    const std::string database = this->database();
    EXPECT_EQ(tilma::db::test::query(database, "SELECT COUNT(*) FROM Events WHERE VALUE_KEY = 7"), "3\n");
    std::istringstream fields(tilma::db::test::query(database, "SELECT ID FROM Fields ORDER BY ID"));
    const std::string sites = home() + "/SITES";
    // April to June: a line a day from 1 April to the day after the finish date (92 days); the
    // summary has a row for each of them per block.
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
    int runs = 0;
    for (std::string field; std::getline(fields, field); ++runs) {
        SCOPED_TRACE("field " + field);
        ASSERT_LT(runs, 2);
        const auto outcome = runProgram(command(TILMA32_PROGRAM, "--run MILDMOD " + field));
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        for (const char* graph : {"MildewA", "MildewB", "MildewC"})
            EXPECT_EQ(fileLines(sites + "/" + graph + ".ODD").size(), 92u) << graph;
        const std::vector<std::string> summary = fileLines(sites + "/MILDTAB.ODD");
        const auto& e = expected[runs];
        ASSERT_EQ(summary.size(), 3 + e.blocks.size() * 93 + 1);
        EXPECT_EQ(summary[0], e.title);
        for (std::size_t b = 0; b < e.blocks.size(); ++b) {
            EXPECT_EQ(summary[3 + 93 * b], e.blocks[b]);
            EXPECT_EQ(summary[4 + 93 * b].substr(0, 14), "1 Jul 2013,3, ");
        }
    }
    EXPECT_EQ(runs, 2);
}
