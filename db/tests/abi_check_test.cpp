#include "exported_symbols.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

// A program that knows only the export names and argument orders works against a fresh register.
TEST(AbiCheck, ExportNamesAloneAddListStoreAndReadBack) {
    const auto r = tilma::db::test::freshRegister("AbiCheck");
    const int status = std::system(ABI_CHECK_PROGRAM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(tilma::db::test::query(r.database, "SELECT NAME, VARIETY FROM Fields"), "North|Cox\n");
}

// What libTILMADB32.so offers other modules is the operations its header declares, every one of them
// and nothing besides: the library's internals stay inside it.
TEST(AbiCheck, TheLibraryExportsItsInterfaceOnly) {
    const auto declared = tilma::test::declaredExports(TILMADB32_HEADER, "TILMADB_API");
    ASSERT_GT(declared.size(), 50u);
    EXPECT_EQ(tilma::test::exportedSymbols(TILMADB32_LIBRARY), declared);
}
