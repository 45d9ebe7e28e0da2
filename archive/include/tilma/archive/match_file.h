#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The column-match file of an archive (<Sites>/<archive key>.MCH, or ~ASCII.MCH for a text merge): the
// pairing of a data source's columns with the archive's that a weather transfer uses. Its 4,004 bytes:
// 20 source names, then 20 archive names, each name of at most 99 bytes in 100 bytes padded with NULs,
// then the number of pairs as a little-endian int32.
namespace tilma::archive {

inline constexpr int kMatchPairs = 20;
inline constexpr int kMatchNameSize = 100; // bytes per name, terminator included
inline constexpr int kMatchFileSize = 2 * kMatchPairs * kMatchNameSize + 4;
static_assert(kMatchFileSize == 4004);

// The names and the count as the file holds them.
struct MatchRecord {
    std::array<std::string, kMatchPairs> sourceNames;
    std::array<std::string, kMatchPairs> archiveNames;
    std::int32_t count = 0;
};

// The file's bytes: every name cut to 99 bytes.
std::string matchFileBytes(const MatchRecord& record);
// The record of a file's bytes: each name up to its NUL (at most 99 bytes, so that a damaged file
// cannot hand out more than its slot), the count as stored (a damaged file may hold any). nullopt
// when fewer than 4,004 bytes are given.
std::optional<MatchRecord> parseMatchFile(std::string_view bytes);
// The record of the file at `path` (found whatever the case of its name); nullopt when it is missing
// or shorter than 4,004 bytes.
std::optional<MatchRecord> readMatchFile(const std::string& path);

} // namespace tilma::archive
