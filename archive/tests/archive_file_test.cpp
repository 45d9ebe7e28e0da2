#include "SMFIO32.h"
#include "scratch.h"
#include "tilma/archive/archive_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using namespace tilma::archive;

namespace {

std::string le16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

std::string le64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    std::string out;
    for (int i = 0; i < 8; ++i, bits >>= 8)
        out.push_back(static_cast<char>(bits & 0xFF));
    return out;
}

// A version-3 header written by hand: two columns, padded with zeros to `headerLength`.
std::string handMadeHeader(int headerLength, const std::string& first = "20030401000000",
                           const std::string& last = "20030401010000") {
    std::string h = le16(3) + le16(2) + le16(30) + le16(headerLength) + first + '\0' + last + '\0';
    h += le16(8) + "Air Temp" + le16(8) + "Rainfall";
    h.resize(static_cast<std::size_t>(headerLength), '\0');
    return h;
}

std::string handMadeRecord(const std::string& stamp, double a, double b) {
    return stamp + le64(a) + le64(b);
}

} // namespace

TEST(ArchiveFile, RecordCountRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        long long length;
        long long records;
    };
    // Header 100 bytes, records of 30 bytes (two columns).
    const Case cases[] = {{3100, 100}, {3115, 100}, {3116, 101}, {3130, 101}, {3145, 102},
                          {3144, 101}, {100, 0},    {115, 0},    {116, 1},    {50, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(recordCountForLength(c.length, 100, 30), c.records) << c.length << " bytes";
}

// The layout is checked byte by byte against a file composed independently of the writer.
TEST(ArchiveFile, WritesTheVersionThreeLayout) {
    Archive archive({"Air Temp", "Rainfall"});
    const int columns[] = {0, 1};
    const double late[] = {12.5, 0.0};
    const double early[] = {11.25, -9999.0};
    archive.putRecord(stampOf(2003, 4, 1, 1, 0), columns, late);
    archive.putRecord(stampOf(2003, 4, 1, 0, 0), columns, early);

    const std::string expected = handMadeHeader(58) + handMadeRecord("20030401000000", 11.25, -9999.0) +
                                 handMadeRecord("20030401010000", 12.5, 0.0);
    EXPECT_EQ(archive.serialize(), expected);

    Archive back;
    ASSERT_EQ(Archive::parse(expected, back), kArchiveOk);
    EXPECT_EQ(back.columnNames(), archive.columnNames());
    ASSERT_EQ(back.recordCount(), 2u);
    EXPECT_EQ(stampText(back.stamp(1)), "20030401010000");
    EXPECT_EQ(back.value(0, 0), 11.25);
}

TEST(ArchiveFile, AnEmptyArchiveCarriesTheEmptyStamps) {
    const std::string bytes = Archive({"Air Temp"}).serialize();
    EXPECT_EQ(bytes.substr(8, 14), "99999999999999");
    EXPECT_EQ(bytes.substr(23, 14), "00000000000000");

    const std::string path = freshScratchFolder("empty") + "/EMPTY.SMF";
    writeBytes(path, bytes);
    ArchiveHeader header;
    ASSERT_EQ(readArchiveHeader(path, header), kArchiveOk);
    EXPECT_EQ(header.columnNames, std::vector<std::string>{"Air Temp"});
    EXPECT_EQ(header.recordCount, 0);
}

// Header length 100 with padding after the names; 3,115 bytes hold 100 records, the padding and the
// spare 15th bytes of the stamp fields survive a rewrite, and the 15 bytes left over are dropped.
TEST(ArchiveFile, OddLengthsAndPaddingReadAsTheRuleSays) {
    std::string bytes = handMadeHeader(100, "20030401000000", "20030405030000");
    bytes[22] = 'x';
    bytes[37] = 'y';
    bytes[95] = 'p';
    for (int i = 0; i < 100; ++i) {
        char stamp[15];
        std::snprintf(stamp, sizeof stamp, "200304%02d%02d0000", 1 + i / 24, i % 24);
        bytes += handMadeRecord(stamp, i, -i);
    }
    ASSERT_EQ(bytes.size(), 3100u);
    bytes += std::string(15, '\x7f');

    Archive archive;
    ASSERT_EQ(Archive::parse(bytes, archive), kArchiveOk);
    EXPECT_EQ(archive.recordCount(), 100u);
    EXPECT_EQ(archive.serialize(), bytes.substr(0, 3100));

    // 3,145 bytes count 102 records by the rule, but only 101 are whole: the partial one is not read.
    bytes.resize(3100);
    bytes += handMadeRecord("20030406000000", 1, 2) + std::string(15, '\0');
    ASSERT_EQ(Archive::parse(bytes, archive), kArchiveOk);
    EXPECT_EQ(archive.recordCount(), 101u);
}

// Damaged files are refused with a negative code, through the layout reader and the library alike.
TEST(ArchiveFile, DamagedFilesAreRefused) {
    const std::string good = handMadeHeader(58) + handMadeRecord("20030401000000", 1, 2);
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    };
    std::string wrongRecordLength = good;
    wrongRecordLength.replace(4, 2, le16(22));
    std::string headerBeyondFile = good;
    headerBeyondFile.replace(6, 2, le16(200));
    std::string headerInsideFixedPart = good;
    headerInsideFixedPart.replace(6, 2, le16(20));
    std::string nameBeyondHeader = good;
    nameBeyondHeader.replace(48, 2, le16(30));
    std::string negativeNameLength = good;
    negativeNameLength.replace(38, 2, le16(-2));
    std::string negativeColumns = good;
    negativeColumns.replace(2, 2, le16(-1));
    negativeColumns.replace(4, 2, le16(6));
    std::string moreColumnsThanNames = handMadeHeader(58);
    moreColumnsThanNames.replace(2, 2, le16(5));
    moreColumnsThanNames.replace(4, 2, le16(54));
    const Case cases[] = {
        {"empty file", "", kArchiveDamaged},
        {"one byte", "\x03", kArchiveDamaged},
        {"version 2", le16(2) + good.substr(2), kArchiveWrongVersion},
        {"version 3 cut inside the fixed header", good.substr(0, 20), kArchiveDamaged},
        {"cut inside the names", good.substr(0, 45), kArchiveDamaged},
        {"record length not 14 + 8 columns", wrongRecordLength, kArchiveDamaged},
        {"header length beyond the file", headerBeyondFile, kArchiveDamaged},
        {"header length inside the fixed part", headerInsideFixedPart, kArchiveDamaged},
        {"a name running past the header", nameBeyondHeader, kArchiveDamaged},
        {"a negative name length", negativeNameLength, kArchiveDamaged},
        {"a negative column count", negativeColumns, kArchiveDamaged},
        {"more columns than names", moreColumnsThanNames, kArchiveDamaged},
    };
    const std::string folder = freshScratchFolder("damaged");
    for (const Case& c : cases) {
        Archive archive;
        EXPECT_EQ(Archive::parse(c.bytes, archive), c.code) << c.what;
        const std::string path = folder + "/BAD.SMF";
        writeBytes(path, c.bytes);
        EXPECT_EQ(SMFReadOpen(path.c_str(), 0), c.code) << c.what;
        // The writer refuses it too and leaves the file as it was.
        EXPECT_EQ(OpenSMFFile((folder + "/BAD").c_str(), 1, "Air Temp"), c.code) << c.what;
        EXPECT_EQ(fileBytes(path), c.bytes) << c.what;
    }
    EXPECT_EQ(SMFReadOpen((folder + "/NONE.SMF").c_str(), 0), SMF_CANNOT_READ);
}

TEST(ArchiveFile, RecordsAreKeptInTimeOrder) {
    // A file with records out of order reads sorted (stably).
    const std::string bytes = handMadeHeader(58) + handMadeRecord("20030401020000", 2, 0) +
                              handMadeRecord("20030401000000", 0, 0) + handMadeRecord("20030401010000", 1, 0);
    Archive archive;
    ASSERT_EQ(Archive::parse(bytes, archive), kArchiveOk);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(archive.value(i, 0), static_cast<double>(i));

    // Putting a record: a new stamp goes in its place with -9999 in unnamed columns; an existing stamp
    // keeps the columns not named.
    const int second[] = {1};
    const double rain[] = {4.5};
    archive.putRecord(stampOf(2003, 4, 1, 0, 30), second, rain);
    archive.putRecord(stampOf(2003, 4, 1, 2, 0), second, rain);
    ASSERT_EQ(archive.recordCount(), 4u);
    EXPECT_EQ(stampText(archive.stamp(1)), "20030401003000");
    EXPECT_EQ(archive.value(1, 0), kMissingValue);
    EXPECT_EQ(archive.value(3, 0), 2.0);
    EXPECT_EQ(archive.value(3, 1), 4.5);

    // A new column holds -9999 in the existing records.
    EXPECT_EQ(archive.addColumn("Humidity"), 2);
    EXPECT_EQ(archive.value(0, 2), kMissingValue);
    EXPECT_EQ(archive.value(3, 1), 4.5);
}

TEST(ArchiveFile, TheLayoutLimitsColumnsAndNames) {
    Archive archive;
    EXPECT_EQ(archive.addColumn(std::string(40000, 'n')), -1);
    int added = 0;
    while (archive.addColumn("c" + std::to_string(added)) >= 0)
        ++added;
    // 14 + 8 * c must stay a 16-bit length.
    EXPECT_EQ(added, 4094);
    Archive back;
    EXPECT_EQ(Archive::parse(archive.serialize(), back), kArchiveOk);
    EXPECT_EQ(back.columnCount(), 4094);

    // Names given at construction are checked when the archive is written.
    const std::string path = freshScratchFolder("limits") + "/LONG.SMF";
    std::string error;
    EXPECT_FALSE(Archive({std::string(40000, 'n')}).save(path, &error));
    EXPECT_NE(error.find("longer names"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ArchiveFile, SavingReplacesTheFileWhole) {
    const std::string folder = freshScratchFolder("save");
    const std::string path = folder + "/SITE.SMF";
    Archive archive({"Air Temp"});
    ASSERT_TRUE(archive.save(path));
    ::chmod(path.c_str(), 0640);
    const int columns[] = {0};
    const double values[] = {3.0};
    archive.putRecord(stampOf(2004, 1, 1, 0, 0), columns, values);
    ASSERT_TRUE(archive.save(path));

    EXPECT_EQ(fileBytes(path), archive.serialize());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1); // no temporary left

    // What a killed save left is removed by the next one once it is old; a fresh one may be another
    // writer's and stays.
    const std::string stale = folder + "/.SITE.SMF.a1B2c3";
    const std::string fresh = folder + "/.SITE.SMF.d4E5f6";
    writeBytes(stale, "half an archive");
    writeBytes(fresh, "another writer's");
    std::filesystem::last_write_time(stale,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(archive.save(path));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    std::filesystem::remove(fresh);

    std::string error;
    EXPECT_FALSE(archive.save(folder + "/no such folder/SITE.SMF", &error));
    EXPECT_NE(error.find("no such folder"), std::string::npos);
}
