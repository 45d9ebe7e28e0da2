/*
 * Gives the shared fireblight season a field set up the way the run tests expect: the pears
 * answers for 1 to 8 May with no automatic finish date, two blocks A and B with Conference and
 * Comice, and a diary that puts Conference in flower from 2 to 6 May. Each call is checked to
 * return 1, so a failed step stops the test at once.
 */
#include "season_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include <gtest/gtest.h>

namespace tilma::fireblight::test {

void FireSeason::configure() {
    const char* answers[][2] = {{"Start Date", "2005/05/01 00:00:00"},
                                {"Finish Date", "2005/05/08 00:00:00"},
                                {"AutoFinishDate", "0"},
                                {"fbVariety", "Pears"}};
    for (const auto& answer : answers)
        ASSERT_EQ(TDB_SetInfo(2, answer[0], answer[1]), 1) << answer[0];
    sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + field_ + ", 'A'), (" + field_ + ", 'B')");
    ASSERT_EQ(TDB_GetNumberOfBlocks(), 2);
    // Block answers go to whichever block is active, so each block is made active before its
    // variety is set.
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
