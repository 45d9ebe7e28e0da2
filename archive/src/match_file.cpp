/*
 * Writes and reads a fixed-size binary record of paired names and a count. matchFileBytes puts
 * every source name and then every archive name into its own zero-padded slot of kMatchNameSize
 * bytes, with the count after both blocks in little-endian order. parseMatchFile reads the same
 * offsets back, and readMatchFile loads the bytes from a file first.
 */
#include "tilma/archive/match_file.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/little_endian.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace tilma::archive {

namespace {

constexpr std::size_t kArchiveNamesOffset = std::size_t(kMatchPairs) * kMatchNameSize;
// The count sits right after the two name blocks, each kArchiveNamesOffset bytes long.
constexpr std::size_t kCountOffset = 2 * kArchiveNamesOffset;

std::size_t sourceOffset(int pair) {
    return std::size_t(pair) * kMatchNameSize;
}

std::size_t archiveOffset(int pair) {
    return kArchiveNamesOffset + sourceOffset(pair);
}

// Copies at most kMatchNameSize - 1 bytes into the zero-filled buffer, so each slot keeps a
// trailing zero; a longer name is cut short, not refused.
void putName(std::string& bytes, std::size_t offset, const std::string& name) {
    std::memcpy(bytes.data() + offset, name.data(), std::min(name.size(), std::size_t(kMatchNameSize - 1)));
}

// Stops at the first zero byte; a slot whose readable bytes hold none yields all of them.
std::string nameAt(std::string_view bytes, std::size_t offset) {
    const std::string_view field = bytes.substr(offset, kMatchNameSize - 1);
    return std::string(field.substr(0, field.find('\0')));
}

} // namespace

std::string matchFileBytes(const MatchRecord& record) {
    std::string bytes(kMatchFileSize, '\0');
    for (int i = 0; i < kMatchPairs; ++i) {
        putName(bytes, sourceOffset(i), record.sourceNames[std::size_t(i)]);
        putName(bytes, archiveOffset(i), record.archiveNames[std::size_t(i)]);
    }
    platform::putLittleEndian(bytes.data() + kCountOffset, record.count);
    return bytes;
}

std::optional<MatchRecord> parseMatchFile(std::string_view bytes) {
    if (bytes.size() < std::size_t(kMatchFileSize))
        return std::nullopt;
    MatchRecord record;
    for (int i = 0; i < kMatchPairs; ++i) {
        record.sourceNames[std::size_t(i)] = nameAt(bytes, sourceOffset(i));
        record.archiveNames[std::size_t(i)] = nameAt(bytes, archiveOffset(i));
    }
    record.count = platform::getLittleEndian<std::int32_t>(bytes.data() + kCountOffset);
    return record;
}

std::optional<MatchRecord> readMatchFile(const std::string& path) {
    // The path is matched without regard to case; a file shorter than kMatchFileSize fails the
    // read and yields nullopt.
    const std::string found = platform::findPathNoCase(path);
    if (found.empty())
        return std::nullopt;
    std::ifstream file(found, std::ios::binary);
    std::string bytes(kMatchFileSize, '\0');
    if (!file.read(bytes.data(), kMatchFileSize))
        return std::nullopt;
    return parseMatchFile(bytes);
}

} // namespace tilma::archive
