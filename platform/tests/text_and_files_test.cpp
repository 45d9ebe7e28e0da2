/*
 * Tests of the platform layer's text and file helpers: CP-1252 conversion, bounded copies,
 * trimming, path joining and tab lists, case-blind file lookup, dynamic loading, and replacing a
 * file's content. Tests that touch files each start from their own fresh scratch folder ("lookup",
 * "dl", "replacement"), so leftovers from an earlier run cannot change the results.
 */
#include "test_files.h"
#include "tilma/platform/cp1252.h"
#include "tilma/platform/dynamic_library.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/file_replacement.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace tilma::platform;
using tilma::test::freshScratchFolder;

TEST(Cp1252, MapsTheSuitesSpecialCharacters) {
    // The literal is split after \xA3 because a following '5' would otherwise be read as part of
    // the hex escape (\xA35).
    EXPECT_EQ(cp1252ToUtf8("O\x92Neill \xB4 \xA3"
                           "5 \xD7 \x80"),
              "O\u2019Neill \u00B4 \u00A3"
              "5 \u00D7 \u20AC");
    EXPECT_EQ(utf8ToCp1252("O\u2019Neill \u00A3 \u00D7"), "O\x92Neill \xA3 \xD7");
    // A character with no CP-1252 byte, such as U+4E2D, becomes a single '?'.
    EXPECT_EQ(utf8ToCp1252("\u4E2D x"), "? x");
    EXPECT_EQ(utf8ToCp1252("\xFF\xC3"), "??"); // malformed UTF-8
    // Round trip over all 256 bytes: each byte maps to a Unicode value that maps back to the same
    // byte.
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(unicodeToCp1252(cp1252ToUnicode(static_cast<unsigned char>(byte))), byte);
}

TEST(Text, BoundedCopyAndCaseInsensitiveCompare) {
    char buffer[4] = "xyz";
    // Capacity 4 holds three characters plus the terminator, so "abcdef" is cut to "abc" and 3 is
    // returned.
    EXPECT_EQ(copyBounded(buffer, 4, "abcdef"), 3);
    EXPECT_STREQ(buffer, "abc");
    // With capacity 0 nothing is written, not even a terminator, so the buffer still reads "abc".
    EXPECT_EQ(copyBounded(buffer, 0, "q"), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_TRUE(equalsNoCase("SCABMOD.DLL", "scabmod.dll"));
    EXPECT_FALSE(equalsNoCase("SCABMOD.DLL", "scabmod.dl"));
    EXPECT_EQ(trimmed(" \t a b \r\n"), "a b");
    // Both a trailing and a leading separator are given, yet only one appears in "/a/b".
    EXPECT_EQ(joinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(joinPath("/a", "b"), "/a/b");
}

TEST(Text, TabListsKeepEveryItemTheirTabsSeparate) {
    using Items = std::vector<std::string_view>;
    // An empty item between two tabs is kept, and n tabs always give n + 1 items.
    EXPECT_EQ(splitTabList("Cox\t12\t\tBramley"), (Items{"Cox", "12", "", "Bramley"}));
    EXPECT_EQ(splitTabList("a\tb\t"), (Items{"a", "b", ""}));
    EXPECT_EQ(splitTabList("\t"), (Items{"", ""}));
    EXPECT_EQ(splitTabList(""), (Items{""}));
}

TEST(FileLookup, FindsFilesWithoutRegardToCase) {
    const std::string dir = freshScratchFolder("lookup");
    makeDirectories(dir + "/Models");
    std::ofstream(dir + "/Models/ScabMod.dll") << "x";
    std::ofstream(dir + "/Models/FIREMOD.DLL") << "x";
    std::ofstream(dir + "/Models/notes.txt") << "x";
    // Every component, folder included, is matched without case, and the result spells the names
    // as they are on disk.
    EXPECT_EQ(findPathNoCase(dir + "/MODELS/SCABMOD.DLL"), dir + "/Models/ScabMod.dll");
    EXPECT_EQ(findPathNoCase(dir + "/Models/FIREMOD.DLL"), dir + "/Models/FIREMOD.DLL");
    EXPECT_EQ(findPathNoCase(dir + "/Models/missing.dll"), "");
    EXPECT_FALSE(pathExistsNoCase(dir + "/nothere/SCABMOD.DLL"));
    EXPECT_EQ(filesWithSuffix(dir + "/models", ".DLL"),
              (std::vector<std::string>{"FIREMOD.DLL", "ScabMod.dll"}));
}

TEST(DynamicLibrary, ReportsWhyALibraryDoesNotLoad) {
    const std::string dir = freshScratchFolder("dl");
    std::ofstream(dir + "/BROKEN.DLL") << "not an ELF file";
    std::string error;
    // The file is created as BROKEN.DLL but asked for as broken.dll, so the error naming
    // BROKEN.DLL shows the case-blind lookup ran before the load failed.
    auto broken = DynamicLibrary::load(dir + "/broken.dll", &error);
    EXPECT_FALSE(broken);
    EXPECT_NE(error.find("BROKEN.DLL"), std::string::npos) << error;
    auto missing = DynamicLibrary::load(dir + "/none.dll", &error);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(missing.symbol("Process"), nullptr);
}

TEST(DynamicLibrary, LoadsASystemLibraryAndFindsItsExports) {
    // Debian's multiarch path; on other layouts the test is skipped rather than failed.
    auto libm = DynamicLibrary::load("/lib/x86_64-linux-gnu/libm.so.6");
    if (!libm)
        GTEST_SKIP() << "libm not at the Debian path";
    auto cosine = libm.function<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    std::string error;
    EXPECT_EQ(libm.symbol("NoSuchExport", &error), nullptr);
    EXPECT_NE(error.find("NoSuchExport"), std::string::npos) << error;
    libm.unload();
    EXPECT_FALSE(libm.isLoaded());
}

// A rewrite goes through a link to the file it names and keeps that file's mode; a new file gets the
// umask's mode; a file read-only for everybody is refused (for a privileged user too); nothing is
// left beside the file whatever happens.
TEST(FileReplacement, RewritesThroughLinksKeepingModesAndRefusesReadOnlyFiles) {
    const std::string folder = freshScratchFolder("replacement");
    const std::string target = folder + "/real/DATA";
    std::filesystem::create_directories(folder + "/real");
    ASSERT_TRUE(replaceFileContent(target, "one"));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, newFileMode());
    ::chmod(target.c_str(), 0600);
    // Relative targets resolve against the link's own folder: chain leads to link, which leads to
    // real/DATA.
    std::filesystem::create_symlink("real/DATA", folder + "/link");
    std::filesystem::create_symlink("link", folder + "/chain");

    ASSERT_TRUE(replaceFileContent(folder + "/chain", "two"));
    // The replacement writes the final target and leaves the link itself in place.
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/chain"));
    EXPECT_EQ(tilma::test::fileBytes(target), "two");
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(linkTarget(folder + "/chain"), folder + "/real/DATA");

    ::chmod(target.c_str(), 0444);
    // Mode 0444 makes the file read-only for every class of user.
    EXPECT_FALSE(mayRewrite(target));
    EXPECT_FALSE(replaceFileContent(folder + "/link", "three"));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(tilma::test::fileBytes(target), "two");
    EXPECT_TRUE(mayRewrite(folder + "/real/NEW"));
    // Only DATA remains, so neither the successful rewrites nor the refused one left a temporary
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder + "/real"), {}), 1);
}
