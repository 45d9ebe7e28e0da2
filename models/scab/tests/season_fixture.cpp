#include "season_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "tilma/archive/csv.h"
#include "tilma/host/batch_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tilma::scab::test {

void ScabSeason::SetUp() {
    HostTest::SetUp();
    fs::copy_file(SCAB_MODEL_FILE, host::test::dir(TRH_DIR_MODELS) + "/SCABMOD.DLL",
                  fs::copy_options::overwrite_existing);
    field_ = addFarmAndField("Orchard Farm", "North Block", "SCABMOD");
    std::ifstream in(SCAB_SEASON_CSV);
    std::stringstream text;
    text << in.rdbuf();
    archive::Archive weather;
    std::string error;
    ASSERT_TRUE(archive::readCsv(text.str(), {}, weather, error)) << error;
    ASSERT_TRUE(weather.save(sites() + "/21.SMF"));
    ASSERT_EQ(TDB_AddArchive("21", "Orchard Archive"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(field_.c_str(), "21"), 1);
}

int ScabSeason::run() {
    std::ostringstream errors;
    const int code = host::runModelInBatch("SCABMOD", field_, errors);
    errors_ = errors.str();
    return code;
}

void ScabSeason::writeVarietyTable() {
    sql("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ('ORVARows','1'), ('ORVAColumns','3'), "
        "('ORVACust(1,1)','Cox'), ('ORVACust(2,1)','High'), ('ORVACust(3,1)','Low')");
}

void ScabSeason::configure() {
    const char* answers[][2] = {{"Start Date", "2005/04/10 00:00:00"},
                                {"Finish Date", "2005/04/12 00:00:00"},
                                {"AutoFinishDate", "0"},
                                {"ScabSpore", "Both"},
                                {"SummerStart Date", "2005/03/27 00:00:00"},
                                {"SummerFinish Date", "2005/10/30 00:00:00"},
                                {"ScabAscospore", "1.High"}};
    for (const auto& answer : answers)
        ASSERT_EQ(TDB_SetInfo(2, answer[0], answer[1]), 1) << answer[0];
    sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + field_ + ", 'A'), (" + field_ + ", 'B')");
    writeVarietyTable();
    ASSERT_EQ(TDB_GetNumberOfBlocks(), 2);
    ASSERT_EQ(TDB_SetActiveBlock(0), 1);
    ASSERT_EQ(TDB_SetInfo(3, "AppleVariety", "Cox"), 1);
    ASSERT_EQ(TDB_SetInfo(3, "ScabConidia", "2.Moderate"), 1);
    ASSERT_EQ(TDB_SetActiveBlock(1), 1);
    ASSERT_EQ(TDB_SetInfo(3, "AppleVariety", "Gala"), 1);
    ASSERT_EQ(TDB_AddEvent(2, 0, "2005/04/01 00:00:00", "ORVA", "Full Bloom - Cox", 5, "Cox"), 1);
}

} // namespace tilma::scab::test
