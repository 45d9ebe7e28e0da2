/*
 * Tests the event calls of the library on a fresh register: adding, listing one row at a time with
 * TDB_ListEvents and TDB_GetNextEvent, deleting, asking before an overwrite, and removing the
 * event questions after the dialog. The return codes seen here are 1 for success, 0 at the end of
 * a list or when nothing is left to replace, 2 for refused input and 3 once disconnected.
 */
#include "TILMADB32.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <string>

using namespace tilma::db::test;
namespace p = tilma::platform;

using Events = RegisterTest;

TEST_F(Events, AreListedNewestFirstByOwnerSourceAndKind) {
    addFarmAndField("Home", "North");
    EXPECT_EQ(TDB_AddEvent(2, 0, "2005/04/20 00:00:00", "ORVA", "Bud burst", 1, nullptr), 1);
    EXPECT_EQ(TDB_AddEvent(2, 0, "2005/05/02 00:00:00", "ORVA", "Full bloom", 2, "Grower's note"), 1);
    EXPECT_EQ(TDB_AddEvent(2, 0, "2005/04/25 00:00:00", "FIREMOD", "Hail", 1, nullptr), 1);
    EXPECT_EQ(TDB_AddEvent(1, 0, "2005/04/26 00:00:00", "ORVA", "Farm event", 1, nullptr), 1);

    char row[300];
    // After the source come the kind, where 0 means every kind, and the order, where 0 lists
    // newest first.
    EXPECT_EQ(TDB_ListEvents(2, 0, "ORVA", 0, 0, row), 1);
    // A row holds ID, date, name, an empty value, kind and comment; a null comment reads back as
    // "No Comments".
    EXPECT_STREQ(row, "2\t2005/05/02 00:00:00\tFull bloom\t\t2\tGrower's note");
    EXPECT_EQ(TDB_GetNextEvent(row), 1);
    EXPECT_STREQ(row, "1\t2005/04/20 00:00:00\tBud burst\t\t1\tNo Comments");
    // The FIREMOD event and the farm event are not listed for field and ORVA.
    EXPECT_EQ(TDB_GetNextEvent(row), 0);
    EXPECT_EQ(TDB_CloseEvents(), 1);

    EXPECT_EQ(TDB_ListEvents(2, 0, "ORVA", 1, 1, row), 1) << "one kind, oldest first";
    EXPECT_STREQ(row, "1\t2005/04/20 00:00:00\tBud burst\t\t1\tNo Comments");
    EXPECT_EQ(TDB_GetNextEvent(row), 0);
    EXPECT_EQ(TDB_ListEvents(1, 0, "ORVA", 0, 1, row), 1);
    // Level 1 lists farm events only, so the single row is ID 4.
    EXPECT_EQ(std::string(row).substr(0, 2), "4\t");
    TDB_CloseEvents();

    // Each value comes back cut to 49 characters.
    const std::string longName(60, 'x');
    ASSERT_EQ(TDB_AddEvent(2, 0, "2005/06/01 00:00:00", "LONG", longName.c_str(), 1, nullptr), 1);
    EXPECT_EQ(TDB_ListEvents(2, 0, "LONG", 0, 0, row), 1);
    // ID 5 is the fifth event added; the name is cut from 60 to 49 characters.
    EXPECT_EQ(std::string(row), "5\t2005/06/01 00:00:00\t" + std::string(49, 'x') + "\t\t1\tNo Comments");
    TDB_CloseEvents();

    EXPECT_EQ(TDB_DeleteEvent("2"), 1);
    // The ID is taken as a value, so "1 OR 1=1" deletes nothing and returns 2; ID 1 stays.
    EXPECT_EQ(TDB_DeleteEvent("1 OR 1=1"), 2);
    EXPECT_EQ(sql("SELECT ID FROM Events ORDER BY ID"), "1\n3\n4\n5\n");
}

// Block events name a block of the list as last loaded; a block outside it names no owner, the
// statements fail and nothing is listed.
TEST_F(Events, BlockEventsNeedABlockOfTheList) {
    const std::string field = addFarmAndField("Home", "North");
    // The block is inserted directly, so the library's block list is not loaded yet.
    sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + field + ", 'a')");
    char row[300] = "untouched";
    EXPECT_EQ(TDB_AddEvent(3, 0, "2005/04/20 00:00:00", "ORVA", "Bud burst", 1, nullptr), 2)
        << "list not loaded";
    // Counting the blocks loads the list, which now holds one block, number 0.
    ASSERT_EQ(TDB_GetNumberOfBlocks(), 1);
    EXPECT_EQ(TDB_AddEvent(3, 0, "2005/04/20 00:00:00", "ORVA", "Bud burst", 1, nullptr), 1);
    // Block 1 is outside the one-block list.
    EXPECT_EQ(TDB_AddEvent(3, 1, "2005/04/20 00:00:00", "ORVA", "Bud burst", 1, nullptr), 2);
    // BLOCK holds the block's row ID, 1, and FIELD stays empty.
    EXPECT_EQ(sql("SELECT BLOCK, FIELD FROM Events"), "1|\n");

    EXPECT_EQ(TDB_ListEvents(3, 0, "ORVA", 0, 0, row), 1);
    // Block 4 is outside the list, and level 7 owns no events.
    EXPECT_EQ(TDB_ListEvents(3, 4, "ORVA", 0, 0, row), 2);
    EXPECT_EQ(TDB_GetNextEvent(row), 0) << "no list is open after a failed one";
    EXPECT_EQ(TDB_ListEvents(7, 0, "ORVA", 0, 0, row), 2);

    disconnectAll();
    // Once disconnected, both reading and adding return 3.
    EXPECT_EQ(TDB_GetNextEvent(row), 3);
    EXPECT_EQ(TDB_AddEvent(2, 0, "2005/04/20 00:00:00", "ORVA", "x", 1, nullptr), 3);
}

TEST_F(Events, OverwritingAsksAndDeletesExactlyTheOneMatch) {
    addFarmAndField("Home", "North");
    ASSERT_EQ(TDB_AddEvent(2, 0, "2005/04/20 00:00:00", "ORVA", "Bud burst", 1, nullptr), 1);
    ASSERT_EQ(TDB_AddEvent(2, 0, "2005/04/21 00:00:00", "ORVA", "Bud burst", 1, nullptr), 1);
    // A kind-2 event on the same day, which a kind-1 overwrite must leave alone.
    ASSERT_EQ(TDB_AddEvent(2, 0, "2005/04/20 00:00:00", "ORVA", "Full bloom", 2, nullptr), 1);

    EXPECT_EQ(TDB_QueryOverwriteEvent(2, 0, "2005/04/22 00:00:00", "ORVA", "", 1), 0);
    EXPECT_TRUE(boxes_.shown().empty()) << "nothing to overwrite: no question";

    boxes_.answerNext(p::IDNO);
    // Only Bud burst of kind 1 on 20 Apr matches; No keeps it and returns 1.
    EXPECT_EQ(TDB_QueryOverwriteEvent(2, 0, "2005/04/20 00:00:00", "ORVA", "", 1), 1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text,
              "There is already a \x93"
              "Bud burst\x94 on the 20 Apr 2005.  Do you want to overwrite this record?");
    EXPECT_EQ(boxes_.shown()[0].caption, "TILMA Database");
    EXPECT_EQ(boxes_.shown()[0].type, p::MB_YESNO | p::MB_ICONQUESTION);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Events"), "3\n");

    boxes_.answerNext(p::IDYES);
    // Yes deletes ID 1 alone and returns 0, so the caller may add.
    EXPECT_EQ(TDB_QueryOverwriteEvent(2, 0, "2005/04/20 00:00:00", "ORVA", "", 1), 0);
    EXPECT_EQ(sql("SELECT ID FROM Events ORDER BY ID"), "2\n3\n");

    // Block events are looked for whatever their owner.
    boxes_.answerNext(p::IDNO);
    // Kind 2 on 20 Apr finds Full bloom, a field event, and asks a third question.
    EXPECT_EQ(TDB_QueryOverwriteEvent(3, 0, "2005/04/20 00:00:00", "ORVA", "", 2), 1);
    EXPECT_EQ(boxes_.shown().size(), 3u);
}

// Without a window system the dialog cannot be shown; the event questions go all the same.
TEST_F(Events, EventQuestionsAreDeletedAfterTheDialog) {
    addFarmAndField("Home", "North");
    ASSERT_EQ(TDB_Register(11, "Stage", "Growth stage", "", "", 7, 0, 0, 0), 1);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM [Events Columns]"), "1\n");
    // The dialog cannot open here, so TDB_UserEvent returns 0.
    EXPECT_EQ(TDB_UserEvent(1, nullptr, 2, 0, "ORVA", "Phenology", nullptr, 0, 1, "Stage"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Events Columns]"), "0\n");
}
