/*
 * Checks the register's list calls TDB_ListTable, TDB_ListAllTable and TDB_ListConstrainTable.
 * Each fills the caller's buffer with pairs of values, each followed by a tab, and reports the row
 * count through an optional pointer. Each test starts from a fresh RegisterTest register that
 * holds the seeded models, classes and sources, and adds its own rows with the TDB_Add and
 * TDB_Attach calls before listing.
 */
#include "TILMADB32.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <string>

using namespace tilma::db::test;

using Lists = RegisterTest;

TEST_F(Lists, FarmsComeOrderedByNameWithATabAfterEveryValue) {
    ASSERT_EQ(TDB_AddFarm("B"), 1);
    ASSERT_EQ(TDB_AddFarm("A"), 1);
    char out[64];
    int count = -1;
    EXPECT_EQ(TDB_ListTable(1, out, &count), 1);
    // Farm B was added first and got 1, A got 2; rows are ordered by name, so A's row leads
    // although its number is higher.
    EXPECT_STREQ(out, "2\tA\t1\tB\t");
    EXPECT_EQ(count, 2);
    // A null count pointer is accepted and the call still succeeds.
    EXPECT_EQ(TDB_ListTable(1, out, nullptr), 1);
}

TEST_F(Lists, SeededModelsClassesAndSources) {
    char out[512];
    int count = 0;
    EXPECT_EQ(TDB_ListTable(9, out, &count), 1);
    EXPECT_STREQ(out,
                 "FIREMOD\tFireblight\tNECTMOD\tNectria\tPSYLLID\tPear Psyllid\tMILDMOD\tPowdery Mildew\t"
                 "SCABMOD\tScab\tBEETSOW\tSOWPLAN: Red-Beet\t");
    EXPECT_EQ(TDB_ListTable(10, out, &count), 1);
    EXPECT_STREQ(out, "All\tAll\tFruit\tFruit\tRoot\tRoot\t");
    EXPECT_EQ(TDB_ListTable(13, out, &count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(TDB_ListTable(8, out, &count), 1);
    EXPECT_EQ(count, 2) << "both data sources that come with the suite";
    EXPECT_NE(std::string(out).find("TEXTLOG32\tText Files\t"), std::string::npos) << out;
    EXPECT_NE(std::string(out).find("TOA5LOG\tTOA5 Station File\t"), std::string::npos) << out;
    // Code 12 also takes in the System class: the six seeded models plus four ~TASK actions make
    // ten, and ~TASK2 comes first.
    EXPECT_EQ(TDB_ListAllTable(12, out, &count), 1);
    EXPECT_EQ(count, 10) << "the six models and the scheduler's four system actions";
    EXPECT_EQ(std::string(out).substr(0, 25), "~TASK2\tExit TILMA\tSystem\t");

    EXPECT_EQ(TDB_AddModel("HIDDEN", "Hidden"), 1);
    EXPECT_EQ(TDB_AttachClassToModel("HIDDEN", "System"), 1);
    // HIDDEN, put in the System class, stays out of code 9 in both calls (still six) but is
    // counted by code 12 (eleven).
    EXPECT_EQ(TDB_ListAllTable(9, out, &count), 1);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(TDB_ListTable(12, out, &count), 1);
    EXPECT_EQ(count, 11);

    // A model installed without a class is still one of the user's models.
    EXPECT_EQ(TDB_AddModel("NOCLASS", "Aaa No Class"), 1);
    // NOCLASS comes first by its name "Aaa No Class", so models are ordered by name, not key, as
    // in the seeded list above.
    EXPECT_EQ(TDB_ListTable(9, out, &count), 1);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(std::string(out).substr(0, 21), "NOCLASS\tAaa No Class\t");
    EXPECT_EQ(TDB_ListAllTable(9, out, &count), 1);
    EXPECT_EQ(count, 7);
}

TEST_F(Lists, ValuesAreCutToTheirWidths) {
    ASSERT_EQ(TDB_AddArchive(std::string(40, 'I').c_str(), std::string(60, 'n').c_str()), 1);
    char out[256];
    int count = 0;
    EXPECT_EQ(TDB_ListTable(7, out, &count), 1);
    // The 40-character key is cut to 30 and the 60-character name to 49 before each tab.
    EXPECT_EQ(std::string(out), std::string(30, 'I') + "\t" + std::string(49, 'n') + "\t");
}

TEST_F(Lists, UnknownCodes) {
    char out[16] = "as was";
    int count = 5;
    // An unknown code returns 6 and sets the count to zero; the last check shows the buffer keeps
    // its earlier text.
    EXPECT_EQ(TDB_ListTable(2, out, &count), 6);
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_EQ(TDB_ListAllTable(1, out, &count), 6);
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_EQ(TDB_ListConstrainTable(14, "x", out, &count), 6);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(TDB_ListConstrainTable(0, "x", out, &count), 6);
    EXPECT_STREQ(out, "as was");
}

TEST_F(Lists, ConstrainedByKey) {
    ASSERT_EQ(TDB_AddFarm("Home"), 1);
    ASSERT_EQ(TDB_AddFarm("Away"), 1);
    ASSERT_EQ(TDB_AddFarm("Third"), 1);
    // Farms are 1 Home, 2 Away, 3 Third; fields are North (1) on farm 1, North (2) and South (3)
    // on farm 3.
    ASSERT_EQ(TDB_AddField("North", "1"), 1);
    ASSERT_EQ(TDB_AddField("North", "3"), 1);
    ASSERT_EQ(TDB_AddField("South", "3"), 1);
    ASSERT_EQ(TDB_AddArchive("EASTMALL", "East Malling"), 1);
    ASSERT_EQ(TDB_AttachLoggerToArchive("EASTMALL", "TEXTLOG32"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField("3", "EASTMALL"), 1);

    struct Case {
        int code;
        const char* key;
        const char* rows;
    };
    // Code 9's key is a name and a farm joined by a tab. The quoted key matches nothing and
    // succeeds with no rows; only the key holding OR 1=1 is refused with 2.
    const Case cases[] = {
        {1, "3", "2\tNorth\t3\tSouth\t"},
        {2, "EASTMALL", "3\tSouth\t"},
        {3, "TEXTLOG32", "EASTMALL\tEast Malling\t"},
        {4, "Root", "BEETSOW\tSOWPLAN: Red-Beet\t"},
        {5, "Scab", "SCABMOD\tScab\t"},
        {6, "2", "3\tThird\t"},
        {7, "EASTMALL", "EASTMALL\tEast Malling\t"},
        {8, "Away", "2\tAway\t"},
        {9, "North\t3", "2\tNorth\t"},
        {10, "PSYLLID", "PSYLLID\tFruit\t"},
        {11, "1", "1\tNorth\t"},
        {12, "MILDMOD", "MILDMOD\tPowdery Mildew\t"},
        {13, "East Malling", "EASTMALL\tEast Malling\t"},
        {8, "' OR '1'='1", ""},
        {9, "North\t3 OR 1=1", ""},
    };
    for (const Case& c : cases) {
        char out[256] = {};
        int count = -1;
        const int result = TDB_ListConstrainTable(c.code, c.key, out, &count);
        const bool refused = std::string(c.key).find("OR 1=1") != std::string::npos;
        EXPECT_EQ(result, refused ? 2 : 1) << c.code << " " << c.key;
        EXPECT_STREQ(out, c.rows) << c.code << " " << c.key;
    }

    int count = -1;
    // With a null buffer the count is still given: the five seeded Fruit models.
    EXPECT_EQ(TDB_ListConstrainTable(4, "Fruit", nullptr, &count), 1);
    EXPECT_EQ(count, 5);
}
