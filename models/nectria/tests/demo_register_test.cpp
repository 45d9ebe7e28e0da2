// The register of a first start (scripts/init-db, then scripts/demo-data): the nectria model runs for
// each demo field as it stands, without a question to answer first. The fields' season (April to June
// 2013) is the one their answers give every orchard model.
#include "orchard_season.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using tilma::host::test::fileLines;
using tilma::host::test::runProgram;

namespace {

class NectriaDemo : public tilma::orchard::test::DemoHome {
protected:
    NectriaDemo() : DemoHome("NECTMOD", NECT_MODEL_FILE) {}
};

} // namespace

TEST_F(NectriaDemo, RunsForEachDemoFieldWithoutAQuestion) {
    makeDemoRegister();
    const std::string database = this->database();
    // Every demo variety has its full bloom and three leaf-fall stages in the phenology diary.
    EXPECT_EQ(tilma::db::test::query(database, "SELECT COUNT(*) FROM Events WHERE SOURCE = 'ORVA' AND "
                                               "VALUE_KEY IN (5, 9, 10, 11)"),
              "12\n");
    std::istringstream fields(tilma::db::test::query(database, "SELECT ID FROM Fields ORDER BY ID"));
    const std::string sites = home() + "/SITES";
    const std::vector<std::vector<std::string>> varieties = {{"Cox"}, {"Bramley", "Discovery"}};
    int runs = 0;
    for (std::string field; std::getline(fields, field); ++runs) {
        SCOPED_TRACE("field " + field);
        const auto outcome = runProgram(command(TILMA32_PROGRAM, "--run NECTMOD " + field));
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        // April to June hour by hour, the day after the finish date and the midnight that ends it.
        EXPECT_EQ(fileLines(sites + "/NectA.ODD").size(), 92u * 24 + 1);
        const std::vector<std::string> summary = fileLines(sites + "/NECTTAB.ODD");
        for (const std::string& variety : varieties.at(static_cast<std::size_t>(runs))) {
            EXPECT_NE(std::find(summary.begin(), summary.end(), variety + ",1037,,12,,12,,14,,0"),
                      summary.end())
                << variety;
            EXPECT_NE(std::find(summary.begin(), summary.end(), variety + ",1037,,12,,12,,12,,14"),
                      summary.end())
                << variety;
        }
        // Rot rows carry the rot forecast; every wet period of the season has a canker row.
        const auto rows = std::count_if(summary.begin(), summary.end(), [](const std::string& line) {
            return line.find(",3,") != std::string::npos;
        });
        EXPECT_GT(rows, 10);
        EXPECT_FALSE(fileLines(sites + "/NECTRIA.TXT").empty());
    }
    EXPECT_EQ(runs, 2);
}
