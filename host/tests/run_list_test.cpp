// The multiple-run list: its file, checked byte by byte, and its run with a clock of the test's own.
#include "host_test_support.h"

#include "tilma/host/run_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tilma::host;
using tilma::test::int32At;
namespace fs = std::filesystem;

namespace {

// Every file of these tests sits directly in the folder that TILMA_TEST_SCRATCH names, so tests
// that reuse a name overwrite each other's file.
std::string scratch(const std::string& name) {
    return std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/" + name;
}

// Replaces the whole file with exactly these bytes. Binary mode keeps the NULs as they are, and
// the temporary stream closes at the end of the statement, so the file is complete before the next
// read.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives the count as four bytes, least significant first. 3 gives 03 00 00 00. -1, taken as
// unsigned, gives FF FF FF FF, which is how the damaged cases write a negative count.
std::string countBytes(int count) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(i)] = char((unsigned(count) >> (8 * i)) & 0xFF);
    return bytes;
}

// An entry as the file holds it; the bytes after each terminator are filled with `filler`.
std::string entryBytes(const std::string& field, const std::string& model, char filler = '\0') {
    // A field key takes 10 bytes, its terminator included, so it holds at most 9 characters. "1"
    // becomes '1', NUL, then eight filler bytes.
    std::string bytes = field + '\0';
    bytes.resize(10, filler);
    // A model key takes 255 bytes the same way, so it holds at most 254 characters. Each record is
    // therefore 10 + 255 = 265 bytes.
    std::string modelBytes = model + '\0';
    modelBytes.resize(255, filler);
    return bytes + modelBytes;
}

} // namespace

TEST(RunListFile, EntriesAreWrittenAsCountAndFixedRecordsAndReadBack) {
    const std::string path = scratch("three.MRP");
    // These entries reach both limits: "123456789" fills its field key with 9 characters, and 254
    // Ms fill the model key up to its terminator.
    const std::vector<RunListEntry> entries = {
        {"1", "SCABMOD"}, {"123456789", "FIREMOD"}, {"7", std::string(254, 'M')}};
    std::string problem;
    ASSERT_TRUE(writeRunListFile(path, entries, problem)) << problem;
    const std::string bytes = test::fileBytes(path);
    // The expected file is the count, then the three records back to back with zero filler, and
    // nothing after them.
    EXPECT_EQ(bytes, countBytes(3) + entryBytes("1", "SCABMOD") + entryBytes("123456789", "FIREMOD") +
                         entryBytes("7", std::string(254, 'M')));
    // Reads the same first four bytes as a 32-bit integer, so countBytes and the file's own count
    // agree.
    EXPECT_EQ(int32At(bytes, 0), 3);

    // A file of another writer: the bytes after a terminator mean nothing.
    writeBytes(path, countBytes(2) + entryBytes("4", "NECTMOD", 'x') + entryBytes("12", "MILDMOD", '\x7f'));
    std::vector<RunListEntry> read;
    // Only the text up to each terminator is kept; the 'x' and 0x7f filler is dropped.
    ASSERT_TRUE(readRunListFile(path, read, problem)) << problem;
    EXPECT_EQ(read, (std::vector<RunListEntry>{{"4", "NECTMOD"}, {"12", "MILDMOD"}}));

    // A count of zero with no records reads as an empty list, replacing the two entries `read`
    // held from the previous read.
    writeBytes(path, countBytes(0));
    ASSERT_TRUE(readRunListFile(path, read, problem));
    EXPECT_TRUE(read.empty());
}

TEST(RunListFile, DamagedFilesAreRefusedAndLeaveTheListAsItWas) {
    const std::string path = scratch("damaged.MRP");
    const std::string one = entryBytes("1", "SCABMOD");
    // Lengths in the messages are counted in whole 265-byte records after the count. 200 bytes
    // give "length 0 and part of one", and 266 bytes give "length 1 and part of one". A count of
    // 2147483647 beside one record is refused by its length, without reading that many records.
    const struct {
        const char* what;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"empty", "", "the file is too short to hold its count of entries"},
        {"half a count", "\x02\x00", "the file is too short to hold its count of entries"},
        {"an entry missing", countBytes(2) + one,
         "the file is damaged: its count says 2 entries, its length 1"},
        {"an entry cut", countBytes(1) + one.substr(0, 200),
         "the file is damaged: its count says 1 entries, its length 0 and part of one"},
        {"bytes after the last entry", countBytes(1) + one + "x",
         "the file is damaged: its count says 1 entries, its length 1 and part of one"},
        {"a negative count", countBytes(-1), "the file is damaged: its count says -1 entries, its length 0"},
        {"a huge count", countBytes(0x7fffffff) + one,
         "the file is damaged: its count says 2147483647 entries, its length 1"},
        {"a field key without its end", countBytes(1) + std::string(10, '9') + one.substr(10),
         "the file is damaged: entry 1 has a key without its end"},
        {"a model key without its end", countBytes(1) + "1" + std::string(9, '\0') + std::string(255, 'M'),
         "the file is damaged: entry 1 has a key without its end"},
    };
    // Every failure must leave this list as it was.
    const std::vector<RunListEntry> before = {{"5", "BEETSOW"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        std::vector<RunListEntry> entries = before;
        std::string problem;
        // Starts true, so the check below shows that the reader sets it false for a file that
        // opens but is damaged.
        bool unopened = true;
        EXPECT_FALSE(readRunListFile(path, entries, problem, &unopened));
        EXPECT_EQ(problem, c.problem);
        EXPECT_FALSE(unopened);
        EXPECT_EQ(entries, before);
    }
    std::vector<RunListEntry> entries = before;
    std::string problem;
    // Starts false this time, so the reader must set it true for a file that does not exist.
    bool unopened = false;
    EXPECT_FALSE(readRunListFile(scratch("no-such.MRP"), entries, problem, &unopened));
    EXPECT_TRUE(unopened);
    EXPECT_EQ(entries, before);

    // A file without a length to check first (a device, a pipe) is read no further than its count
    // says: /dev/zero, endless, says 0 entries and goes on past them.
    EXPECT_FALSE(readRunListFile("/dev/zero", entries, problem, &unopened));
    EXPECT_EQ(problem, "the file is damaged: its count says 0 entries, and the file goes on past them");
    EXPECT_FALSE(unopened);
    EXPECT_EQ(entries, before);
}

TEST(RunListFile, KeysThatDoNotFitAreRefusedNotCut) {
    const std::string path = scratch("kept.MRP");
    std::string problem;
    // A good file is written first, so the failed writes below can be checked to leave its bytes
    // alone.
    ASSERT_TRUE(writeRunListFile(path, {{"1", "SCABMOD"}}, problem));
    const std::string kept = test::fileBytes(path);
    // Each key is one character over its limit: 10 characters for the field key, 255 for the model
    // key.
    for (const RunListEntry& entry :
         {RunListEntry{"1234567890", "SCABMOD"}, RunListEntry{"1", std::string(255, 'M')}}) {
        // The bad entry is second, and the message counts entries from 1. No byte is written when
        // any entry fails, not even the good first one.
        EXPECT_FALSE(writeRunListFile(path, {{"2", "FIREMOD"}, entry}, problem));
        EXPECT_EQ(problem,
                  "entry 2 does not fit a multiple-run file (field keys hold 9 characters, model keys 254)");
        EXPECT_EQ(test::fileBytes(path), kept);
    }
    // A folder that does not exist fails even with an empty list, with the general message.
    EXPECT_FALSE(writeRunListFile(scratch("no-such-folder/x.MRP"), {}, problem));
    EXPECT_EQ(problem, "the file cannot be written");
}

TEST(RunListFile, SaveAsAddsTheExtensionOnlyToANameWithoutAFullStop) {
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/home/me/spring", "/home/me/spring.MRP"},
        {"/home/me/spring.mrp", "/home/me/spring.mrp"},
        {"/home/me/spring.2013", "/home/me/spring.2013"},
        {"/home/me/runs.d/spring", "/home/me/runs.d/spring.MRP"}, // a full stop in a folder does not count
    };
    // Only the name after the last slash is checked for a full stop. "spring.2013" therefore keeps
    // its name, while "runs.d/spring" gains .MRP.
    for (const auto& c : cases)
        EXPECT_EQ(runFileNameWithExtension(c.chosen), c.saved);
}

// Three entries: the second fails and the list goes on; each entry after the first waits five seconds
// on the clock, so the third starts at least ten seconds after the first.
TEST(RunListRun, EntriesRunInOrderFiveSecondsApartAndFailuresDoNotStopTheList) {
    // The clock starts at 1000, so the start seconds checked below are not counted from zero.
    std::int64_t now = 1000;
    int waits = 0;
    RunListPacing pacing;
    pacing.clockSeconds = [&now] {
        return now;
    };
    // Each wait moves the test's clock on one second. The wait loop can therefore end only as the
    // clock reaches its mark, and `waits` counts the seconds spent waiting.
    pacing.whileWaiting = [&] {
        ++waits;
        ++now;
    };
    std::vector<std::string> ran;
    const std::vector<RunListEntry> entries = {{"1", "SCABMOD"}, {"2", "FIREMOD"}, {"3", "SCABMOD"}};
    const auto outcomes = runRunList(
        entries,
        [&](const RunListEntry& entry) {
            ran.push_back(entry.fieldKey + "/" + entry.modelKey);
            now += 3; // the run itself takes time on the clock
            // Entry "2" returns 0 as its failure, yet the third entry still runs.
            return entry.fieldKey == "2" ? 0 : 2;
        },
        pacing);
    EXPECT_EQ(ran, (std::vector<std::string>{"1/SCABMOD", "2/FIREMOD", "3/SCABMOD"}));
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[1].result, 0);
    EXPECT_EQ(outcomes[2].result, 2);
    EXPECT_GE(outcomes[1].startSecond - outcomes[0].startSecond, 5);
    EXPECT_GE(outcomes[2].startSecond - outcomes[0].startSecond, 10);
    // Ten waits for the two gaps, five apiece: the 3 seconds each run takes on the clock do not
    // shorten the wait that follows it.
    EXPECT_EQ(waits, 10);

    // An empty list gives no outcomes.
    EXPECT_TRUE(runRunList(
                    {}, [](const RunListEntry&) { return 2; }, pacing)
                    .empty());
}
