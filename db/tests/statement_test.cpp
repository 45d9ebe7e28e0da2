#include "dialect.h"
#include "statement.h"

#include <gtest/gtest.h>

using namespace tilma::db;

TEST(Statement, ArgumentsArePlacedByTheirKind) {
    const Statement s = Statement("A '") << Quoted{"O'Neill"} << "' B '" << Name{"O'Neill"} << "' C "
                                         << Id{"-12"} << " [" << Bracketed{"YIELD"} << "]";
    EXPECT_TRUE(s.valid());
    EXPECT_EQ(s.text(), "A 'O''Neill' B 'O\x92Neill' C -12 [YIELD]");
}

TEST(Statement, IdsMustBeWholeNumbersAndBracketedNamesMayNotCloseTheirBrackets) {
    for (const char* id : {"", "-", "1.5", "1 OR 1=1", "1;", " 1", "0x10"})
        EXPECT_FALSE((Statement("X ") << Id{id}).valid()) << id;
    for (const char* id : {"0", "42", "-7", "12345678901234567890"})
        EXPECT_TRUE((Statement("X ") << Id{id}).valid()) << id;
    EXPECT_FALSE((Statement("[") << Bracketed{"A] FROM [Farms"}).valid());
}

TEST(Statement, NumbersAndDates) {
    EXPECT_EQ(formatInteger(-3), "-3");
    EXPECT_EQ(formatReal(10000.0), "1.000000e+04");
    EXPECT_EQ(toDateText("2005-04-20 07:27:00"), "2005/04/20 07:27:00");
    EXPECT_EQ(toDateText("2005-04-20"), "2005-04-20");
    EXPECT_EQ(toDateText("North-East field"), "North-East field");
    EXPECT_EQ(dateTextToGrid("2005/04/20 07:27:00"), "04202005");
    EXPECT_EQ(gridToDatabaseDate("04202005"), "2005-04-20 00:00:00");
    EXPECT_EQ(dateTextToHashLiteral("2005/04/20 07:27:00"), "#04/20/2005#");
    std::string padded = "Cox   ";
    removeTrailingBlanks(padded);
    EXPECT_EQ(padded, "Cox");
}

struct Translation {
    const char* written;
    const char* sqlite;
};

class SQLiteDialect : public ::testing::TestWithParam<Translation> {};

TEST_P(SQLiteDialect, Translates) {
    EXPECT_EQ(toEngine(Engine::SQLite, GetParam().written), GetParam().sqlite);
    EXPECT_EQ(toEngine(Engine::Desktop, GetParam().written), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SQLiteDialect,
    ::testing::Values(
        Translation{"DELETE [Farms].[ID] FROM [Farms] WHERE ([Farms].[ID]=1);",
                    "DELETE FROM [Farms] WHERE ([Farms].[ID]=1);"},
        Translation{"DELETE * FROM [_variety];", "DELETE FROM [_variety];"},
        Translation{"DELETE [Models].*, [Models].[ID] FROM [Models] WHERE (Models.ID='X');",
                    "DELETE FROM [Models] WHERE (Models.ID='X');"},
        Translation{"DELETE FROM [Field Blocks Private]  where (Model='X')",
                    "DELETE FROM [Field Blocks Private]  where (Model='X')"},
        Translation{"UPDATE [Farms] SET [Farms].[NAME] = 'B' WHERE ([Farms].[ID]=1);",
                    "UPDATE [Farms] SET [NAME] = 'B' WHERE ([Farms].[ID]=1);"},
        Translation{"UPDATE HelpFiles SET HelpFiles.Name = 'T' WHERE (HelpFiles.FileName='F');",
                    "UPDATE HelpFiles SET Name = 'T' WHERE (HelpFiles.FileName='F');"},
        Translation{"UPDATE [Q] SET Question = 'a.b', Help = 'Q.x' WHERE (Column='k');",
                    "UPDATE [Q] SET Question = 'a.b', Help = 'Q.x' WHERE (Column='k');"},
        Translation{"SELECT * FROM Events WHERE ([DATE]>=#04/20/2005#);",
                    "SELECT * FROM Events WHERE ([DATE]>='2005-04-20 00:00:00');"},
        Translation{"UPDATE [Fields] SET [Fields].[START] = '2005/04/20 07:27:00' WHERE ([Fields].[ID]=2);",
                    "UPDATE [Fields] SET [START] = '2005-04-20 07:27:00' WHERE ([Fields].[ID]=2);"},
        // Literals keep what looks like a keyword, a date or a hash date inside them.
        Translation{
            "INSERT INTO [Farms] ( [NAME] ) SELECT 'DELETE x FROM #04/20/2005# 2005/04/20' AS NewName;",
            "INSERT INTO [Farms] ( [NAME] ) SELECT 'DELETE x FROM #04/20/2005# 2005/04/20' AS NewName;"},
        Translation{"SELECT ID FROM [Fields] WHERE ([NAME]=''' OR ''1''=''1');",
                    "SELECT ID FROM [Fields] WHERE ([NAME]=''' OR ''1''=''1');"}));

TEST(SQLiteDialect, TextsTravelAsUtf8AndComeBackAsWindows1252) {
    EXPECT_EQ(toEngine(Engine::SQLite, "SELECT 'O\x92Neill \xA3';"), "SELECT 'O\xE2\x80\x99Neill \xC2\xA3';");
    EXPECT_EQ(fromEngine(Engine::SQLite, "O\xE2\x80\x99Neill"), "O\x92Neill");
    EXPECT_EQ(engineFromName("SQLite"), Engine::SQLite);
    EXPECT_EQ(engineFromName("ACCESS"), Engine::Desktop);
}
