/*
 * Tests the browser over a scratch register that RegisterTest sets up. SetUp connects and adds
 * three farms, and TearDown disconnects before the register is torn down. The cases cover listing
 * the tables without the engine's own, choosing a table by name in any case, and Cp1252 texts
 * shown as Unicode. They also cover the filter's row count, the exported bytes, a failed export,
 * an unknown table, a name that tries to leave its brackets, and csvLine's quoting and formula
 * guard. boxes_ holds the texts of the message boxes shown, so a test can expect none or exactly
 * one.
 */
#include "csv_file.h"
#include "register_tables.h"
#include "table_browser.h"

#include "TILMADB32.h"
#include "test_files.h"
#include "test_register.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace tilma::tools {
namespace {

class TableBrowserTest : public db::test::RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        ASSERT_TRUE(connectToRegister());
        ASSERT_EQ(TDB_AddFarm("North Farm"), 1);
        // A name with the characters comma-separated text has to quote; its apostrophe is stored as
        // the typographic one (0x92 in the suite's texts).
        ASSERT_EQ(TDB_AddFarm("O'Brien, \"Top\" Farm"), 1);
        ASSERT_EQ(TDB_AddFarm("South Farm"), 1);
    }
    void TearDown() override {
        disconnectFromRegister();
        RegisterTest::TearDown();
    }

    // Reads through the view's model, which is the filter proxy, so the values come in the order
    // and subset the grid shows.
    static std::vector<std::string> column(const QTableView* view, int index) {
        std::vector<std::string> values;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            values.push_back(view->model()->index(row, index).data().toString().toStdString());
        return values;
    }
};

TEST_F(TableBrowserTest, ListsTheRegistersTablesAndShowsTheChosenOne) {
    const auto tables = registerTables();
    ASSERT_TRUE(tables.has_value());
    for (const char* name : {"Farms", "Fields", "Models", "Events"})
        EXPECT_NE(std::find(tables->begin(), tables->end(), name), tables->end()) << name;
    EXPECT_EQ(std::count_if(tables->begin(), tables->end(),
                            [](const std::string& t) { return t.rfind("sqlite", 0) == 0; }),
              0)
        << "the engine's own tables are left out";

    TableBrowser browser("farms"); // names are found without regard to case, as the register keeps them
    EXPECT_EQ(browser.tableChooser()->currentText(), "Farms");
    const QAbstractItemModel* shown = browser.grid()->model();
    ASSERT_EQ(shown->columnCount(), 2);
    EXPECT_EQ(shown->headerData(1, Qt::Horizontal).toString(), "NAME");
    EXPECT_EQ(column(browser.grid(), 1),
              (std::vector<std::string>{"North Farm", "O\u2019Brien, \"Top\" Farm", "South Farm"}));
    EXPECT_EQ(browser.countText(), "3 rows");
    EXPECT_TRUE(boxes_.texts().empty());

    // Another table through the chooser, as a user picks it.
    browser.tableChooser()->setCurrentText("Models");
    // setCurrentText alone does not load a table; the emitted textActivated reaches showTable as a
    // user's pick would.
    emit browser.tableChooser()->textActivated("Models");
    EXPECT_GT(browser.grid()->model()->rowCount(), 0);
    EXPECT_NE(column(browser.grid(), 1), column(browser.grid(), 0));
}

TEST_F(TableBrowserTest, TheFilterKeepsMatchingRowsAndTheExportWritesWhatIsShown) {
    TableBrowser browser("Farms");
    // keyClicks types one character at a time, and each one runs setFilter; "FARM" matches all
    // three names without regard to case.
    QTest::keyClicks(browser.filterEdit(), "FARM");
    EXPECT_EQ(browser.countText(), "3 rows");
    browser.filterEdit()->clear();
    QTest::keyClicks(browser.filterEdit(), "BRIEN");
    EXPECT_EQ(column(browser.grid(), 1), std::vector<std::string>{"O\u2019Brien, \"Top\" Farm"});
    EXPECT_EQ(browser.countText(), "1 of 3 rows");

    const std::string folder = test::freshScratchFolder("tablebrowse");
    const std::string csv = folder + "/farms.csv";
    ASSERT_TRUE(browser.exportCsv(QString::fromStdString(csv)));
    const std::string id = column(browser.grid(), 0)[0];
    // The ID is read from the grid rather than fixed. The name is quoted for its comma and quotes,
    // with its inner quotes doubled, and each line ends in CR LF.
    EXPECT_EQ(test::fileBytes(csv), "ID,NAME\r\n" + id + ",\"O\u2019Brien, \"\"Top\"\" Farm\"\r\n");

    // A file that cannot be written says so and leaves nothing behind.
    EXPECT_FALSE(browser.exportCsv(QString::fromStdString(folder + "/missing/farms.csv")));
    EXPECT_EQ(boxes_.texts().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
}

TEST_F(TableBrowserTest, ATableTheRegisterLacksIsReportedAndTheFirstShown) {
    TableBrowser browser("Orchards");
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"The register has no table 'Orchards'."});
    EXPECT_EQ(browser.tableChooser()->currentIndex(), 0);
    // A name that would close the bracket and add a statement is refused, and the next read shows
    // Farms is still there.
    EXPECT_FALSE(readRegisterTable("Farms]; DROP TABLE [Farms").has_value());
    EXPECT_TRUE(readRegisterTable("Farms").has_value()) << "nothing was dropped";
}

// Only what needs it is quoted; a text a spreadsheet would run as a formula is kept text by an
// apostrophe, and numbers stay numbers.
TEST(CsvFile, QuotesOnlyWhatNeedsItAndKeepsFormulasText) {
    // "+3" and "-1e3" parse whole as numbers and stay bare, while "+SUM(A1:A9)" and "-x" do not.
    // The text led by a tab only gains an apostrophe. The one led by a carriage return and the
    // HYPERLINK text are also quoted, for the carriage return and for the inner quotes.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"1", "North"}, "1,North\r\n"},
        {{"", "a,b"}, ",\"a,b\"\r\n"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
        {{"two\nlines", "x"}, "\"two\nlines\",x\r\n"},
        {{"-2.5", "=1+1"}, "-2.5,'=1+1\r\n"},
        {{"+3", "-1e3", "+SUM(A1:A9)", "-x"}, "+3,-1e3,'+SUM(A1:A9),'-x\r\n"},
        {{"@HYPERLINK(\"http://x\")", "\tcmd", "\r=cmd"},
         "\"'@HYPERLINK(\"\"http://x\"\")\",'\tcmd,\"'\r=cmd\"\r\n"},
        {{"=cmd|' /C calc'!A0"}, "'=cmd|' /C calc'!A0\r\n"},
    };
    for (const auto& [values, line] : cases)
        EXPECT_EQ(csvLine(values), line);
}

} // namespace
} // namespace tilma::tools
