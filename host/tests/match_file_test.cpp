// Match files and the column lists built from them.

#include "host_test_support.h"

#include "tilma/host/match_file.h"

#include "MODSVC32.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tilma::host;
using tilma::test::unsignedAt;

namespace {

// Fills both name arrays side by side in the order given, so pair i sits at index i and count ends
// at the number of pairs.
MatchTable tableOf(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    MatchTable table;
    for (const auto& [source, archive] : pairs) {
        table.sourceNames[std::size_t(table.count)] = source;
        // The increment comes with the second store, so both names of a pair share one index.
        table.archiveNames[std::size_t(table.count++)] = archive;
    }
    return table;
}

} // namespace

// Every byte of the record: names at 100-byte steps from 0 and from 2000, NUL-padded, the count at 4000.
TEST(MatchFile, WritesAndReadsTheFixedRecord) {
    const std::string sites = test::dir(TRH_DIR_SITES);
    std::filesystem::create_directories(sites);
    // The third source name is 150 characters, more than a 100-byte slot holds with its
    // terminator, so it is expected back cut to 99.
    MatchTable table = tableOf({{"T", "Air Temp"}, {"RH", "Humidity"}, {std::string(150, 'x'), "Long"}});
    ASSERT_EQ(SaveMatchFile("ORCHARD", false, table), 1);
    const std::string bytes = test::fileBytes(sites + "/ORCHARD.mch");
    // 4004 bytes: twenty 100-byte source slots from 0, twenty archive slots from 2000, then the
    // 4-byte count.
    ASSERT_EQ(bytes.size(), 4004u);
    EXPECT_EQ(bytes.substr(100, 3), std::string("RH\0", 3));
    EXPECT_EQ(bytes.substr(2000, 9), std::string("Air Temp\0", 9));
    EXPECT_EQ(bytes.substr(200, 100), std::string(99, 'x') + '\0'); // a name keeps its terminator
    // Three archive names fill bytes 2000 to 2299, so every byte from the fourth archive slot up
    // to the count, 1700 in all, is NUL.
    EXPECT_EQ(bytes.substr(2300, 1700), std::string(1700, '\0'));
    EXPECT_EQ(unsignedAt(bytes, 4000, 4), 3u);

    MatchTable read;
    ASSERT_EQ(LoadMatchFile("ORCHARD", false, read), 1);
    EXPECT_EQ(read.count, 3);
    EXPECT_EQ(read.sourceNames[2], std::string(99, 'x'));
    EXPECT_EQ(read.archiveNames[1], "Humidity");

    // A text merge has its own file; a short record or a count beyond the table reads as none.
    ASSERT_EQ(SaveMatchFile("ORCHARD", true, tableOf({{"a", "b"}})), 1);
    EXPECT_EQ(test::fileBytes(sites + "/~ASCII.MCH").size(), 4004u);
    // One byte short of the 4004-byte record.
    test::writeBytes(sites + "/SHORT.mch", bytes.substr(0, 4003));
    std::string tooMany = bytes;
    // 21 is one more than the twenty pairs the record has room for.
    tooMany[4000] = 21;
    test::writeBytes(sites + "/BAD.mch", tooMany);
    // NONE has no file at all; in each case the load answers 0 and the table passed in keeps what
    // it held.
    for (const char* key : {"SHORT", "BAD", "NONE"}) {
        MatchTable untouched = tableOf({{"keep", "me"}});
        EXPECT_EQ(LoadMatchFile(key, false, untouched), 0) << key;
        EXPECT_EQ(untouched.sourceNames[0], "keep");
    }
}

TEST(MatchFile, ColumnListsLeaveOutClearedPairsAndStayWithinTheirLength) {
    const ColumnLists lists =
        columnListsFor(tableOf({{"T", "Air Temp"}, {"", "Humidity"}, {"Rain", "Rainfall"}}));
    EXPECT_EQ(lists.sources, "T\tRain");
    EXPECT_EQ(lists.archive, "Air Temp\tRainfall");
    EXPECT_EQ(lists.count, 2);

    // Twenty names of 30 characters would run past 499 characters: the lists stop at a whole name.
    MatchTable full;
    // Each source name is 29 copies of its own letter plus "s", so all twenty differ and each is
    // 30 characters.
    for (int i = 0; i < kMatchPairs; ++i) {
        full.sourceNames[std::size_t(i)] = std::string(29, char('a' + i)) + "s";
        full.archiveNames[std::size_t(i)] = "A" + std::to_string(i);
    }
    full.count = kMatchPairs;
    const ColumnLists cut = columnListsFor(full);
    // 16 names and 15 tabs make 495 characters; a seventeenth name would add 31 and reach 526.
    EXPECT_EQ(cut.count, 16); // 16 * 31 - 1 = 495
    EXPECT_EQ(cut.sources.size(), 495u);
    // The archive list stops after the same 16 pairs, so it also has 15 tabs.
    EXPECT_EQ(std::count(cut.archive.begin(), cut.archive.end(), '\t'), 15);
}

TEST(MatchFile, AcceptanceAndTheDefaultMatching) {
    const MatchTable stored = tableOf({{"T", "Air Temp"}, {"", "Humidity"}});
    EXPECT_TRUE(matchingAccepted(stored, {"Wind", "T"}));
    // Only a lower-case "t" is offered here, and it does not count as the stored "T".
    EXPECT_FALSE(matchingAccepted(stored, {"t", "Wind"}));
    EXPECT_TRUE(matchingAccepted(MatchTable(), {}));

    MatchTable table;
    ASSERT_TRUE(defaultMatching({"Rainfall", "Air Temp"}, table));
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.sourceNames[0], "Rainfall");
    EXPECT_EQ(table.archiveNames[1], "Air Temp");
    EXPECT_FALSE(defaultMatching({"Air Temp", "Humidity"}, table));
    EXPECT_FALSE(defaultMatching({}, table));
}
