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

namespace tilma::fireblight::test {

void FireSeason::SetUp() {
    HostTest::SetUp();
    fs::copy_file(FIRE_MODEL_FILE, host::test::dir(TRH_DIR_MODELS) + "/FIREMOD.DLL",
                  fs::copy_options::overwrite_existing);
    field_ = addFarmAndField("Orchard Farm", "North Block", "FIREMOD");
    std::ifstream in(FIRE_SEASON_CSV);
    std::stringstream text;
    text << in.rdbuf();
    archive::Archive weather;
    std::string error;
    ASSERT_TRUE(archive::readCsv(text.str(), {}, weather, error)) << error;
    ASSERT_TRUE(weather.save(sites() + "/21.SMF"));
    ASSERT_EQ(TDB_AddArchive("21", "Orchard Archive"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(field_.c_str(), "21"), 1);
}

int FireSeason::run() {
    std::ostringstream errors;
    const int code = host::runModelInBatch("FIREMOD", field_, errors);
    errors_ = errors.str();
    return code;
}

void FireSeason::configure() {
    const char* answers[][2] = {{"Start Date", "2005/05/01 00:00:00"},
                                {"Finish Date", "2005/05/08 00:00:00"},
                                {"AutoFinishDate", "0"},
                                {"fbVariety", "Pears"}};
    for (const auto& answer : answers)
        ASSERT_EQ(TDB_SetInfo(2, answer[0], answer[1]), 1) << answer[0];
    sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + field_ + ", 'A'), (" + field_ + ", 'B')");
    ASSERT_EQ(TDB_GetNumberOfBlocks(), 2);
    ASSERT_EQ(TDB_SetActiveBlock(0), 1);
    ASSERT_EQ(TDB_SetInfo(3, "AppleVariety", "Conference"), 1);
    ASSERT_EQ(TDB_SetActiveBlock(1), 1);
    ASSERT_EQ(TDB_SetInfo(3, "AppleVariety", "Comice"), 1);
    ASSERT_EQ(TDB_AddEvent(2, 0, "2005/05/02 00:00:00", "ORVA", "Full Bloom - Conference", 5, "Conference"),
              1);
    ASSERT_EQ(TDB_AddEvent(2, 0, "2005/05/06 00:00:00", "ORVA", "Petal Fall - Conference", 6, "Conference"),
              1);
}

} // namespace tilma::fireblight::test
