#include "tilma/platform/settings_file.h"

#include "exported_symbols.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

using namespace tilma::platform;

// Runs the hand-declared program in a fresh settings folder: it must get the documented results, and
// the library must leave all eight directory keys in TILMA.INI when the program ends.
TEST(AbiCheck, ExportNamesAloneGiveTheDocumentedResultsAndUnloadWritesTheTable) {
    const std::string root = tilma::test::freshScratchFolder("abi");
    std::filesystem::create_directories(root + "/config");
    const std::string command =
        "TILMA_CONFIG=" + root + "/config TILMA_HOME=" + root + "/home " ABI_CHECK_PROGRAM;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string ini = root + "/config/TILMA.INI";
    EXPECT_EQ(profileSectionKeys(ini, "Directories"),
              (std::vector<std::string>{"Home", "Models", "Help", "Outputs", "Sites", "Loggers", "Reports",
                                        "Users"}));
    EXPECT_EQ(readProfileString(ini, "Directories", "Sites", ""), root + "/home/SITES");
}

// Values already in TILMA.INI are read at load (cut to 199 characters) and written back unchanged.
TEST(AbiCheck, ConfiguredDirectoriesAreKept) {
    const std::string root = tilma::test::freshScratchFolder("abi-configured");
    const std::string ini = root + "/config/TILMA.INI";
    ASSERT_TRUE(writeProfileString(ini, "Directories", "Sites", "/srv/sites"));
    ASSERT_TRUE(writeProfileString(ini, "Directories", "Help", std::string(250, 'h')));
    const std::string command =
        "TILMA_CONFIG=" + root + "/config TILMA_HOME=" + root + "/home " ABI_CHECK_PROGRAM;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readProfileString(ini, "Directories", "Sites", ""), "/srv/sites");
    EXPECT_EQ(readProfileString(ini, "Directories", "Help", ""), std::string(199, 'h'));
    EXPECT_EQ(readProfileString(ini, "Directories", "Models", ""), root + "/home/MODELS");
}

// A program that loads the library with dlopen and ends with it loaded gets the table written back
// whole: the write-back does not depend on which of the program's objects are destroyed first.
TEST(AbiCheck, ALibraryLoadedAtRunTimeWritesItsTableBackWhole) {
    const std::string root = tilma::test::freshScratchFolder("loaded-at-run-time");
    const std::string home = root + "/a home folder with a name longer than any short text";
    const std::string command = "TILMA_CONFIG='" + root + "/config' TILMA_HOME='" + home +
                                "' " LOADED_AT_RUN_TIME_PROGRAM " " MODSVC32_LIBRARY " >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string ini = root + "/config/TILMA.INI";
    EXPECT_EQ(readProfileString(ini, "Directories", "Sites", ""), home + "/SITES");
    EXPECT_EQ(readProfileString(ini, "Directories", "Users", ""), home + "/USERS");
}

// libMODSVC32.so exports the operations of its two headers and nothing else.
TEST(AbiCheck, TheLibraryExportsItsInterfaceOnly) {
    auto declared = tilma::test::declaredExports(MODSVC32_INCLUDE "/MODSVC32.h", "MODSVC_API");
    declared.merge(tilma::test::declaredExports(MODSVC32_INCLUDE "/MODSVC32_host.h", "MODSVC_API"));
    ASSERT_GT(declared.size(), 50u);
    EXPECT_EQ(tilma::test::exportedSymbols(MODSVC32_LIBRARY), declared);
}
