#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder for one test below the test program's scratch area.
inline std::string freshScratchFolder(const std::string& name) {
    const char* root = std::getenv("TILMA_TEST_SCRATCH");
    std::filesystem::path dir = std::filesystem::path(root ? root : "/tmp") / "scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}
