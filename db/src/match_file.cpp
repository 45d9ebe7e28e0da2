// The column-match file of an archive (<Sites>/<archive>.MCH), as the register's callers read it: the
// data source's column names and the archive's column names they were matched to.

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/archive/match_file.h"
#include "tilma/platform/guarded.h"
#include "tilma/platform/locations.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using tilma::archive::kMatchPairs;

std::string joined(const std::array<std::string, kMatchPairs>& names, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? "\t" : "") + names[size_t(i)];
    return text;
}

} // namespace

extern "C" {

int TDB_GetFieldsinArchive(const char* archiveID, char* out1, char* out2) {
    return tilma::platform::guarded(0, [&] {
        char sites[260] = {};
        TRH_GetTILMADir(TRH_DIR_SITES, sites, sizeof sites);
        const auto record = tilma::archive::readMatchFile(
            tilma::platform::joinPath(sites, std::string(archiveID ? archiveID : "") + ".MCH"));
        if (!record)
            return 0;
        // A count outside 0-20 comes from a damaged file: use what the file can hold.
        const int count = std::clamp(int(record->count), 0, kMatchPairs);
        const std::string archiveNames = joined(record->archiveNames, count);
        const std::string sourceNames = joined(record->sourceNames, count);
        if (out1)
            std::memcpy(out1, archiveNames.c_str(), archiveNames.size() + 1);
        if (out2)
            std::memcpy(out2, sourceNames.c_str(), sourceNames.size() + 1);
        return 1;
    });
}

} // extern "C"
