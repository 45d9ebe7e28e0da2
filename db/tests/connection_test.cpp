/*
 * Checks the one database connection that every exported call shares. A count of users keeps it
 * open until the last disconnect, and while it is closed each call answers in a fixed way, most
 * with 3. A failed connect shows the driver's message in a box, read back through the scripted
 * message boxes. The test reads odbc() directly for the connected flag and the user count.
 */
#include "TILMADB32.h"
#include "connection.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace tilma::db;
using namespace tilma::db::test;
using tilma::platform::MB_ICONHAND;

// Two connects need two disconnects; a third one, with nobody connected, still answers 1.
TEST(Connection, IsSharedByItsUsersAndClosesWithTheLast) {
    freshRegister("Connection.shared");
    tilma::platform::ScriptedMessageBoxes boxes;
    ASSERT_EQ(TDB_ConnectToDatabase(), 1);
    ASSERT_EQ(TDB_ConnectToDatabase(), 1);
    EXPECT_EQ(TDB_DisconnectFromDatabase(), 1);
    EXPECT_EQ(TDB_AddFarm("Still open"), 1);
    EXPECT_EQ(TDB_DisconnectFromDatabase(), 1);
    EXPECT_EQ(TDB_AddFarm("Closed"), 3);
    EXPECT_EQ(TDB_DisconnectFromDatabase(), 1);
    EXPECT_FALSE(odbc().connected);
    EXPECT_EQ(odbc().users, 0);
    EXPECT_TRUE(boxes.shown().empty());
}

// The driver's message in a box, 0, and every later operation answers as without a connection
// until a connect succeeds. The failed attempt counts as a user.
TEST(Connection, MissingRegisterShowsTheDriversMessageUntilAConnectSucceeds) {
    const Register r = freshRegister("Connection.missing");
    // Moving the database file away makes the connect fail.
    std::filesystem::rename(r.database, r.database + ".away");
    tilma::platform::ScriptedMessageBoxes boxes;
    EXPECT_EQ(TDB_ConnectToDatabase(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "[SQLite]connect failed");
    EXPECT_EQ(boxes.shown()[0].caption, "TILMA Database");
    EXPECT_EQ(boxes.shown()[0].owner, nullptr);
    // Only the icon bits of the box type, masked with 0xF0, are compared.
    EXPECT_EQ(boxes.shown()[0].type & 0xF0u, MB_ICONHAND);
    EXPECT_EQ(odbc().users, 1);
    EXPECT_FALSE(std::filesystem::exists(r.database)) << "no empty register is made in its place";

    // The buffer must still read "unchanged" after all the failing calls, so none of them writes
    // output without a connection.
    char out[64] = "unchanged";
    int count = -1;
    EXPECT_EQ(TDB_AddFarm("A"), 3);
    EXPECT_EQ(TDB_ListTable(1, out, &count), 3);
    EXPECT_EQ(TDB_WhichClassToModel("SCABMOD", out, sizeof out), 3);
    EXPECT_EQ(TDB_GetFirstArchive("TEXTLOG32", out), 3);
    EXPECT_EQ(TDB_SetInfo(2, "YIELD", "1"), 3);
    EXPECT_EQ(TDB_GetInfo(0, nullptr, 2, 1, "YIELD", out, nullptr, nullptr), 3);
    EXPECT_EQ(TDB_SetActiveBlock(0), 3);
    // These answer their own way without a connection.
    EXPECT_EQ(TDB_AddArchive("A", "A"), 2);
    EXPECT_EQ(TDB_RenameFarm("1", "B"), 2);
    EXPECT_EQ(TDB_RenameField("1", "B"), 2);
    EXPECT_EQ(TDB_RenameArchive("A", "B"), 2);
    EXPECT_EQ(TDB_QuickInfo(1, "NAME", out, sizeof out), 0);
    EXPECT_EQ(TDB_Register(2, "YIELD", "Yield", "", "", 3, 2, 0, 100), 0);
    EXPECT_EQ(TDB_GetNumberOfBlocks(), 0);
    EXPECT_STREQ(out, "unchanged");

    std::filesystem::rename(r.database + ".away", r.database);
    EXPECT_EQ(TDB_ConnectToDatabase(), 1);
    EXPECT_EQ(TDB_AddFarm("A"), 1);
    // The count is 2: the failed attempt and the successful one.
    EXPECT_EQ(odbc().users, 2);
    disconnectAll();
}

// The driver manager reads the data sources once per process, so this runs in a process of its own.
TEST(ConnectionDeathTest, MissingDataSourceShowsTheDriverManagersMessage) {
    // The threadsafe style runs the death test by starting the test binary again, so the data
    // sources are read fresh in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            withoutDataSource("Connection.no-source");
            tilma::platform::ScriptedMessageBoxes boxes;
            const int result = TDB_ConnectToDatabase();
            const std::string text = boxes.shown().empty() ? "" : boxes.shown()[0].text;
            std::fprintf(stderr, "result %d, boxes %zu: %s\n", result, boxes.shown().size(), text.c_str());
            const bool ok = result == 0 && boxes.shown().size() == 1 &&
                            text.find("Data source name not found") != std::string::npos &&
                            TDB_AddFarm("A") == 3;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "result 0, boxes 1: .*Data source name not found");
}
