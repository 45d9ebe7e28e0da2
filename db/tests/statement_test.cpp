/*
 * Tests the statement builder and the dialect layer. A Statement joins literal pieces with typed
 * arguments, and each kind of argument is escaped or checked as it is added. Free helpers format
 * numbers and dates. toEngine rewrites statements written in the desktop dialect for SQLite or
 * PostgreSQL. The parameterized suites pair each written statement with the exact text expected
 * back. The PostgreSQL suite also passes kindOfTestColumn so the translation can tell text, number
 * and date columns apart. Texts are re-encoded from Windows-1252 to UTF-8 on the way to both
 * engines.
 */
#include "dialect.h"
#include "statement.h"

#include <gtest/gtest.h>

using namespace tilma::db;

// Each wrapper decides how its text lands. Quoted doubles an apostrophe so the literal stays
// closed. Name swaps the apostrophe for a different single byte instead of doubling it. Id and
// Bracketed go in unchanged once they pass their checks. Plain strings are copied as they are.
TEST(Statement, ArgumentsArePlacedByTheirKind) {
    const Statement s = Statement("A '") << Quoted{"O'Neill"} << "' B '" << Name{"O'Neill"} << "' C "
                                         << Id{"-12"} << " [" << Bracketed{"YIELD"} << "]";
    EXPECT_TRUE(s.valid());
    EXPECT_EQ(s.text(), "A 'O''Neill' B 'O\x92Neill' C -12 [YIELD]");
}

// An Id must be an optional minus followed by at least one digit and nothing else. A single
// refused argument makes the whole statement invalid.
TEST(Statement, IdsMustBeWholeNumbersAndBracketedNamesMayNotCloseTheirBrackets) {
    for (const char* id : {"", "-", "1.5", "1 OR 1=1", "1;", " 1", "0x10"})
        EXPECT_FALSE((Statement("X ") << Id{id}).valid()) << id;
    // Twenty digits, more than a signed 64-bit integer holds, still count as a valid Id.
    for (const char* id : {"0", "42", "-7", "12345678901234567890"})
        EXPECT_TRUE((Statement("X ") << Id{id}).valid()) << id;
    // A closing bracket inside a Bracketed value is refused, because it would end the name early
    // and leave the rest to be read as SQL.
    EXPECT_FALSE((Statement("[") << Bracketed{"A] FROM [Farms"}).valid());
}

TEST(Statement, NumbersAndDates) {
    EXPECT_EQ(formatInteger(-3), "-3");
    // formatReal writes scientific notation with six decimals, so 10000.0 gives 1.000000e+04.
    EXPECT_EQ(formatReal(10000.0), "1.000000e+04");
    // Dashes become slashes only for a full date and time. A date alone, or text that merely
    // contains dashes, comes back unchanged.
    EXPECT_EQ(toDateText("2005-04-20 07:27:00"), "2005/04/20 07:27:00");
    EXPECT_EQ(toDateText("2005-04-20"), "2005-04-20");
    EXPECT_EQ(toDateText("North-East field"), "North-East field");
    // The time is dropped and year/month/day is reordered into a month/day/year literal between
    // hash signs.
    EXPECT_EQ(dateTextToHashLiteral("2005/04/20 07:27:00"), "#04/20/2005#");
    std::string padded = "Cox   ";
    removeTrailingBlanks(padded);
    EXPECT_EQ(padded, "Cox");
}

// One row of a dialect suite: a statement in the desktop dialect and the text toEngine must return
// for it.
struct Translation {
    const char* written;
    const char* translated; // in the dialect of the engine under test
};

class SQLiteDialect : public ::testing::TestWithParam<Translation> {};

TEST_P(SQLiteDialect, Translates) {
    EXPECT_EQ(toEngine(Engine::SQLite, GetParam().written), GetParam().translated);
    // The Desktop engine is the identity, so every written row must come back byte for byte.
    EXPECT_EQ(toEngine(Engine::Desktop, GetParam().written), GetParam().written);
}

// For SQLite, the column list after DELETE is dropped. Table prefixes on SET targets are removed
// but kept in WHERE. A hash date becomes a quoted timestamp at midnight, and a slashed date-time
// gets dashes. Text inside single quotes is left alone, doubled quotes included.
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

// fromEngine undoes the UTF-8 conversion for SQLite results. An ACCESS name falls back to the
// Desktop dialect.
TEST(SQLiteDialect, TextsTravelAsUtf8AndComeBackAsWindows1252) {
    EXPECT_EQ(toEngine(Engine::SQLite, "SELECT 'O\x92Neill \xA3';"), "SELECT 'O\xE2\x80\x99Neill \xC2\xA3';");
    EXPECT_EQ(fromEngine(Engine::SQLite, "O\xE2\x80\x99Neill"), "O\x92Neill");
    EXPECT_EQ(engineFromName("SQLite"), Engine::SQLite);
    EXPECT_EQ(engineFromName("ACCESS"), Engine::Desktop);
}

// PostgreSQL: the same statements, with quoted lower-case names, its types, and values and orders as
// the file engines give them. Kinds as the catalogue would tell them.
ColumnKind kindOfTestColumn(std::string_view table, std::string_view column) {
    // ROWS is tested first, so it is a number in every table. START and Next Run are dates. Any
    // other column is text in Fields and Schedule and a number elsewhere; for example, Fields.NAME
    // is Text and Farms.ID is Number.
    if (column == "ROWS")
        return ColumnKind::Number;
    if (column == "START" || column == "Next Run")
        return ColumnKind::Date;
    return table == "Fields" || table == "Schedule" ? ColumnKind::Text : ColumnKind::Number;
}

class PostgreSQLDialect : public ::testing::TestWithParam<Translation> {};

TEST_P(PostgreSQLDialect, Translates) {
    // With the kind callback, an empty literal for a non-text column becomes NULL, and a time on
    // its own is placed on a date.
    EXPECT_EQ(toEngine(Engine::PostgreSQL, GetParam().written, kindOfTestColumn), GetParam().translated);
}

// Bracketed names become double-quoted lower case. Bare Column is quoted, while bare Question and
// Type are not. DATETIME, CHAR(n), SHORT, BIT and DOUBLE map to PostgreSQL types, ADD COLUMN
// becomes ADD, AUTOINCREMENT becomes an identity column, and named constraints are dropped.
// Ascending orders get NULLS FIRST and descending ones NULLS LAST. Some orders also gain an ID
// tiebreak in the same direction, as Events does with ID DESC.
INSTANTIATE_TEST_SUITE_P(
    Statements, PostgreSQLDialect,
    ::testing::Values(
        Translation{"DELETE [Farms].[ID] FROM [Farms] WHERE ([Farms].[ID]=1);",
                    "DELETE FROM \"farms\" WHERE (\"farms\".\"id\"=1);"},
        Translation{"DELETE * FROM [_variety];", "DELETE FROM \"_variety\";"},
        Translation{"UPDATE [Q] SET Question = 'a.b', Type = '7' WHERE (Column='k');",
                    "UPDATE \"q\" SET Question = 'a.b', Type = '7' WHERE (\"column\"='k');"},
        // Empty values of columns that are not text are none; a time alone goes on day zero.
        Translation{"UPDATE [Fields] SET [Fields].[ROWS] = '' WHERE ([Fields].[ID]=2);",
                    "UPDATE \"fields\" SET \"rows\" = NULL WHERE (\"fields\".\"id\"=2);"},
        Translation{"UPDATE [Fields] SET [Fields].[NAME] = '' WHERE ([Fields].[ID]=2);",
                    "UPDATE \"fields\" SET \"name\" = '' WHERE (\"fields\".\"id\"=2);"},
        Translation{"UPDATE [Fields] SET [START] = '07:30', [ROWS] = '3' WHERE (ID=2);",
                    "UPDATE \"fields\" SET \"start\" = '1899-12-30 07:30:00', \"rows\" = '3' WHERE (ID=2);"},
        Translation{"UPDATE [Fields] SET [Fields].[START] = '2005/04/20 07:27:00' WHERE ([Fields].[ID]=2);",
                    "UPDATE \"fields\" SET \"start\" = '2005-04-20 07:27:00' WHERE (\"fields\".\"id\"=2);"},
        Translation{"ALTER TABLE [Fields] ADD COLUMN [START DATE] DATETIME;",
                    "ALTER TABLE \"fields\" ADD \"start date\" TIMESTAMP(0);"},
        Translation{"ALTER TABLE [Fields] ADD COLUMN [A] CHAR(12);",
                    "ALTER TABLE \"fields\" ADD \"a\" VARCHAR;"},
        Translation{"ALTER TABLE [Farms] ADD COLUMN [B] SHORT;", "ALTER TABLE \"farms\" ADD \"b\" SMALLINT;"},
        Translation{"ALTER TABLE [Farms] ADD COLUMN [C] DOUBLE;",
                    "ALTER TABLE \"farms\" ADD \"c\" DOUBLE PRECISION;"},
        Translation{"ALTER TABLE [Farms] ADD COLUMN [D] BIT;", "ALTER TABLE \"farms\" ADD \"d\" SMALLINT;"},
        Translation{"CREATE TABLE [_Variety] (ITEM CHAR(30) CONSTRAINT MyConstraint PRIMARY KEY);",
                    "CREATE TABLE \"_variety\" (ITEM VARCHAR PRIMARY KEY);"},
        Translation{
            "CREATE TABLE [Farms] (\n    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,\n"
            "    [NAME] CHAR(49) COLLATE NOCASE\n)",
            "CREATE TABLE \"farms\" (\n    \"id\" INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,\n"
            "    \"name\" VARCHAR COLLATE NOCASE\n)"},
        // Empty values first going up, last going down; ties of a table with IDs in ID order.
        Translation{
            "SELECT [Field Blocks].ID FROM [Field Blocks] WHERE ([Field Blocks].FIELD_ID=3) ORDER BY "
            "[Field Blocks].NAME;",
            "SELECT \"field blocks\".ID FROM \"field blocks\" WHERE (\"field blocks\".FIELD_ID=3) ORDER "
            "BY \"field blocks\".NAME NULLS FIRST, ID;"},
        Translation{"SELECT ID FROM Events WHERE (FIELD=1) ORDER BY DATE DESC;",
                    "SELECT ID FROM Events WHERE (FIELD=1) ORDER BY DATE DESC NULLS LAST, ID DESC;"},
        Translation{
            "SELECT Schedule.ID FROM Schedule ORDER BY Schedule.[Next Run], Schedule.Action;",
            "SELECT Schedule.ID FROM Schedule ORDER BY Schedule.\"next run\" NULLS FIRST, Schedule.Action "
            "NULLS FIRST, ID;"},
        Translation{"SELECT Models.ID FROM Models WHERE (Models.CLASS<>'System') ORDER BY Models.NAME;",
                    "SELECT Models.ID FROM Models WHERE (Models.CLASS<>'System') ORDER BY Models.NAME NULLS "
                    "FIRST;"},
        Translation{"SELECT Farms.NAME FROM Farms INNER JOIN Fields ON Farms.ID = Fields.FARM_ID ORDER BY "
                    "Farms.NAME;",
                    "SELECT Farms.NAME FROM Farms INNER JOIN Fields ON Farms.ID = Fields.FARM_ID ORDER BY "
                    "Farms.NAME NULLS FIRST;"},
        Translation{"SELECT * FROM Events WHERE ([DATE]>=#04/20/2005#);",
                    "SELECT * FROM Events WHERE (\"date\">='2005-04-20 00:00:00');"},
        // A name keeps a quote inside its own quotes; literals keep what looks like anything else.
        Translation{"SELECT [a\"b] FROM [Fields];", "SELECT \"a\"\"b\" FROM \"fields\";"},
        Translation{
            "INSERT INTO [Farms] ( [NAME] ) SELECT 'DELETE [x] FROM #04/20/2005# Column' AS NewName;",
            "INSERT INTO \"farms\" ( \"name\" ) SELECT 'DELETE [x] FROM #04/20/2005# Column' AS NewName;"},
        Translation{"UPDATE [Fields] SET [ROWS] = ''' OR ''1''=''1' WHERE (ID=2);",
                    "UPDATE \"fields\" SET \"rows\" = ''' OR ''1''=''1' WHERE (ID=2);"}));

// The name is lower-cased and re-encoded, while the literal keeps its case. scriptStatements
// splits at semicolons outside brackets and quotes, drops comments after two dashes, trims each
// statement and its semicolon, and skips empty ones such as a lone trailing semicolon.
TEST(PostgreSQLDialect, TextsTravelAsUtf8AndScriptsSplitIntoStatements) {
    EXPECT_EQ(toEngine(Engine::PostgreSQL, "SELECT [O\x92Neill] FROM T WHERE N='\xA3';"),
              "SELECT \"o\xE2\x80\x99neill\" FROM T WHERE N='\xC2\xA3';");
    EXPECT_EQ(engineFromName("PostgreSQL"), Engine::PostgreSQL);
    EXPECT_EQ(catalogName(Engine::PostgreSQL, "Field Blocks"), "field blocks");
    EXPECT_EQ(scriptStatements("-- the library's tables\nCREATE TABLE [A;B] (x);\n\n"
                               "INSERT INTO [A;B] VALUES ('1;2'); -- done\n  ;"),
              (std::vector<std::string>{"CREATE TABLE [A;B] (x)", "INSERT INTO [A;B] VALUES ('1;2')"}));
}
