/*
 * Prepares a scab season for tests: writes the Cox variety rows into the key/value store, answers
 * the field and per-block questions, and saves an hourly forecast archive beside the season's
 * data.
 */
#include "season_fixture.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "tilma/archive/archive_file.h"

#include <gtest/gtest.h>

namespace tilma::scab::test {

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
    // Scope 2 holds field answers; a failed set names its key and ends configure early, before any
    // block is written.
    for (const auto& answer : answers)
        ASSERT_EQ(TDB_SetInfo(2, answer[0], answer[1]), 1) << answer[0];
    sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + field_ + ", 'A'), (" + field_ + ", 'B')");
    writeVarietyTable();
    // Scope 3 answers go to the active block, so each block is selected before its answers; block
    // B gets no conidial dose.
    ASSERT_EQ(TDB_GetNumberOfBlocks(), 2);
    ASSERT_EQ(TDB_SetActiveBlock(0), 1);
    ASSERT_EQ(TDB_SetInfo(3, "AppleVariety", "Cox"), 1);
    ASSERT_EQ(TDB_SetInfo(3, "ScabConidia", "2.Moderate"), 1);
    ASSERT_EQ(TDB_SetActiveBlock(1), 1);
    ASSERT_EQ(TDB_SetInfo(3, "AppleVariety", "Gala"), 1);
    ASSERT_EQ(TDB_AddEvent(2, 0, "2005/04/01 00:00:00", "ORVA", "Full Bloom - Cox", 5, "Cox"), 1);
}

void ScabSeason::writeForecast(int hours, int rainDay) {
    archive::Archive forecast({"Air Temp", "Humidity", "Rainfall"});
    const int columns[] = {0, 1, 2};
    for (int h = 0; h < hours; ++h) {
        // Hours start at 13:00 on 12 April: h = 11 gives (13 + 11) / 24 = 1, so day 13 at hour 0.
        const int day = 12 + (13 + h) / 24;
        const int hour = (13 + h) % 24;
        // day is never below 12, so a rainDay of 0 keeps the whole forecast dry.
        const bool rain = day == rainDay && hour >= 8 && hour < 20;
        const double values[] = {14.0, rain ? 97.0 : 60.0, rain ? 3.0 : 0.0};
        forecast.putRecord(archive::makeStamp({2005, 4, day, hour, 0, 0}), columns, values);
    }
    ASSERT_TRUE(forecast.save(sites() + "/21~FC.SMF"));
}

} // namespace tilma::scab::test
