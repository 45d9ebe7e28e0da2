/*
 * Checks the schedule calls: adding entries, listing them in order, updating them, recording runs
 * and deleting by ID. ListSchedule opens a cursor and gives the first row, NextScheduleItem
 * continues it and CloseSchedule ends it; 1 means success, 2 a failed or refused write, 3 no
 * connection and 5 no more rows.
 */
#include "TILMADB32.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <string>

using namespace tilma::db::test;

using Schedule = RegisterTest;

namespace {

// The row is preloaded with "untouched", so the returned "result:row" shows whether the call
// wrote, cleared or left the buffer.
std::string listFirst(int closeAfter) {
    char row[TDB_SCHEDULE_ROW_CAPACITY] = "untouched";
    const int result = TDB_ListSchedule(row, closeAfter);
    return std::to_string(result) + ":" + row;
}

std::string next() {
    char row[TDB_SCHEDULE_ROW_CAPACITY] = "untouched";
    const int result = TDB_NextScheduleItem(row);
    return std::to_string(result) + ":" + row;
}

} // namespace

// Entries come back by next run and, at the same time, by the text of their action; dates written as
// date texts come back in the database's form, and the argument order puts the action before the model.
TEST_F(Schedule, EntriesAreListedByNextRunThenAction) {
    EXPECT_EQ(listFirst(1), "5:") << "an empty schedule lists nothing and leaves out empty";

    const std::string field = addFarmAndField("Home", "North");
    const std::string farm = sql("SELECT FARM_ID FROM Fields WHERE ID=" + field).substr(0, 1);
    const char* f = field.c_str();
    const char* h = farm.c_str();
    // The arguments are next run, frequency, farm, field, crop, action and model; slashes in the
    // date are stored as dashes.
    ASSERT_EQ(TDB_AddToSchedule("2026/12/13 06:00:00", "1", h, f, "Fruit", "3", "SCABMOD"), 1);
    ASSERT_EQ(TDB_AddToSchedule("2026-12-13 06:00:00", "0", h, f, "Fruit", "0", "FIREMOD"), 1);
    ASSERT_EQ(TDB_AddToSchedule("2026/12/12 23:00:00", "2", h, f, "System", "0", "~TASK1"), 1);

    // A row holds next run, last run (empty until a run is recorded), frequency, farm, field,
    // crop, model, action and ID, and the earliest entry comes first.
    EXPECT_EQ(listFirst(0), "1:2026-12-12 23:00:00\t\t2\t" + farm + "\t" + field + "\tSystem\t~TASK1\t0\t3");
    // The two remaining entries share a next run, so the action text "0" puts FIREMOD (ID 2)
    // before SCABMOD's "3".
    EXPECT_EQ(next(), "1:2026-12-13 06:00:00\t\t0\t" + farm + "\t" + field + "\tFruit\tFIREMOD\t0\t2");
    EXPECT_EQ(next(), "1:2026-12-13 06:00:00\t\t1\t" + farm + "\t" + field + "\tFruit\tSCABMOD\t3\t1");
    EXPECT_EQ(next(), "5:") << "the end clears out";
    EXPECT_EQ(TDB_CloseSchedule(), 1);

    // Closing after the first row leaves nothing to read on.
    EXPECT_EQ(listFirst(1).substr(0, 12), "1:2026-12-12");
    EXPECT_EQ(next(), "5:");
}

TEST_F(Schedule, EntriesAreUpdatedRunAndDeletedByTheirID) {
    const std::string field = addFarmAndField("Home", "North");
    const std::string farm = sql("SELECT FARM_ID FROM Fields WHERE ID=" + field).substr(0, 1);
    const char* f = field.c_str();
    const char* h = farm.c_str();
    ASSERT_EQ(TDB_AddToSchedule("2026/12/13 06:00:00", "1", h, f, "Fruit", "0", "SCABMOD"), 1);
    ASSERT_EQ(TDB_AddToSchedule("2026/12/14 06:00:00", "1", h, f, "Fruit", "0", "FIREMOD"), 1);

    // Entry 1 gets a new next run, frequency, crop, action and model, and its last run stays
    // empty.
    EXPECT_EQ(TDB_UpDateSchedule("1", "2026/12/20 07:30:00", "2", h, f, "Root", "Print Page 1", "BEETSOW"),
              1);
    // Entry 2 gets a new next and last run, and its other columns are left as they were.
    EXPECT_EQ(TDB_ScheduleRun("2", "2026/12/15 06:00:00", "2026/12/14 06:00:10"), 1);
    EXPECT_EQ(sql("SELECT ID, [Next Run], [Last Run], Frequency, CropID, ModelID, Action FROM Schedule ORDER "
                  "BY ID"),
              "1|2026-12-20 07:30:00||2|Root|BEETSOW|Print Page 1\n"
              "2|2026-12-15 06:00:00|2026-12-14 06:00:10|1|Fruit|FIREMOD|0\n");

    // IDs and numbers must be whole numbers; quoted texts stay inside their literals.
    EXPECT_EQ(TDB_DeleteSchedule("1 OR 1=1"), 2);
    // A frequency that is not a whole number is refused with 2.
    EXPECT_EQ(TDB_AddToSchedule("2026/12/13 06:00:00", "1; DELETE FROM Schedule", h, f, "Fruit", "0", "X"),
              2);
    EXPECT_EQ(TDB_ScheduleRun("2) OR (1=1", "2026/12/15 06:00:00", ""), 2);
    // The quoted model text is stored as written and becomes entry 3.
    EXPECT_EQ(
        TDB_AddToSchedule("2026/12/13 06:00:00", "1", h, f, "Fruit", "0", "X'); DELETE FROM Schedule; --"),
        1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Schedule; SELECT ModelID FROM Schedule WHERE ID=3"),
              "3\nX'); DELETE FROM Schedule; --\n");

    EXPECT_EQ(TDB_DeleteSchedule("1"), 1);
    EXPECT_EQ(sql("SELECT ID FROM Schedule ORDER BY ID"), "2\n3\n");

    // Without a connection the writers' statements fail and the listing says so.
    disconnectAll();
    EXPECT_EQ(TDB_AddToSchedule("2026/12/13 06:00:00", "1", h, f, "Fruit", "0", "SCABMOD"), 2);
    EXPECT_EQ(TDB_UpDateSchedule("2", "2026/12/13 06:00:00", "1", h, f, "Fruit", "0", "SCABMOD"), 2);
    EXPECT_EQ(TDB_ScheduleRun("2", "2026/12/13 06:00:00", "2026/12/13 06:00:00"), 2);
    EXPECT_EQ(TDB_DeleteSchedule("2"), 2);
    // The listing answers 3 and leaves the buffer as it was, while next answers 3 with the buffer
    // cleared.
    EXPECT_EQ(listFirst(1), "3:untouched");
    EXPECT_EQ(next(), "3:");
    EXPECT_EQ(TDB_CloseSchedule(), 3);
}
