#pragma once

#include "tilma/archive/archive_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder for one test below the test program's scratch area.
inline std::string freshFolder(const std::string& name) {
    const char* root = std::getenv("TILMA_TEST_SCRATCH");
    const std::filesystem::path dir = std::filesystem::path(root ? root : "/tmp") / "archive" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline tilma::archive::Stamp stampOf(int y, int mo, int d, int h, int mi, int s = 0) {
    return tilma::archive::makeStamp({y, mo, d, h, mi, s});
}
