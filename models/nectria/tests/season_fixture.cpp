/*
 * Fills the October season through the database service: the field's dates, two blocks with their
 * varieties, and Cox's phenology events. Each call must return 1, or the test stops there.
 */
#include "season_fixture.h"

#include "TILMADB32.h"

#include <gtest/gtest.h>

#include <string>

namespace tilma::nectria::test {

void OctoberSeason::configure() {
    const char* answers[][2] = {{"Start Date", "2005/10/10 00:00:00"},
                                {"Finish Date", "2005/10/11 00:00:00"},
                                {"AutoFinishDate", "0"}};
    for (const auto& answer : answers)
        ASSERT_EQ(TDB_SetInfo(2, answer[0], answer[1]), 1) << answer[0];
    // Both blocks go in by SQL, and the count check confirms the service sees them before blocks 0
    // and 1 are made active in turn.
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
    // Only Cox gets events, so Gala has no phenology. Each text joins stage and variety, for
    // example "Full Bloom - Cox", and carries the stage index (5 for full bloom).
    for (const auto& event : events)
        ASSERT_EQ(TDB_AddEvent(2, 0, event.date, "ORVA", (std::string(event.stage) + " - Cox").c_str(),
                               event.index, "Cox"),
                  1)
            << event.stage;
}

} // namespace tilma::nectria::test
