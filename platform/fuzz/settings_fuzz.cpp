// Feeds arbitrary bytes as a settings file (TILMA.INI) to the profile functions: every read answers
// within its bounds, and a key written into the file reads back as written while the file's other
// sections stay readable.

#include "tilma/platform/settings_file.h"

#include "test_files.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace tilma::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = tilma::test::processScratchFile();
    if (file.empty())
        std::abort();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const std::vector<std::string> sections = profileSections(file);
    for (const std::string& section : sections)
        for (const std::string& key : profileSectionKeys(file, section)) {
            char buffer[8];
            if (readProfileString(file, section, key, "", buffer, sizeof buffer) >= int(sizeof buffer))
                std::abort();
            const int number = readProfileInt(file, section, key, 7, -10, 32767);
            if (number < -10 || number > 32767)
                std::abort();
        }
    if (!writeProfileString(file, "TILMA", "LastAutoCheckLoggers", "17488080") ||
        readProfileString(file, "TILMA", "LastAutoCheckLoggers", "") != "17488080" ||
        profileSections(file).size() < sections.size())
        std::abort();
    return 0;
}
