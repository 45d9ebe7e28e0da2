#include "file_size_limit.h"
#include "scratch.h"
#include "tilma/archive/record_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tilma::archive;
using tilma::test::doubleAt;
using tilma::test::FileSizeLimit;

namespace {

// Ten hourly records of two columns from 2003/04/01 00:00: record i holds i and 10 * i.
std::string tenRecords(const std::string& folder) {
    Archive archive({"Air Temp", "Rainfall"});
    const int columns[] = {0, 1};
    for (int i = 1; i <= 10; ++i) {
        const double values[] = {double(i), 10.0 * i};
        archive.putRecord(stampOf(2003, 4, 1, i - 1, 0), columns, values);
    }
    const std::string path = folder + "/TEN.SMF";
    EXPECT_TRUE(archive.save(path));
    return path;
}

constexpr std::size_t kHeader = 38 + 2 + 8 + 2 + 8; // two names of 8 characters, no tail
constexpr std::size_t kRecord = 30;

std::string recordBytes(const std::string& file, int record) {
    return file.substr(kHeader + kRecord * static_cast<std::size_t>(record - 1), kRecord);
}

} // namespace

TEST(RecordFile, ReadsRecordsByPositionAndOnlyWholeOnes) {
    const std::string path = tenRecords(freshScratchFolder("record-read"));
    ArchiveHeader header;
    ASSERT_EQ(readRecordHeader(path, header), kArchiveOk);
    EXPECT_EQ(header.recordCount, 10);

    std::vector<Stamp> stamps;
    std::vector<double> values;
    ASSERT_TRUE(readRecords(path, header, 8, 5, stamps, values));
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(stampText(stamps[0]), "20030401080000");
    EXPECT_EQ(values, (std::vector<double>{9, 90, 10, 100}));

    // A record cut short by 14 bytes still counts by the rounding rule, but is not read.
    writeBytes(path, fileBytes(path).substr(0, kHeader + 10 * kRecord - 14));
    ASSERT_EQ(readRecordHeader(path, header), kArchiveOk);
    EXPECT_EQ(header.recordCount, 10);
    ASSERT_TRUE(readRecords(path, header, 9, 1, stamps, values));
    EXPECT_TRUE(stamps.empty());
}

TEST(RecordFile, WritesOneRecordsValuesAndFreshStampFields) {
    const std::string path = tenRecords(freshScratchFolder("record-write"));
    std::string before = fileBytes(path);
    // A header whose stamp fields went stale is put right by the write.
    before.replace(8, 14, "19990101000000");
    writeBytes(path, before);

    const double values[] = {-9999.0, 2.5};
    ASSERT_TRUE(writeRecordValues(path, 3, values));
    const std::string after = fileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(8, 15), "20030401000000" + before.substr(22, 1));
    EXPECT_EQ(after.substr(23, 15), before.substr(23, 15));
    EXPECT_EQ(recordBytes(after, 4).substr(0, 14), "20030401030000");
    EXPECT_EQ(doubleAt(after, kHeader + 3 * kRecord + 14), -9999.0);
    EXPECT_EQ(doubleAt(after, kHeader + 3 * kRecord + 22), 2.5);
    for (int record : {1, 2, 3, 5, 10})
        EXPECT_EQ(recordBytes(after, record), recordBytes(before, record)) << record;

    std::string error;
    EXPECT_FALSE(writeRecordValues(path, 10, values, &error));
    EXPECT_NE(error.find("no whole record at row 11"), std::string::npos) << error;
}

// A disk that fills up during the write, before the record or in the middle of its values, leaves
// the file as it was and says why.
TEST(RecordFile, AFailedWriteLeavesTheFileAsItWas) {
    const std::string path = tenRecords(freshScratchFolder("record-full"));
    const std::string before = fileBytes(path);
    const double values[] = {7.0, 8.0};
    const std::size_t valuesOfRecord6 = kHeader + 5 * kRecord + 14;
    for (std::size_t limit : {valuesOfRecord6 - 20, valuesOfRecord6 + 8}) {
        std::string error;
        {
            FileSizeLimit full(limit);
            EXPECT_FALSE(writeRecordValues(path, 5, values, &error)) << limit;
        }
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
        EXPECT_EQ(fileBytes(path), before) << "limit " << limit;
    }
    std::string error;
    EXPECT_FALSE(writeRecordValues(path + ".missing", 0, values, &error));
    EXPECT_NE(error.find("cannot open for writing"), std::string::npos) << error;
}

TEST(RecordFile, DeletingRowsThreeToFiveOfTenKeepsTheRestInOrder) {
    const std::string folder = freshScratchFolder("record-delete");
    const std::string path = tenRecords(folder);
    const std::string before = fileBytes(path);
    ASSERT_TRUE(deleteRecordRange(path, 2, 4));

    const std::string after = fileBytes(path);
    ASSERT_EQ(after.size(), kHeader + 7 * kRecord);
    EXPECT_EQ(after.substr(0, 8), before.substr(0, 8));
    EXPECT_EQ(after.substr(8, 14), "20030401000000");
    EXPECT_EQ(after.substr(23, 14), "20030401090000");
    EXPECT_EQ(after.substr(38, kHeader - 38), before.substr(38, kHeader - 38));
    const int kept[] = {1, 2, 6, 7, 8, 9, 10};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(recordBytes(after, i + 1), recordBytes(before, kept[i])) << "row " << i + 1;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1); // no temporary left
}

TEST(RecordFile, DeletingEveryRecordLeavesTheHeaderWithEmptyStamps) {
    const std::string folder = freshScratchFolder("record-delete-all");
    const std::string path = tenRecords(folder);
    const std::string before = fileBytes(path);
    ASSERT_TRUE(deleteRecordRange(path, 0, 9));
    const std::string after = fileBytes(path);
    ASSERT_EQ(after.size(), kHeader);
    EXPECT_EQ(after.substr(8, 14), "99999999999999");
    EXPECT_EQ(after.substr(23, 14), "00000000000000");
    EXPECT_EQ(after.substr(0, 8), before.substr(0, 8));
    EXPECT_EQ(after.substr(38), before.substr(38, kHeader - 38));
}

TEST(RecordFile, AFailedDeletionLeavesTheArchiveAsItWas) {
    const std::string folder = freshScratchFolder("record-delete-fails");
    const std::string path = tenRecords(folder);
    const std::string before = fileBytes(path);
    std::string error;
    {
        // The copy runs out of room after the header.
        FileSizeLimit full(kHeader + 10);
        EXPECT_FALSE(deleteRecordRange(path, 2, 4, &error));
    }
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1); // no temporary left
}

// Two deletions at once in two archives of one folder: the first is stopped with its copy made and
// not yet in place while the second runs from start to end; then the first goes on. Each archive
// loses only its own records. An archive named as a temporary file once was ("~TILMA.SMF") is an
// archive like any other.
TEST(RecordFile, DeletionsAtOnceInOneFolderKeepToTheirOwnArchives) {
    const std::string folder = freshScratchFolder("record-delete-together");
    const std::string first = tenRecords(folder);
    const std::string second = folder + "/~TILMA.SMF";
    std::filesystem::copy_file(first, second);
    writeRecordValues(second, 0, std::vector<double>{-1.0, -10.0});
    const std::string firstBefore = fileBytes(first);
    const std::string secondBefore = fileBytes(second);

    const pid_t stopped = ::fork();
    ASSERT_GE(stopped, 0);
    if (stopped == 0)
        ::_exit(deleteRecordRange(first, 0, 0, nullptr,
                                  [](int percent) {
                                      if (percent == 100)
                                          ::raise(SIGSTOP);
                                  })
                    ? 0
                    : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(stopped, &status, WUNTRACED), stopped);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_TRUE(deleteRecordRange(second, 0, 0));
    ::kill(stopped, SIGCONT);
    ASSERT_EQ(::waitpid(stopped, &status, 0), stopped);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string firstAfter = fileBytes(first);
    const std::string secondAfter = fileBytes(second);
    ASSERT_EQ(firstAfter.size(), kHeader + 9 * kRecord);
    ASSERT_EQ(secondAfter.size(), kHeader + 9 * kRecord);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(recordBytes(firstAfter, i), recordBytes(firstBefore, i + 1)) << "first, row " << i;
        EXPECT_EQ(recordBytes(secondAfter, i), recordBytes(secondBefore, i + 1)) << "second, row " << i;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2); // no temporary left
}

// A read-only archive is neither rewritten by a deletion, nor edited, nor saved over (for a
// privileged user too); an archive reached through a link changes where the link points, and the
// link stays a link.
TEST(RecordFile, ReadOnlyArchivesStayAndLinkedArchivesChangeBehindTheirLinks) {
    const std::string folder = freshScratchFolder("record-read-only");
    const std::string path = tenRecords(folder);
    const std::string before = fileBytes(path);
    ::chmod(path.c_str(), 0444);
    std::string error;
    EXPECT_FALSE(deleteRecordRange(path, 2, 4, &error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_FALSE(writeRecordValues(path, 0, std::vector<double>{1.0, 2.0}, &error));
    Archive archive;
    ASSERT_EQ(Archive::load(path, archive), kArchiveOk);
    EXPECT_FALSE(archive.save(path, &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    ::chmod(path.c_str(), 0640);
    const std::string link = freshScratchFolder("record-linked") + "/LINKED.SMF";
    std::filesystem::create_symlink(path, link);
    ASSERT_TRUE(deleteRecordRange(link, 0, 0));
    ASSERT_TRUE(archive.save(link));
    ASSERT_TRUE(deleteRecordRange(link, 0, 0));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(fileBytes(path).size(), kHeader + 9 * kRecord);
    EXPECT_EQ(recordBytes(fileBytes(path), 1), recordBytes(before, 2));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}
