// The register of a first start (scripts/init-db, then scripts/demo-data): the nectria model runs for
// each demo orchard as it stands, without a question to answer first. The fields' season (April to
// June 2013) is the one their answers give every orchard model.
#include "demo_register.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>

using tilma::host::test::fileLines;

using DemoRegister = tilma::orchard::test::DemoRegister;

TEST_F(DemoRegister, TheNectriaModelRunsForEachDemoFieldWithoutAQuestion) {
    installModel(NECT_MODEL_FILE, "NECTMOD.DLL");
    ASSERT_NO_FATAL_FAILURE(makeRegister());
    // Every demo variety has its full bloom and three leaf-fall stages in the phenology diary: three in
    // the season's orchards, two more in the autumn orchard.
    EXPECT_EQ(tilma::db::test::query(database(), "SELECT COUNT(*) FROM Events WHERE SOURCE = 'ORVA' AND "
                                                 "VALUE_KEY IN (5, 9, 10, 11)"),
              "20\n");
    // North Orchard grows Cox, South Orchard Bramley and Discovery.
    const std::vector<std::vector<std::string>> varieties = {{"Cox"}, {"Bramley", "Discovery"}};
    const std::vector<std::string> ids = fields();
    ASSERT_EQ(ids.size(), varieties.size());
    for (std::size_t run = 0; run < ids.size(); ++run) {
        SCOPED_TRACE("field " + ids[run]);
        const auto outcome = runModel("NECTMOD", ids[run]);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        // April to June hour by hour, the day after the finish date and the midnight that ends it.
        EXPECT_EQ(fileLines(sites() + "/NectA.ODD").size(), 92u * 24 + 1);
        const std::vector<std::string> summary = fileLines(sites() + "/NECTTAB.ODD");
        for (const std::string& variety : varieties[run]) {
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
        EXPECT_FALSE(fileLines(sites() + "/NECTRIA.TXT").empty());
    }
}

// The autumn orchard runs from August to November, over the leaf fall of its Cox and Bramley: wet
// periods that land more than three days after a leaf-fall stage get canker forecasts in its column.
TEST_F(DemoRegister, TheAutumnOrchardShowsCankerForecastsForEachLeafFall) {
    installModel(NECT_MODEL_FILE, "NECTMOD.DLL");
    ASSERT_NO_FATAL_FAILURE(makeRegister());
    const std::string id =
        tilma::db::test::query(database(), "SELECT ID FROM Fields WHERE NAME = 'Autumn Orchard'");
    ASSERT_FALSE(id.empty());
    const auto outcome = runModel("NECTMOD", id.substr(0, id.size() - 1));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    // 1 August to 30 November hour by hour, the day after and the midnight that ends it.
    EXPECT_EQ(fileLines(sites() + "/NectA.ODD").size(), 123u * 24 + 1);
    const std::vector<std::string> summary = fileLines(sites() + "/NECTTAB.ODD");
    const auto canker = std::find_if(summary.begin(), summary.end(), [](const std::string& line) {
        return line.find(" - Nectria Canker,") != std::string::npos;
    });
    ASSERT_NE(canker, summary.end());
    std::array<int, 3> forecasts{}; // rows with a forecast after 10 %, 50 % and 90 % leaf fall
    for (auto line = canker; line != summary.end(); ++line) {
        if (line->find(",3,") == std::string::npos)
            continue;
        std::vector<std::string> cells;
        std::istringstream fields(*line);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        ASSERT_GE(cells.size(), 8u) << *line;
        for (std::size_t stage = 0; stage < forecasts.size(); ++stage)
            forecasts[stage] += std::stod(cells[2 + 2 * stage]) > 0;
    }
    for (std::size_t stage = 0; stage < forecasts.size(); ++stage)
        EXPECT_GT(forecasts[stage], 0) << "leaf-fall stage " << stage;
}
