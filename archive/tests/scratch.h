#pragma once

#include "tilma/archive/archive_file.h"

#include "test_files.h"

// What the archive tests share: the suite's file helpers, and stamps from their parts.
using tilma::test::fileBytes;
using tilma::test::freshScratchFolder;
using tilma::test::writeBytes;

inline tilma::archive::Stamp stampOf(int y, int mo, int d, int h, int mi, int s = 0) {
    return tilma::archive::makeStamp({y, mo, d, h, mi, s});
}
