/*
 * Tests the INI settings file functions: reading strings and integers under Windows
 * profile-function rules, writing, deleting and listing keys and sections, and the file handling
 * around writes. Each test gets a fresh scratch folder named after the test, with TEST.INI inside
 * it. writeRaw puts exact bytes there so that reads are checked against known text, and fileText
 * reads a file back whole so that writes can be compared. Later tests cover links, file modes,
 * leftover temporaries, bare file names, several processes writing at once, and writes that change
 * nothing.
 */
#include "test_files.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tilma::platform;
using tilma::test::freshScratchFolder;

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name keeps each folder apart, so a test never sees another test's files.
        dir = freshScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        file = dir + "/TEST.INI";
    }
    // std::ofstream truncates, so the file holds exactly this text.
    void writeRaw(const std::string& text) { std::ofstream(file) << text; }
    std::string dir, file;
};

} // namespace

TEST_F(SettingsFileTest, ReadsWithoutRegardToCaseAndBlanksAndQuotes) {
    // Section and key names match in any case, blanks around names and values are dropped, comment
    // lines are skipped, both \r\n and \n end lines, and quotes around a value are removed while
    // the blanks inside them stay.
    writeRaw("; comment\r\n[Directories]\r\n Home = /opt/tilma \r\nQuoted=\"a b \"\r\n[Other]\nHome=x\n");
    EXPECT_EQ(readProfileString(file, "DIRECTORIES", "home", "d"), "/opt/tilma");
    EXPECT_EQ(readProfileString(file, "directories", "QUOTED", "d"), "a b ");
    // The same key in another section is a separate value.
    EXPECT_EQ(readProfileString(file, "Other", "Home", "d"), "x");
    EXPECT_EQ(readProfileString(file, "Directories", "Missing", "fallback"), "fallback");
    EXPECT_EQ(readProfileString(dir + "/NONE.INI", "A", "B", "default"), "default");
}

TEST_F(SettingsFileTest, CutsAtTheCallersCapacity) {
    writeRaw("[S]\nK=abcdefghij\n");
    char buffer[5] = "zzzz";
    // Capacity 5 leaves room for four bytes and a terminator, and the count returned leaves out
    // the terminator.
    EXPECT_EQ(readProfileString(file, "S", "K", "", buffer, 5), 4);
    EXPECT_STREQ(buffer, "abcd");
    // Zero capacity writes nothing, not even a terminator.
    EXPECT_EQ(readProfileString(file, "S", "K", "", buffer, 0), 0);
    EXPECT_STREQ(buffer, "abcd");
}

TEST_F(SettingsFileTest, ReadsIntegersAsTheProfileFunctionsDo) {
    writeRaw("[Position]\nLeft=-50\nTop= 12px\nWord=abc\nEmpty=\n");
    EXPECT_EQ(readProfileInt(file, "Position", "Left", 7), -50);
    // Leading digits are read and the rest is dropped, so " 12px" gives 12. Text with no digits,
    // or an empty value, reads as 0, and only a missing key gives the default.
    EXPECT_EQ(readProfileInt(file, "Position", "Top", 7), 12);
    EXPECT_EQ(readProfileInt(file, "Position", "Word", 7), 0);
    EXPECT_EQ(readProfileInt(file, "Position", "Empty", 7), 0);
    EXPECT_EQ(readProfileInt(file, "Position", "Missing", 7), 7);
}

// Numbers past int read as its ends, and a caller's range holds whatever the file says.
TEST_F(SettingsFileTest, IntegersStayInTheirRange) {
    writeRaw("[Position]\nHuge=9223372036854775807999\nTiny=-2147483649\nLeft=-50\nWidth=2147483647\n");
    // A number past even long long still clamps: Huge reads as INT_MAX, and Tiny, one below
    // INT_MIN, reads as INT_MIN.
    EXPECT_EQ(readProfileInt(file, "Position", "Huge", 7), INT_MAX);
    EXPECT_EQ(readProfileInt(file, "Position", "Tiny", 7), INT_MIN);
    // The caller's bounds clamp again: 2147483647 becomes 32767 and -50 becomes -10.
    EXPECT_EQ(readProfileInt(file, "Position", "Width", 7, 1, 32767), 32767);
    EXPECT_EQ(readProfileInt(file, "Position", "Left", 7, -10, 32767), -10);
    // Even the default is held in range, so 700 becomes 100.
    EXPECT_EQ(readProfileInt(file, "Position", "Missing", 700, 1, 100), 100);
}

TEST_F(SettingsFileTest, WritesKeepTheRestOfTheFile) {
    writeRaw("; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(writeProfileString(file, "a", "z", "3"));  // new key goes to the end of the section
    ASSERT_TRUE(writeProfileString(file, "B", "Y", "20")); // replaced in place
    ASSERT_TRUE(writeProfileString(file, "C", "w", "4"));  // new section at the end
    // nullopt deletes the key.
    ASSERT_TRUE(writeProfileString(file, "A", "x", std::nullopt));
    // The comment and the blank line stay, and the new section is set apart by a blank line.
    EXPECT_EQ(fileText(file), "; keep me\n[A]\nz=3\n\n[B]\nY=20\n\n[C]\nw=4\n");
    ASSERT_TRUE(deleteProfileSection(file, "b"));
    // Section names come back with the case they have in the file, even though they match in any
    // case.
    EXPECT_EQ(profileSections(file), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(profileSectionKeys(file, "a"), std::vector<std::string>{"z"});
}

TEST_F(SettingsFileTest, CreatesTheFileAndItsFolder) {
    const std::string nested = dir + "/new/folder/TILMA.INI";
    ASSERT_TRUE(writeProfileString(nested, "TILMA", "Compiler", "1"));
    EXPECT_EQ(readProfileInt(nested, "TILMA", "Compiler", 0), 1);
}

// A settings file that is a link to another file is written through the link, keeps its mode, and a
// temporary file a killed writer left beside it goes with the next write.
TEST_F(SettingsFileTest, RewritesKeepLinksModesAndLeaveNoTemporaries) {
    const std::string target = dir + "/real/TEST.INI";
    ASSERT_TRUE(writeProfileString(target, "A", "k", "1"));
    ::chmod(target.c_str(), 0600);
    // The link target is relative and resolves from the link's own folder.
    std::filesystem::create_symlink("real/TEST.INI", file);
    // This file must be gone after the next write, as the count of files below checks.
    std::ofstream(target + ".Ab12Cd") << "left by a killed writer";

    ASSERT_TRUE(writeProfileString(file, "A", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(fileText(target), "[A]\nk=2\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Only TEST.INI is left in real/: the leftover file is gone and the write left no temporary of
    // its own.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir + "/real"), {}), 1);
}

TEST_F(SettingsFileTest, FileNamesWithoutFolderLiveInTheSettingsDirectory) {
    // With TILMA_CONFIG set, a bare file name resolves inside that folder.
    setenv("TILMA_CONFIG", dir.c_str(), 1);
    EXPECT_EQ(settingsFilePath("TILMA.INI"), dir + "/TILMA.INI");
    ASSERT_TRUE(writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit"));
    EXPECT_EQ(readProfileString(dir + "/TILMA.INI", "Defaults", "Crop", ""), "Fruit");
}

// Two processes write their own keys into one file while a third keeps reading it: no write is
// lost and the reader never sees a half-written file.
TEST_F(SettingsFileTest, ConcurrentProcessesNeitherLoseKeysNorSeeHalfFiles) {
    writeRaw("[Fixed]\nmarker=present\n");
    constexpr int kWrites = 60;
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each writer uses its own section, so a lost update shows at the end as a missing
            // key.
            for (int i = 0; i < kWrites; ++i)
                if (!writeProfileString(file, "W" + std::to_string(writer), "k" + std::to_string(i), "v"))
                    _exit(2);
            _exit(0);
        }
        children.push_back(pid);
    }
    pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // The writers never touch this marker, so any read without it means the reader saw a
        // partial or missing file.
        for (int i = 0; i < 300; ++i)
            if (readProfileString(file, "Fixed", "marker", "") != "present")
                _exit(3);
        _exit(0);
    }
    children.push_back(reader);
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Exit 2 means a write failed, and exit 3 means a read missed the marker.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(profileSectionKeys(file, "W0").size(), size_t(kWrites));
    EXPECT_EQ(profileSectionKeys(file, "W1").size(), size_t(kWrites));
}

// Several keys go in one rewrite, and a file that already holds every value is not rewritten at all
// (every process that ends writes the directory table back).
TEST_F(SettingsFileTest, WritesSeveralKeysAtOnceAndLeavesAnUnchangedFileAlone) {
    writeRaw("[Directories]\nHome=/old\n");
    const std::vector<std::pair<std::string, std::string>> entries = {{"Home", "/opt/tilma"},
                                                                      {"Sites", "/srv"}};
    ASSERT_TRUE(writeProfileStrings(file, "Directories", entries));
    EXPECT_EQ(fileText(file), "[Directories]\nHome=/opt/tilma\nSites=/srv\n");
    struct stat before {
    }, after{};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    // A lower-case section name and a single write of an unchanged value must both leave the file
    // untouched.
    ASSERT_TRUE(writeProfileStrings(file, "directories", entries));
    ASSERT_TRUE(writeProfileString(file, "Directories", "Sites", "/srv"));
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    // An unchanged inode number shows that no new file replaced the old one.
    EXPECT_EQ(before.st_ino, after.st_ino);
}
