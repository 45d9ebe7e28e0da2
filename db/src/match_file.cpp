// The column-match file of an archive (<Sites>/<archive>.MCH): the data source's column names, the
// archive's column names they were matched to, and how many pairs there are.

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/guarded.h"
#include "tilma/platform/locations.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int kPairs = 20;
constexpr size_t kNameBytes = 100;
constexpr size_t kFileBytes = 2 * kPairs * kNameBytes + 4;
static_assert(kFileBytes == 4004);

// Name i of a group, up to its NUL and at most 99 characters, so that a damaged file cannot hand
// out more than its slot.
std::string nameAt(const std::array<char, kFileBytes>& bytes, int group, int i) {
    const char* slot = bytes.data() + size_t(group * kPairs + i) * kNameBytes;
    return std::string(slot, strnlen(slot, kNameBytes - 1));
}

std::string joined(const std::array<char, kFileBytes>& bytes, int group, int count) {
    std::string names;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            names += '\t';
        names += nameAt(bytes, group, i);
    }
    return names;
}

} // namespace

extern "C" {

int TDB_GetFieldsinArchive(const char* archiveID, char* out1, char* out2) {
    return tilma::platform::guarded(0, [&] {
        char sites[260] = {};
        TRH_GetTILMADir(TRH_DIR_SITES, sites, sizeof sites);
        const std::string path = tilma::platform::findPathNoCase(
            tilma::platform::joinPath(sites, std::string(archiveID ? archiveID : "") + ".MCH"));
        std::ifstream file(path, std::ios::binary);
        std::array<char, kFileBytes> bytes{};
        if (path.empty() || !file.read(bytes.data(), bytes.size()))
            return 0;
        const auto* c = reinterpret_cast<const unsigned char*>(bytes.data() + kFileBytes - 4);
        const int32_t stored =
            int32_t(uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24);
        // A count outside 0-20 comes from a damaged file: use what the file can hold.
        const int count = stored < 0 ? 0 : stored > kPairs ? kPairs : stored;
        const std::string archiveNames = joined(bytes, 1, count);
        const std::string sourceNames = joined(bytes, 0, count);
        if (out1)
            std::memcpy(out1, archiveNames.c_str(), archiveNames.size() + 1);
        if (out2)
            std::memcpy(out2, sourceNames.c_str(), sourceNames.size() + 1);
        return 1;
    });
}

} // extern "C"
