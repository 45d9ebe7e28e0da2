// The overview pages of the register of a first start: the scab model run for North Orchard by
// TILMA32 --run with the standard report compiler, a spray recorded for the field, and
// WEBREPORT32 --overview over the run kept beside the report.
#include "demo_register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using tilma::host::test::runProgram;

namespace {

class Overview : public tilma::orchard::test::DemoRegister {
protected:
    std::string page(const std::string& name) const {
        std::ifstream in(folder_ + "/overview/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    tilma::host::test::ProgramOutcome overview() const {
        return runProgram(
            command(TILMA_STAGE_DIR "/OUTPUTS/WEBREPORT32", "--overview " + folder_ + "/overview"));
    }
    std::string sql(const std::string& statement) const {
        return tilma::db::test::query(database(), statement);
    }
};

} // namespace

TEST_F(Overview, ScabCountsThePeriodsSinceTheSprayAndADamagedRunIsReported) {
    installModel(SCAB_MODEL_FILE, "SCABMOD.DLL");
    tilma::test::installFile(TILMA_STAGE_DIR "/OUTPUTS/CHARTBOOK32", home() + "/OUTPUTS/CHARTBOOK32");
    ASSERT_NO_FATAL_FAILURE(makeRegister());
    std::string field = sql("SELECT ID FROM Fields WHERE NAME = 'North Orchard'");
    field.pop_back();
    const auto run = runModel("SCABMOD", field);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string number = sql("SELECT printf('%08d', ReportID) FROM Reports WHERE FieldID = " + field);
    number.pop_back();
    ASSERT_TRUE(std::filesystem::exists(home() + "/REPORTS/" + number + ".RUN/SCABTAB.ODD"));

    auto outcome = overview();
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    const std::string index = page("INDEX.HTM");
    EXPECT_NE(index.find("Demo Farm"), std::string::npos) << index;
    std::string farm = sql("SELECT FARM_ID FROM Fields WHERE ID = " + field);
    farm.pop_back();
    std::string before = page("FARM" + farm + ".HTM");
    EXPECT_NE(before.find("(no spray recorded)"), std::string::npos) << before;
    EXPECT_NE(before.find("<td data-heading=\"Last spray\">none recorded</td>"), std::string::npos);
    // South Orchard is answered for the scab model too but has not run: a row with a "not run" cell.
    const std::size_t south = before.find("<td>South Orchard</td>");
    ASSERT_NE(south, std::string::npos) << before;
    EXPECT_NE(before.find("<td data-heading=\"Advice\">Run the model for this field to see its advice.</td>",
                          south),
              std::string::npos)
        << before;

    // The season is 2013's: a spray on 20 May leaves the periods after it.
    sql("INSERT INTO Events (DATE, FIELD, SOURCE, EVENT, VALUE_KEY, COMMENTS) VALUES ('2013-05-20 "
        "10:00:00', " +
        field + ", 'SPRAY', 'Spray Captan (Protectant)', 1, 'Captan')");
    outcome = overview();
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    const std::string after = page("FARM" + farm + ".HTM");
    EXPECT_NE(after.find("since the spray of 20 May 10:00 (Captan)"), std::string::npos) << after;
    EXPECT_NE(after.find("20 May 2013 10:00, Captan (protectant)"), std::string::npos);
    EXPECT_NE(after.find("<a href=\"../home/REPORTS/" + number + ".MPR\">"), std::string::npos);

    // A cut table: the cell says so, the error output names it, and the exit code is 3.
    const std::string table = home() + "/REPORTS/" + number + ".RUN/SCABTAB.ODD";
    std::filesystem::resize_file(table, std::filesystem::file_size(table) / 2);
    outcome = overview();
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_NE(outcome.errors.find("WEBREPORT32: North Orchard / "), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("the table SCABTAB.ODD is cut"), std::string::npos) << outcome.errors;
    EXPECT_NE(page("FARM" + farm + ".HTM").find("the table SCABTAB.ODD is cut"), std::string::npos);
}
