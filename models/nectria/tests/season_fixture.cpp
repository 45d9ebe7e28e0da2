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

namespace tilma::nectria::test {

void OctoberSeason::SetUp() {
    HostTest::SetUp();
    fs::copy_file(NECT_MODEL_FILE, host::test::dir(TRH_DIR_MODELS) + "/NECTMOD.DLL",
                  fs::copy_options::overwrite_existing);
    field_ = addFarmAndField("Orchard Farm", "North Block", "NECTMOD");
    std::ifstream in(NECT_SEASON_CSV);
    std::stringstream text;
    text << in.rdbuf();
    archive::Archive weather;
    std::string error;
    ASSERT_TRUE(archive::readCsv(text.str(), {}, weather, error)) << error;
    ASSERT_TRUE(weather.save(sites() + "/21.SMF"));
    ASSERT_EQ(TDB_AddArchive("21", "Orchard Archive"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(field_.c_str(), "21"), 1);
}

int OctoberSeason::run() {
    std::ostringstream errors;
    const int code = host::runModelInBatch("NECTMOD", field_, errors);
    errors_ = errors.str();
    return code;
}

void OctoberSeason::configure() {
    const char* answers[][2] = {{"Start Date", "2005/10/10 00:00:00"},
                                {"Finish Date", "2005/10/11 00:00:00"},
                                {"AutoFinishDate", "0"}};
    for (const auto& answer : answers)
        ASSERT_EQ(TDB_SetInfo(2, answer[0], answer[1]), 1) << answer[0];
    sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + field_ + ", 'A'), (" + field_ + ", 'B')");
    ASSERT_EQ(TDB_GetNumberOfBlocks(), 2);
    ASSERT_EQ(TDB_SetActiveBlock(0), 1);
    ASSERT_EQ(TDB_SetInfo(3, "AppleVariety", "Gala"), 1);
    ASSERT_EQ(TDB_SetActiveBlock(1), 1);
    ASSERT_EQ(TDB_SetInfo(3, "AppleVariety", "Cox"), 1);
    const struct {
        const char* date;
        const char* stage;
        int index;
    } events[] = {{"2005/04/20 00:00:00", "Full Bloom", 5},
                  {"2005/09/20 00:00:00", "10% Leaf Fall", 9},
                  {"2005/10/01 00:00:00", "50% Leaf Fall", 10},
                  {"2005/10/08 00:00:00", "90% Leaf Fall", 11}};
    for (const auto& event : events)
        ASSERT_EQ(TDB_AddEvent(2, 0, event.date, "ORVA", (std::string(event.stage) + " - Cox").c_str(),
                               event.index, "Cox"),
                  1)
            << event.stage;
}

} // namespace tilma::nectria::test
