/*
 * Sets up the mildew season fixture: the constructor hands the model's name, library and season
 * archive to the shared orchard fixture, and configure stores the run's answers, adds three
 * blocks, writes the variety table and files the phenology events, failing the test at the first
 * call that does not return 1.
 */
#include "mildew_fixture.h"

#include "TILMADB32.h"

#include <gtest/gtest.h>

namespace tilma::mildew::test {

MildewSeason::MildewSeason() : OrchardSeason("MILDMOD", MILDEW_MODEL_FILE, MILDEW_SEASON_CSV) {}

void MildewSeason::writeVarietyTable() {
    // Keys are ORVACust(column,row) over 2 rows and 3 columns, so Gala gets no row.
    sql("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ('ORVARows','2'), ('ORVAColumns','3'), "
        "('ORVACust(1,1)','Cox'), ('ORVACust(2,1)','Moderate'), ('ORVACust(3,1)','High'), "
        "('ORVACust(1,2)','Discovery'), ('ORVACust(2,2)','Low'), ('ORVACust(3,2)','Low')");
}

void MildewSeason::configure() {
    const char* answers[][2] = {{"Start Date", "2011/05/01 00:00:00"},
                                {"Finish Date", "2011/05/07 00:00:00"},
                                {"AutoFinishDate", "0"},
                                {"PMConidia", "2.Moderate"}};
    for (const auto& answer : answers)
        ASSERT_EQ(TDB_SetInfo(2, answer[0], answer[1]), 1) << answer[0];
    sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + field_ + ", 'A'), (" + field_ + ", 'B'), (" +
        field_ + ", 'C')");
    writeVarietyTable();
    ASSERT_EQ(TDB_GetNumberOfBlocks(), 3);
    const char* varieties[] = {"Cox", "Gala", "Discovery"};
    for (int block = 0; block < 3; ++block) {
        // Each block must be made active before its variety is stored.
        ASSERT_EQ(TDB_SetActiveBlock(block), 1);
        ASSERT_EQ(TDB_SetInfo(3, "AppleVariety", varieties[block]), 1);
    }
    // Value key 5 marks full bloom and 7 the stop of shoot growth.
    ASSERT_EQ(TDB_AddEvent(2, 0, "2011/05/03 00:00:00", "ORVA", "Full Bloom - Cox", 5, "Cox"), 1);
    ASSERT_EQ(TDB_AddEvent(2, 0, "2011/05/06 00:00:00", "ORVA", "Shoot Growth Stops - Cox", 7, "Cox"), 1);
    ASSERT_EQ(TDB_AddEvent(2, 0, "2011/04/20 00:00:00", "ORVA", "Full Bloom - Discovery", 5, "Discovery"), 1);
}

} // namespace tilma::mildew::test
