// The directory table: eight folders from [Directories] of TILMA.INI, read when the library is loaded
// into a process and written back, defaults included, when it is unloaded; plus the active model and
// user folders derived from them.

#include "MODSVC32_host.h"
#include "tilma/platform/guarded.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/settings_file.h"
#include "tilma/platform/text.h"

#include <array>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace tilma;

constexpr int kSlotCapacity = 200; // 199 characters and the NUL
constexpr const char* kSettingsFile = "TILMA.INI";
constexpr const char* kSection = "Directories";

struct DirectoryKey {
    const char* key;
    const char* subfolder; // below Home for the default; null for Home itself
};

// Codes 0 to 7 in order.
constexpr std::array<DirectoryKey, 8> kKeys = {{
    {"Home", nullptr},
    {"Models", "MODELS"},
    {"Help", "HELP"},
    {"Outputs", "OUTPUTS"},
    {"Sites", "SITES"},
    {"Loggers", "LOGGERS"},
    {"Reports", "REPORTS"},
    {"Users", "USERS"},
}};

constexpr int kActiveModel = 10;
constexpr int kActiveUser = 12;

// Slots 0 to 12; 8, 9 and 11 are never set. Plain bytes, as the table's slots have always been: the
// table is written back when the library is unloaded, and a table with a destructor could be gone by
// then (in a program that loaded the library with dlopen, the exit handlers destroy such objects
// before the library's unload runs).
using Slot = char[kSlotCapacity];
Slot table[13] = {};

std::string slot(int code) {
    return table[code];
}

// Sets a slot, cut at its 199 characters.
void setSlot(int code, const std::string& text) {
    platform::copyBounded(table[code], kSlotCapacity, text);
}

bool isTableCode(int code) {
    return (code >= 0 && code <= 7) || code == kActiveModel || code == kActiveUser;
}

bool canChangeTo(int code) {
    return (code >= 0 && code <= 5) || code == kActiveModel || code == kActiveUser;
}

__attribute__((constructor)) void readDirectoryTable() {
    platform::guarded(0, [] {
        const std::string home = platform::tilmaHome();
        for (size_t code = 0; code < kKeys.size(); ++code) {
            const std::string fallback =
                kKeys[code].subfolder ? platform::joinPath(home, kKeys[code].subfolder) : home;
            setSlot(static_cast<int>(code),
                    platform::readProfileString(kSettingsFile, kSection, kKeys[code].key, fallback));
        }
        return 0;
    });
}

__attribute__((destructor)) void writeDirectoryTable() {
    platform::guarded(0, [] {
        std::vector<std::pair<std::string, std::string>> entries;
        for (size_t code = 0; code < kKeys.size(); ++code)
            entries.emplace_back(kKeys[code].key, slot(static_cast<int>(code)));
        platform::writeProfileStrings(kSettingsFile, kSection, entries);
        return 0;
    });
}

} // namespace

extern "C" {

char* TRH_GetTILMADir(int code, char* buffer, int capacity) {
    platform::copyBounded(buffer, capacity, isTableCode(code) ? slot(code) : std::string());
    return buffer;
}

int TRH_ChangeToTILMADir(int code) {
    if (!canChangeTo(code))
        return 1;
    return platform::guarded(-1, [code] {
        const std::string path = slot(code);
        if (path.empty())
            return -1;
        if (::chdir(path.c_str()) == 0)
            return 0;
        const std::string found = platform::findPathNoCase(path);
        return !found.empty() && ::chdir(found.c_str()) == 0 ? 0 : -1;
    });
}

int TRH_RegisterActiveModel(const char* name) {
    return platform::guarded(0, [name] {
        setSlot(kActiveModel, platform::joinPath(slot(TRH_DIR_SITES), name ? name : ""));
        return 1;
    });
}

int TRH_RegisterActiveUser(const char* name) {
    return platform::guarded(0, [name] {
        setSlot(kActiveUser, platform::joinPath(slot(TRH_DIR_USERS), name ? name : ""));
        return 1;
    });
}

} // extern "C"
