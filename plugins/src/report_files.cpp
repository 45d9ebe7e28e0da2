// The report numbers of the register and the files they name.

#include "tilma/host/report_files.h"

#include "tilma/host/host_services.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/locations.h"

#include <algorithm>
#include <cstdio>

namespace tilma::host {

// Pads to eight digits with zeros, so 42 becomes "00000042". Longer numbers print whole, and the
// buffer fits any int.
std::string reportNumberText(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%8i", number);
    std::string digits = text;
    std::replace(digits.begin(), digits.end(), ' ', '0');
    return digits;
}

// The name's backslashes become slashes before joining. For example, 42 with ".HTM" gives
// <reports>/00000042.HTM.
std::string reportPath(int number, const std::string& extension) {
    std::string name = reportNumberText(number) + extension;
    std::replace(name.begin(), name.end(), '\\', '/');
    return platform::joinPath(tilmaDirectory(TRH_DIR_REPORTS), name);
}

int reportNumber(const std::string& fieldKey, const std::string& modelStem) {
    return TDB_GetReportID(fieldKey.c_str(), modelStem.c_str(), nullptr, nullptr, nullptr, nullptr);
}

// The index of every report is one fixed file in the reports directory.
std::string allReportsPath() {
    return platform::joinPath(tilmaDirectory(TRH_DIR_REPORTS), "INDEX.HTM");
}

} // namespace tilma::host
