/*
 * Checks report numbers kept per field and model, and the report listing cursor. GetReportID makes
 * a Reports row the first time a field and model meet and returns that same number afterward, or
 * -1 for a non-numeric field or without a connection. ReportsOpen starts a sorted listing at a
 * position and ReportsGetNext continues it; both answer 5 past the end and 3 without a connection.
 */
#include "TILMADB32.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <string>

using namespace tilma::db::test;

using Reports = RegisterTest;

// The first number of a pair is made silently; asking again gives the same number and no second row.
TEST_F(Reports, NumbersAreMadeOnFirstUseAndKeptPerFieldAndModel) {
    const std::string north = addFarmAndField("Home", "North");
    const std::string south = addFarmAndField("Home", "South");

    // Each non-null copy buffer receives the number as text.
    char copies[4][50] = {"x", "x", "x", "x"};
    const int first = TDB_GetReportID(north.c_str(), "SCABMOD", copies[0], copies[1], copies[2], copies[3]);
    EXPECT_GT(first, 0);
    // The fixture records every message box shown, and none is raised here.
    EXPECT_TRUE(boxes_.shown().empty()) << "a new pair is no error";
    for (const auto& copy : copies)
        EXPECT_EQ(std::string(copy), std::to_string(first));

    EXPECT_EQ(TDB_GetReportID(north.c_str(), "SCABMOD", nullptr, nullptr, nullptr, nullptr), first);
    EXPECT_EQ(TDB_GetReportID(north.c_str(), "scabmod", nullptr, nullptr, nullptr, nullptr), first)
        << "model IDs compare without regard to case";
    const int other = TDB_GetReportID(south.c_str(), "SCABMOD", nullptr, nullptr, nullptr, nullptr);
    // The second pair gets a larger number than the first.
    EXPECT_GT(other, first);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Reports"), "2\n");

    // Arguments that are no IDs make no row and get no number.
    EXPECT_EQ(TDB_GetReportID("1 OR 1=1", "SCABMOD", nullptr, nullptr, nullptr, nullptr), -1);
    // The quoted model ID is stored as text, so this call makes a new pair numbered one past the
    // last.
    EXPECT_EQ(
        TDB_GetReportID(north.c_str(), "X'); DROP TABLE Reports; --", nullptr, nullptr, nullptr, nullptr),
        other + 1)
        << "a quoted model ID stays inside its literal";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Reports"), "3\n");
    EXPECT_TRUE(boxes_.shown().empty());

    disconnectAll();
    // After disconnectAll the call answers -1.
    EXPECT_EQ(TDB_GetReportID(north.c_str(), "SCABMOD", nullptr, nullptr, nullptr, nullptr), -1);
}

TEST_F(Reports, ListingIsOrderedByFarmFieldAndModelAndStartsAtAPosition) {
    const std::string orchard = addFarmAndField("Orchard Farm", "Block A");
    const std::string home = addFarmAndField("Home", "North");
    const int scab = TDB_GetReportID(orchard.c_str(), "SCABMOD", nullptr, nullptr, nullptr, nullptr);
    const int beet = TDB_GetReportID(home.c_str(), "BEETSOW", nullptr, nullptr, nullptr, nullptr);
    const int fire = TDB_GetReportID(home.c_str(), "FIREMOD", nullptr, nullptr, nullptr, nullptr);
    // A report of a model that is no longer registered is not listed.
    sql("INSERT INTO Reports (FieldID, ModelID) VALUES (" + home + ", 'GONE')");
    // The first character of the result is taken as the farm ID, which holds only for a
    // single-digit ID.
    const std::string homeFarm = sql("SELECT FARM_ID FROM Fields WHERE ID=" + home).substr(0, 1);
    const std::string orchardFarm = sql("SELECT FARM_ID FROM Fields WHERE ID=" + orchard).substr(0, 1);

    char row[TDB_REPORT_ROW_CAPACITY] = "";
    // Position 0 opens at the first row; each row holds farm name, field name, model name, class,
    // farm ID, field ID, model ID and report number, ordered by farm, field and model name, so
    // Fireblight precedes SOWPLAN.
    EXPECT_EQ(TDB_ReportsOpen(row, 0, 0), 1);
    EXPECT_EQ(std::string(row), "Home\tNorth\tFireblight\tFruit\t" + homeFarm + "\t" + home + "\tFIREMOD\t" +
                                    std::to_string(fire));
    EXPECT_EQ(TDB_ReportsGetNext(row), 1);
    EXPECT_EQ(std::string(row), "Home\tNorth\tSOWPLAN: Red-Beet\tRoot\t" + homeFarm + "\t" + home +
                                    "\tBEETSOW\t" + std::to_string(beet));
    EXPECT_EQ(TDB_ReportsGetNext(row), 1);
    EXPECT_EQ(std::string(row), "Orchard Farm\tBlock A\tScab\tFruit\t" + orchardFarm + "\t" + orchard +
                                    "\tSCABMOD\t" + std::to_string(scab));
    EXPECT_EQ(TDB_ReportsGetNext(row), 5);
    EXPECT_EQ(std::string(row).substr(0, 12), "Orchard Farm") << "the end leaves the row as it was";
    EXPECT_EQ(TDB_ReportsClose(), 1);

    // Position 3 is the third row; closing after the read leaves nothing open.
    EXPECT_EQ(TDB_ReportsOpen(row, 3, 1), 1);
    EXPECT_EQ(std::string(row).substr(0, 22), "Orchard Farm\tBlock A\tS");
    EXPECT_EQ(TDB_ReportsGetNext(row), 5);
    // Position 4 lies past the three rows and answers 5.
    EXPECT_EQ(TDB_ReportsOpen(row, 4, 1), 5);

    disconnectAll();
    // Without a connection the open, next and close calls all answer 3.
    EXPECT_EQ(TDB_ReportsOpen(row, 1, 1), 3);
    EXPECT_EQ(TDB_ReportsGetNext(row), 3);
    EXPECT_EQ(TDB_ReportsClose(), 3);
}
