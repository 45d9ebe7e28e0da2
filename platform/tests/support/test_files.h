#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// Files in the tests of every part of the suite: a fresh folder below the test program's scratch
// area, plug-ins and programs put in place, whole files as bytes, and the little-endian fields of binary
// records, read back independently of the code that wrote them.
namespace tilma::test {

// An empty folder <scratch area>/scratch/<name>, whatever it held before. The scratch area is
// $TILMA_TEST_SCRATCH, which CTest sets for each test program, else /tmp.
inline std::string freshScratchFolder(const std::string& name) {
    const char* root = std::getenv("TILMA_TEST_SCRATCH");
    const std::filesystem::path dir = std::filesystem::path(root ? root : "/tmp") / "scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Copies `from` to `to` under a temporary name beside it, then renames that over `to`. A file the
// process (or a program still running) maps, such as a plug-in that another test loaded, keeps its
// pages: the new copy is a new file and the old one is never written into while it is mapped.
inline void installFile(const std::string& from, const std::string& to) {
    const std::string temporary = to + ".installing";
    std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(temporary, to);
}

// The whole file; empty when it cannot be read.
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's lines, without their line ends; none when it cannot be read.
inline std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file of this process's own, made once (mkstemp in $TMPDIR, else /tmp), for readers that take a
// path: a fuzz target writes each input there. Empty when it cannot be made.
inline const std::string& processScratchFile() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder && *folder ? folder : "/tmp") + "/tilma-fuzz.XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            return std::string();
        ::close(fd);
        return name;
    }();
    return path;
}

// The unsigned number of `width` bytes at `offset`, least significant first; std::out_of_range when
// the bytes end before it.
inline std::uint64_t unsignedAt(const std::string& bytes, std::size_t offset, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
    return value;
}

inline int int16At(const std::string& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(unsignedAt(bytes, offset, 2));
}

inline std::int32_t int32At(const std::string& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(unsignedAt(bytes, offset, 4));
}

inline double doubleAt(const std::string& bytes, std::size_t offset) {
    const std::uint64_t bits = unsignedAt(bytes, offset, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace tilma::test
