/*
 * Checks the library's text helpers by calling each exported function directly and comparing exact
 * strings: picking and finding fields in tab-separated lists, bounded copies, conversion of date
 * answers, character replacement, copying doubles through unaligned bytes, and file lookup that
 * ignores case.
 */
#include "MODSVC32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// An index past the end or below 0 returns 0 and empties the output; empty fields between tabs or
// after a final tab are valid and return 1.
TEST(TabLists, ExtractsFieldsByIndex) {
    struct Case {
        const char* list;
        int index;
        int result;
        const char* field;
    } cases[] = {
        {"a\tb\tc", 0, 1, "a"}, {"a\tb\tc", 2, 1, "c"}, {"a\tb\tc", 3, 0, ""}, {"a\t\tc", 1, 1, ""},
        {"a\tb\t", 2, 1, ""},   {"", 0, 1, ""},         {"a", -1, 0, ""},
    };
    for (const auto& c : cases) {
        char out[32] = "previous";
        EXPECT_EQ(TRH_GetTabDelimitedItem(out, sizeof out, c.list, c.index), c.result) << c.list << c.index;
        EXPECT_STREQ(out, c.field);
    }
}

TEST(TabLists, CopiesAreBoundedByTheCapacity) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    // A capacity of 4 copies 3 characters and a NUL and leaves out[4] untouched.
    EXPECT_EQ(TRH_GetTabDelimitedItem(out, 4, "Bramley\tCox", 0), 1);
    EXPECT_STREQ(out, "Bra");
    EXPECT_EQ(out[4], 'x');
    EXPECT_EQ(TRH_GetTabDelimitedItemTHUNK(out, 4, "Bramley\tCox", 1), 1);
    EXPECT_STREQ(out, "Cox");
    char keep[8] = "kept";
    // Unlike the plain form, the THUNK form leaves the buffer as it was when the index is missing.
    EXPECT_EQ(TRH_GetTabDelimitedItemTHUNK(keep, sizeof keep, "a\tb", 5), 0);
    EXPECT_STREQ(keep, "kept");
    char inPlace[32] = "North\tSouth";
    // The output may be the list's own buffer.
    EXPECT_EQ(TRH_GetTabDelimitedItem(inPlace, sizeof inPlace, inPlace, 1), 1);
    EXPECT_STREQ(inPlace, "South");
}

TEST(TabLists, FindsTheIndexOfAField) {
    char list[] = "a\tb\tc";
    EXPECT_EQ(TRH_GetTabDelimitedIndex("b", list), 1);
    // Matching is case-sensitive; no match gives -1.
    EXPECT_EQ(TRH_GetTabDelimitedIndex("B", list), -1);
    EXPECT_EQ(TRH_GetTabDelimitedIndex("c", list), 2);
    EXPECT_EQ(TRH_GetTabDelimitedIndex("", "a\t\tc"), 1);
    EXPECT_STREQ(list, "a\tb\tc");
}

TEST(Conversions, AnswersCharactersAndDoubles) {
    char out[11];
    // Day/month/two-digit year becomes year/month/day: 79 maps to 2079, 80 to 1980.
    TRH_CnvtAnswers("05/04/79", out);
    EXPECT_STREQ(out, "2079/04/05");
    TRH_CnvtAnswers("05/04/80", out);
    EXPECT_STREQ(out, "1980/04/05");
    char text[] = "O'Neill's";
    EXPECT_STREQ(TRH_ReplaceChar(text, '\'', '\xB4'), "O\xB4Neill\xB4s");
    const double value = 12.375;
    char buffer[16];
    // Offset 3 puts the double at an unaligned address both ways.
    TRH_CnvtBinaryDouble(&value, buffer + 3);
    double back = 0;
    TRH_CnvtBinaryDouble(buffer + 3, &back);
    EXPECT_EQ(back, value);
}

TEST(Conversions, FileExistsIgnoresCase) {
    // TILMA_TEST_SCRATCH must be set, or getenv returns null.
    const std::string dir = std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/exists";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/SCABMOD.DAT") << "x";
    EXPECT_EQ(TRH_FileExists((dir + "/scabmod.dat").c_str()), 1);
    EXPECT_EQ(TRH_FileExists((dir + "/FIREMOD.DAT").c_str()), 0);
}
