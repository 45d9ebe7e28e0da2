#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "dialog_requests.h"
#include "run_context.h"
#include "scripted_model.h"
#include "scripted_views.h"
#include "store.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tilma::db;
using namespace tilma::db::test;

using Questions = RegisterTest;

TEST_F(Questions, RegisteringAddsTheAnswerColumnOnceAndUpdatesTheQuestion) {
    EXPECT_EQ(TDB_Register(2, "yield", "Expected yield", "", "", 3, 2, 0.0, 10000.0), 1);
    EXPECT_EQ(columnType(register_, "Fields", "YIELD"), onPostgreSQL() ? "DOUBLE PRECISION\n" : "DOUBLE\n");
    EXPECT_EQ(sql("SELECT * FROM [Fields Columns]"), onPostgreSQL()
                                                         ? "yield|Expected yield| |3|2|0|10000\n"
                                                         : "yield|Expected yield| |3|2|0.0|10000.0\n");

    EXPECT_EQ(TDB_Register(2, "yield", "Yield (t/ha)", "Tonnes per hectare", "", 3, 1, 1.0, 90.0), 4);
    EXPECT_EQ(columnNames(register_, "Fields"), "id,name,farm_id,archive,yield\n");
    EXPECT_EQ(sql("SELECT * FROM [Fields Columns]"),
              onPostgreSQL() ? "yield|Yield (t/ha)|Tonnes per hectare|3|1|1|90\n"
                             : "yield|Yield (t/ha)|Tonnes per hectare|3|1|1.0|90.0\n");

    struct Case {
        int level, type, parameter;
        const char* key;
        const char* table;
        const char* declared;   // SQLite keeps the declaration as written
        const char* postgreSQL; // the type PostgreSQL made of it
    };
    for (const Case& c :
         {Case{1, 1, 12, "Grower", "Farms", "CHAR(12)", "CHARACTER VARYING"},
          Case{1, 2, 0, "Trees", "Farms", "SHORT", "SMALLINT"},
          Case{2, 4, 0, "Irrigated", "Fields", "BIT", "SMALLINT"},
          Case{2, 5, 0, "Planted", "Fields", "DATETIME", "TIMESTAMP(0) WITHOUT TIME ZONE"},
          Case{3, 6, 0, "Check", "Field Blocks", "DATETIME", "TIMESTAMP(0) WITHOUT TIME ZONE"},
          Case{3, 7, 0, "Variety", "Field Blocks", "CHAR(30)", "CHARACTER VARYING"}}) {
        EXPECT_EQ(TDB_Register(c.level, c.key, "?", "", "", c.type, c.parameter, 0, 0), 1) << c.key;
        EXPECT_EQ(columnType(register_, c.table, c.key),
                  std::string(onPostgreSQL() ? c.postgreSQL : c.declared) + "\n")
            << c.key;
    }
    // A list question also gets its item table, keyed by the item; each its own, although the
    // statement names every key constraint alike.
    if (!onPostgreSQL()) {
        EXPECT_EQ(sql("SELECT sql FROM sqlite_master WHERE name='_Variety'"),
                  "CREATE TABLE [_Variety] (ITEM CHAR(30) CONSTRAINT MyConstraint PRIMARY KEY)\n");
    }
    EXPECT_EQ(TDB_Register(2, "Rootstock", "?", "", "", 7, 0, 0, 0), 1);
    for (const char* table : {"_Variety", "_Rootstock"}) {
        EXPECT_EQ(sql(std::string("INSERT INTO [") + table + "] (ITEM) VALUES ('M9')"), "") << table;
        EXPECT_NE(sql(std::string("INSERT INTO [") + table + "] (ITEM) VALUES ('M9')"), "") << table;
    }
}

TEST_F(Questions, ListItemsCaptionsAndQuestionsWithoutAnswers) {
    ASSERT_EQ(TDB_Register(2, "Variety", "Variety", "", "", 7, 0, 0, 0), 1);
    EXPECT_EQ(TDB_Register(2, "Variety", "Cox\tGala\tCox", "", "", 1007, 0, 0, 0), 1);
    EXPECT_EQ(sql("SELECT ITEM FROM [_Variety] ORDER BY ITEM"), "Cox\nGala\n");
    EXPECT_EQ(TDB_Register(2, "Variety", "", "", "", 1008, 0, 0, 0), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [_Variety]"), "0\n");

    // A caption row and a form button keep a question row but never an answer column.
    EXPECT_EQ(TDB_Register(3, "Heading", "Spray settings", "", "", 99, 0, 0, 0), 1);
    EXPECT_EQ(TDB_Register(3, "Heading", "Spray settings", "", "", 99, 0, 0, 0), 4);
    EXPECT_EQ(TDB_Register(3, "Form", "Open the form", "", "", 100, 0, 0, 0), 2);
    EXPECT_EQ(TDB_Register(3, "Form", "Open the form again", "", "", 100, 0, 0, 0), 2);
    EXPECT_EQ(sql("SELECT [Column], Question FROM [Field Blocks Columns] ORDER BY [Column]"),
              "Form|Open the form again\nHeading|Spray settings\n");
    EXPECT_EQ(columnNames(register_, "Field Blocks"), "id,field_id,name\n");

    EXPECT_EQ(TDB_Register(11, "Stage", "Growth stage", "", "", 7, 0, 0, 0), 1);
    EXPECT_EQ(sql("SELECT [Column] FROM [Events Columns]"), "Stage\n");
    EXPECT_EQ(TDB_Register(4, "Nowhere", "?", "", "", 1, 5, 0, 0), 2);
}

// A list set to the items it holds is left alone; other items replace it. Rows the test marks after
// each step show whether the step wrote them anew (a new row takes the column's default, 0).
TEST_F(Questions, SettingAListWritesOnlyWhenItsItemsChange) {
    ASSERT_EQ(TDB_Register(3, "Variety", "Variety", "", "", 7, 0, 0, 0), 1);
    sql("ALTER TABLE [_Variety] ADD COLUMN MARK INTEGER DEFAULT 0");
    const struct {
        const char* items; // null: none
        const char* stored;
        const char* marks; // after the step, before marking
    } steps[] = {
        {"Cox\tGala", "Cox\nGala\n", "0\n0\n"},
        {"Gala\tCox\tGala", "Cox\nGala\n", "1\n1\n"}, // the same set: kept
        {"Cox", "Cox\n", "0\n"},
        {"Cox\t", "\nCox\n", "0\n0\n"}, // an empty item counts, as when registered
        {nullptr, "", ""},
        {nullptr, "", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.items ? step.items : "(none)");
        EXPECT_EQ(TDB_SetListItems("Variety", step.items), 1);
        EXPECT_EQ(sql("SELECT ITEM FROM [_Variety] ORDER BY ITEM"), step.stored);
        EXPECT_EQ(sql("SELECT MARK FROM [_Variety] ORDER BY ITEM"), step.marks);
        sql("UPDATE [_Variety] SET MARK = 1");
    }
    EXPECT_EQ(TDB_SetListItems("No] list", "Cox"), 2);
}

// A run registers its model's questions, list items and help file each time: what the register holds
// already is not written again, so that runs side by side do not wait for each other's lock. Another
// desktop in the middle of writing holds the SQLite register here; registering what is there goes on,
// and a change is refused until it lets go.
TEST_F(Questions, RegisteringWhatIsThereWritesNothing) {
    const auto registerAll = [] {
        return std::vector<int>{TDB_Register(2, "Trees", "Number of trees", "", "", 2, 0, 1, 500),
                                TDB_Register(2, "Caption", "Orchard", "", "", 0, 0, 0, 0),
                                TDB_Register(3, "Variety", "Variety", "Pick one.", "", 7, 0, 0, 0),
                                TDB_Register(3, "Variety", "Cox\tGala", "", "", 1007, 0, 0, 0),
                                TDB_RegisterHelpFile("ORVA.CHM", "ORVA for TILMA")};
    };
    const std::vector<int> first = registerAll();
    EXPECT_EQ(first, (std::vector<int>{1, 1, 1, 1, 1}));
    const std::vector<int> again = {4, 4, 4, 1, 1};
    EXPECT_EQ(registerAll(), again);
    if (onPostgreSQL())
        return; // the lock below is SQLite's
    shortenBusyTimeout(register_, 200);
    disconnectAll();
    ASSERT_EQ(TDB_ConnectToDatabase(), 1);
    RegisterLock writing(register_, true);
    ASSERT_TRUE(writing.held());
    EXPECT_EQ(registerAll(), again);
    EXPECT_EQ(TDB_Register(2, "Trees", "Trees in the orchard", "", "", 2, 0, 1, 500), 2);
    writing.release();
    EXPECT_EQ(TDB_Register(2, "Trees", "Trees in the orchard", "", "", 2, 0, 1, 500), 4);
    EXPECT_EQ(sql("SELECT Question FROM [Fields Columns] WHERE [Column]='Trees'"), "Trees in the orchard\n");
    EXPECT_EQ(sql("SELECT ITEM FROM [_Variety] ORDER BY ITEM"), "Cox\nGala\n");
}

TEST_F(Questions, KeysCannotBreakOutOfTheirNames) {
    EXPECT_EQ(TDB_Register(2, "X] DOUBLE; DROP TABLE [Farms", "?", "", "", 3, 0, 0, 0), 2);
    EXPECT_EQ(TDB_Register(2, "It's", "What's this?", "O'Neill's", "", 1, 10, 0, 0), 1);
    EXPECT_EQ(
        sql("SELECT [Column], Question, Help, Type, Parameter FROM [Fields Columns] WHERE [Column]='It''s'"),
        "It's|What's this?|O'Neill's|1|10\n");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Farms"), "0\n");
}

TEST_F(Questions, HelpFilesAreRegisteredOnceAndRetitled) {
    EXPECT_EQ(TDB_RegisterHelpFile("ORVA.CHM", "ORVA for TILMA"), 1);
    EXPECT_EQ(TDB_RegisterHelpFile("ORVA.CHM", "Grower's guide"), 1);
    EXPECT_EQ(sql("SELECT * FROM HelpFiles"), "ORVA.CHM|Grower\xE2\x80\x99s guide\n");
}

using Answers = RegisterTest;

TEST_F(Answers, StoredAndReadBack) {
    addFarmAndField("Home", "North");
    ASSERT_EQ(TDB_Register(1, "Grower", "Grower", "", "", 1, 30, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "Planted", "Planted", "", "", 5, 0, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "Rows", "Rows", "", "", 2, 0, 0, 50), 1);
    EXPECT_EQ(TDB_SetInfo(1, "GROWER", "O'Neill"), 1);
    EXPECT_EQ(TDB_SetInfo(2, "PLANTED", "2005/04/20 07:27:00"), 1);
    EXPECT_EQ(TDB_SetInfo(2, "ROWS", "12"), 1);
    EXPECT_EQ(TDB_SetInfo(5, "ROWS", "12"), 2);
    EXPECT_EQ(sql("SELECT GROWER FROM Farms; SELECT PLANTED, ROWS FROM Fields"),
              "O'Neill\n2005-04-20 07:27:00|12\n");

    char out[64];
    EXPECT_EQ(TDB_QuickInfo(1, "GROWER", out, sizeof out), 1);
    EXPECT_STREQ(out, "O'Neill");
    EXPECT_EQ(TDB_QuickInfo(2, "PLANTED", out, sizeof out), 1);
    EXPECT_STREQ(out, "2005/04/20 07:27:00");
    EXPECT_EQ(TDB_QuickInfo(5, "Rows", out, sizeof out), 1);
    EXPECT_STREQ(out, "Rows");
    EXPECT_EQ(TDB_QuickInfo(2, "NOSUCH", out, sizeof out), 0);
    EXPECT_EQ(TDB_QuickInfo(6, "Rows", out, sizeof out), 0);
    EXPECT_EQ(TDB_QuickInfo(9, "Rows", out, sizeof out), 0);
    char small[5];
    EXPECT_EQ(TDB_QuickInfo(2, "PLANTED", small, sizeof small), 1);
    EXPECT_STREQ(small, "2005");

    // A value cannot reach other rows, and a name cannot leave its brackets.
    EXPECT_EQ(TDB_SetInfo(1, "GROWER", "1' WHERE 1=1 OR '"), 1);
    EXPECT_EQ(TDB_SetInfo(2, "ROWS] = 0, [NAME", "x"), 2);
    EXPECT_EQ(sql("SELECT NAME, GROWER FROM Farms; SELECT NAME, ROWS FROM Fields"),
              "Home|1' WHERE 1=1 OR '\nNorth|12\n");

    // An emptied answer reads back empty whatever its column holds. A time alone: as given on
    // SQLite, on the desktop database's day zero on PostgreSQL, whose dates are dates.
    for (const char* key : {"GROWER", "PLANTED", "ROWS"}) {
        const int level = std::string(key) == "GROWER" ? 1 : 2;
        EXPECT_EQ(TDB_SetInfo(level, key, ""), 1) << key;
        EXPECT_EQ(TDB_QuickInfo(level, key, out, sizeof out), 1) << key;
        EXPECT_STREQ(out, "") << key;
    }
    EXPECT_EQ(TDB_SetInfo(2, "PLANTED", "07:30"), 1);
    EXPECT_EQ(TDB_QuickInfo(2, "PLANTED", out, sizeof out), 1);
    EXPECT_STREQ(out, onPostgreSQL() ? "1899/12/30 07:30:00" : "07:30");

    // Without a current field there is no row to read or write.
    TDB_RegisterInfo("", "", "TESTMOD");
    EXPECT_EQ(TDB_QuickInfo(2, "ROWS", out, sizeof out), 0);
    EXPECT_EQ(TDB_SetInfo(2, "ROWS", "3"), 2);
}

TEST_F(Answers, GetInfoReadsEveryQuestionAndLeavesEmptyKeysAlone) {
    addFarmAndField("Home", "North");
    ASSERT_EQ(TDB_Register(2, "A", "A", "", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "B", "B", "", "", 3, 2, 0, 10), 1);
    ASSERT_EQ(TDB_SetInfo(2, "A", "Cox"), 1);
    ASSERT_EQ(TDB_SetInfo(2, "B", "2.5"), 1);
    dialogLayout().cellWidth = 20;

    char answers[1001] = "stale";
    EXPECT_EQ(TDB_GetInfo(0, "Configure", 2, 3, "A\t\tB", answers, nullptr, nullptr), 1);
    EXPECT_STREQ(answers, "Cox\t\t2.5\t");
    EXPECT_EQ(dialogLayout().cellWidth, 15) << "dialog settings are reset";
    EXPECT_EQ(TDB_GetInfo(0, "Configure", 2, 3, "A\t\tB", nullptr, nullptr, nullptr), 1);
}

// A missing answer opens the dialog, whose result is the answer: here the user cancels it. In
// silent mode nothing is shown and what exists is used.
TEST_F(Answers, MissingAnswersAskTheUserUnlessSilent) {
    addFarmAndField("Home", "North");
    ASSERT_EQ(TDB_Register(2, "A", "A", "", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "B", "B", "", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_SetInfo(2, "B", "Gala"), 1);
    ScriptedViews views;
    for (int dialog = 0; dialog < 3; ++dialog)
        views.expect(cancelledDialog());
    char answers[1001];
    EXPECT_EQ(TDB_GetInfo(0, nullptr, 2, 2, "A\tB", answers, nullptr, nullptr), 0);
    EXPECT_EQ(TDB_QueryInfo(0, nullptr, 2, 2, "A\tB", answers, nullptr, nullptr), 0);

    TRH_SetSilentMode(1);
    EXPECT_EQ(TDB_GetInfo(0, nullptr, 2, 2, "A\tB", answers, nullptr, nullptr), 1);
    EXPECT_STREQ(answers, "\tGala\t");
    EXPECT_EQ(TDB_QueryInfo(0, nullptr, 2, 2, "A\tB", answers, nullptr, nullptr), 1);
    // A field without blocks would open the block dialog; unattended it must not ask again and again.
    EXPECT_EQ(TDB_GetInfo(0, nullptr, 3, 1, "Rows", answers, nullptr, nullptr), 1);
    EXPECT_EQ(TDB_QueryInfo(0, nullptr, 3, 1, "Rows", answers, nullptr, nullptr), 1);
    TRH_SetSilentMode(0);
    EXPECT_EQ(TDB_GetInfo(0, nullptr, 3, 1, "Rows", answers, nullptr, nullptr), 0);
}

// The model's CheckStatus decides which empty answers matter; it never sees the 0x2000 bit.
TEST_F(Answers, TheModelSaysWhichQuestionsNeedNoAnswer) {
    ScriptedModel model;
    model.states = {1};
    addFarmAndField("Home", "North");
    ASSERT_EQ(TDB_Register(2, "A", "A", "", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "B", "B", "", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_SetInfo(2, "B", "Gala"), 1);
    char answers[1001];
    EXPECT_EQ(TDB_GetInfo(0x2001, nullptr, 2, 2, "A\tB", answers, nullptr, nullptr), 1);
    EXPECT_STREQ(answers, "\tGala\t");
    EXPECT_EQ(model.firstCall("CheckStatus"), "CheckStatus 1 |Gala|");

    // The second question needs an answer whatever the model says.
    ASSERT_EQ(TDB_SetInfo(2, "A", "Cox"), 1);
    ASSERT_EQ(TDB_SetInfo(2, "B", ""), 1);
    ScriptedViews views;
    views.expect(cancelledDialog());
    EXPECT_EQ(TDB_GetInfo(0x2001, nullptr, 2, 2, "A\tB", answers, nullptr, nullptr), 0);
}

class Blocks : public RegisterTest {
protected:
    std::string field;
    void SetUp() override {
        RegisterTest::SetUp();
        field = addFarmAndField("Home", "North");
        ASSERT_EQ(TDB_Register(3, "Rows", "Rows", "", "", 2, 0, 0, 99), 1);
        ASSERT_EQ(TDB_Register(3, "Note", "Note", "", "", 99, 0, 0, 0), 1);
        sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME, ROWS) VALUES (" + field + ", 'b', 4), (" + field +
            ", 'a', 3)");
    }
};

TEST_F(Blocks, AreOrderedByNameAndOneIsActive) {
    EXPECT_EQ(TDB_GetNumberOfBlocks(), 2);
    char out[16];
    EXPECT_EQ(TDB_QuickInfo(3, "ROWS", out, sizeof out), 1);
    EXPECT_STREQ(out, "3");
    EXPECT_EQ(TDB_SetActiveBlock(1), 1);
    EXPECT_EQ(TDB_SetInfo(3, "ROWS", "5"), 1);
    EXPECT_EQ(TDB_SetActiveBlock(2), 0);
    EXPECT_EQ(TDB_SetActiveBlock(-1), 0);
    EXPECT_EQ(TDB_QuickInfo(3, "ROWS", out, sizeof out), 1);
    EXPECT_STREQ(out, "5");
    EXPECT_EQ(sql("SELECT NAME, ROWS FROM [Field Blocks] ORDER BY NAME"), "a|3\nb|5\n");
}

// Every block must have every answer that has a column; caption rows and empty keys have none.
TEST_F(Blocks, GetInfoChecksEveryBlock) {
    EXPECT_EQ(TDB_GetInfo(0, nullptr, 3, 3, "Rows\tNote\t", nullptr, nullptr, nullptr), 1);
    sql("UPDATE [Field Blocks] SET ROWS=NULL WHERE NAME='b'");
    ScriptedViews views;
    views.expect(cancelledDialog());
    EXPECT_EQ(TDB_GetInfo(0, nullptr, 3, 3, "Rows\tNote\t", nullptr, nullptr, nullptr), 0);
}

TEST_F(Blocks, AddingAndDeletingBlocksKeepsTheListCurrent) {
    EXPECT_EQ(TDB_GetNumberOfBlocks(), 2);
    EXPECT_EQ(addBlock(), 1);
    EXPECT_EQ(TDB_GetNumberOfBlocks(), 3);
    ASSERT_EQ(TDB_SetActiveBlock(1), 1);
    EXPECT_EQ(storeWrite(1, "Planted", "", "2004"), 1);
    const std::string b = sql("SELECT ID FROM [Field Blocks] WHERE NAME='a'");
    EXPECT_EQ(deleteBlock(b.substr(0, b.size() - 1)), 1);
    EXPECT_EQ(TDB_GetNumberOfBlocks(), 2);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Field Blocks Private]"), "0\n");
}

TEST_F(Blocks, KeyValueStoresKeepOneRowPerKey) {
    ASSERT_EQ(TDB_SetActiveBlock(1), 1);
    EXPECT_EQ(storeWrite(2, "Spray", "Date", "2005-04-20"), 1);
    EXPECT_EQ(storeWrite(2, "Spray", "Date", "2005-05-01"), 1) << "the update's, with no insert after it";
    EXPECT_EQ(storeRead(2, "Spray", "Date"), "2005-05-01");
    EXPECT_EQ(sql("SELECT Model, Key, Value FROM [Field Blocks Private]"), "TESTMOD|SprayDate|2005-05-01\n");
    ASSERT_EQ(TDB_SetActiveBlock(0), 1);
    EXPECT_EQ(storeRead(2, "Spray", "Date"), std::nullopt);

    EXPECT_EQ(storeWrite(9, "Varieties", "ignored", ""), 1);
    EXPECT_EQ(storeRead(9, "Varieties", "other"), "") << "stored as a blank, read without trailing blanks";
    EXPECT_EQ(storeWrite(15, "Cust(1,2)", "", "It's"), 1);
    EXPECT_EQ(storeWrite(15, "Cust(1,2)", "", "Gala"), 1);
    EXPECT_EQ(storeRead(15, "Cust(1,", "2)"), "Gala");
    EXPECT_EQ(sql("SELECT * FROM [Models Data]; SELECT * FROM [DataBase Data]"),
              "ORVA|Varieties| \nCust(1,2)|Gala\n");
    EXPECT_EQ(storeWrite(4, "x", "", "y"), 2);
}
