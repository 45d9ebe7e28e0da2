#include "exported_symbols.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Runs the program written against the export names alone in a fresh folder: it creates an archive
// with the writing exports and reads it back with the reading ones.
TEST(AbiCheck, ExportNamesAloneWriteAndReadAnArchive) {
    const std::string folder = freshScratchFolder("abi");
    const std::string command = std::string(ABI_CHECK_PROGRAM) + " '" + folder + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    tilma::archive::Archive archive;
    ASSERT_EQ(tilma::archive::Archive::load(folder + "/FIELD.SMF", archive), tilma::archive::kArchiveOk);
    EXPECT_EQ(archive.recordCount(), 24u);
    EXPECT_EQ(tilma::archive::stampText(archive.stamp(0)), "20050302000000");
}

// libSMFIO32.so exports the seven operations of its header and nothing else.
TEST(AbiCheck, TheLibraryExportsItsInterfaceOnly) {
    const auto declared = tilma::test::declaredExports(SMFIO32_HEADER, "SMFIO_API");
    EXPECT_EQ(declared.size(), 7u);
    EXPECT_EQ(tilma::test::exportedSymbols(SMFIO32_LIBRARY), declared);
}
