/*
 * Checks readMatchFile and PairWindow against a fixture match file. The first test reads the
 * fixture and expects the window to list its pairs in the fixture's order, to show an empty source
 * column as "(none: not transferred)", to count pairs and those left out in a label named
 * "summary", and to put the file's name in the title. The second writes damaged copies into a
 * scratch folder and expects each one to be refused with an "is not a match file" reason. A
 * missing path and a folder must be refused too, while bytes after the record are ignored.
 */
#include "pair_view.h"

#include "tilma/host/match_file.h"

#include "test_files.h"

#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tilma::tools {
namespace {

const std::string kFixture = std::string(TEST_DATA_DIR) + "/SEATTLE2013.mch";

// Column 0 holds the source column and column 1 the archive column, and every cell is expected to
// hold an item.
std::vector<std::pair<std::string, std::string>> rowsOf(const QTableWidget* pairs) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int row = 0; row < pairs->rowCount(); ++row)
        rows.emplace_back(pairs->item(row, 0)->text().toStdString(),
                          pairs->item(row, 1)->text().toStdString());
    return rows;
}

TEST(PairView, ShowsEveryPairOfAMatchFileAndMarksThoseLeftOutOfTransfers) {
    // The fixture was written byte by byte by a script of its own: ("air_temp", "Air Temp"),
    // ("humidity", "Humidity") and ("", "Leaf wet"), count 3.
    host::MatchTable table;
    std::string why;
    ASSERT_TRUE(readMatchFile(kFixture, table, why)) << why;
    const PairWindow window(QString::fromStdString(kFixture), table);
    EXPECT_EQ(rowsOf(window.pairs()),
              (std::vector<std::pair<std::string, std::string>>{{"air_temp", "Air Temp"},
                                                                {"humidity", "Humidity"},
                                                                {"(none: not transferred)", "Leaf wet"}}));
    EXPECT_EQ(window.findChild<QLabel*>("summary")->text(), "3 pairs, 1 left out of transfers");
    EXPECT_EQ(window.windowTitle(), "Column pairs - SEATTLE2013.mch");
}

TEST(PairView, RefusesWhatIsNoWholeSoundMatchFile) {
    const std::string folder = test::freshScratchFolder("pairview");
    const std::string whole = test::fileBytes(kFixture);
    std::string damaged = whole;
    damaged[4000] = 21; // a count past the 20 pairs a file holds
    const std::pair<std::string, std::string> files[] = {
        {"short.mch", whole.substr(0, 4003)},
        {"count.mch", damaged},
        {"empty.mch", ""},
    };
    // Each damaged copy is written under its own name and read into a fresh table, so no earlier
    // read can leave values behind.
    for (const auto& [name, bytes] : files) {
        test::writeBytes(folder + "/" + name, bytes);
        host::MatchTable table;
        std::string why;
        EXPECT_FALSE(readMatchFile(folder + "/" + name, table, why)) << name;
        EXPECT_NE(why.find("is not a match file"), std::string::npos) << name;
    }
    host::MatchTable table;
    std::string why;
    EXPECT_FALSE(readMatchFile(folder + "/missing.mch", table, why));
    EXPECT_FALSE(readMatchFile(folder, table, why)) << "a folder";
    // What follows the record is not read: the host's own writer plus trailing bytes still reads.
    test::writeBytes(folder + "/long.mch", whole + "trailing");
    EXPECT_TRUE(readMatchFile(folder + "/long.mch", table, why)) << why;
    EXPECT_EQ(table.count, 3);
}

} // namespace
} // namespace tilma::tools
