/*
 * Reads a whole file in binary mode into the caller's string, which is left untouched when the
 * file's size cannot be learned, is above the limit, or the file will not open.
 */
#include "tilma/platform/file_reading.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tilma::platform {

bool readWholeFileUpTo(const std::string& path, std::uintmax_t limit, std::string& bytes) {
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    if (failed || size > limit)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace tilma::platform
