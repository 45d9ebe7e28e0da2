// The register of a first start (scripts/init-db and scripts/demo-data): the mildew model runs for
// each demo field as it stands, without a question to answer first.
#include "host_test_support.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using tilma::host::test::fileLines;
using tilma::host::test::runProgram;
using tilma::host::test::shellWord;

namespace {

// A Home, settings folder and ODBC file of their own, as a new user has them.
class MildewDemo : public tilma::db::test::RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        folder_ = tilma::test::freshScratchFolder("mildew-demo");
        fs::create_directories(home() + "/MODELS");
        fs::copy_file(MILDEW_MODEL_FILE, home() + "/MODELS/MILDMOD.DLL");
        fs::copy_file(SMFTOOL_PROGRAM, home() + "/SMFTOOL");
    }

    std::string home() const { return folder_ + "/home"; }
    std::string command(const std::string& program, const std::string& arguments = "") const {
        return "TILMA_HOME=" + shellWord(home()) + " TILMA_CONFIG=" + shellWord(folder_ + "/config") +
               " ODBCINI=" + shellWord(folder_ + "/odbc.ini") + " " + shellWord(program) + " " + arguments +
               " >/dev/null";
    }

    std::string folder_;
};

} // namespace

TEST_F(MildewDemo, TheMildewModelRunsForEachDemoFieldWithoutAQuestion) {
    for (const char* script : {"/scripts/init-db", "/scripts/demo-data"}) {
        const auto outcome = runProgram(command(TILMA_SOURCE_DIR + std::string(script)));
        ASSERT_EQ(outcome.exitCode, 0) << script << ": " << outcome.errors;
    }
    const std::string database = home() + "/TILMA32.db";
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
