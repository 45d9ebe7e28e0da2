// Feeds arbitrary bytes as a match file (.MCH) to its reader: they are refused or read, and what reads
// is written and reads back the same.

#include "tilma/host/match_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tilma::host::MatchTable table;
    if (!tilma::host::parseMatchFile(std::string_view(reinterpret_cast<const char*>(data), size), table))
        return 0;
    const std::string written = tilma::archive::matchFileBytes(table);
    tilma::host::MatchTable again;
    if (!tilma::host::parseMatchFile(written, again) || tilma::archive::matchFileBytes(again) != written ||
        again.count != table.count)
        std::abort();
    return 0;
}
