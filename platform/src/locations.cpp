/*
 * Works out where settings and data live: an override variable wins, then the XDG variable, then a
 * folder below HOME (or /tmp without HOME), and "tilma" is appended to the last two. joinPath
 * joins two path parts with exactly one slash between them. settingsFilePath takes a name
 * containing a slash as a path of its own.
 */
#include "tilma/platform/locations.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tilma::platform {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string userFolder(const char* xdgVariable, const char* fallbackBelowHome) {
    std::string base = environment(xdgVariable);
    if (base.empty()) {
        std::string home = environment("HOME");
        base = joinPath(home.empty() ? "/tmp" : home, fallbackBelowHome);
    }
    return joinPath(base, "tilma");
}

} // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    const bool folderSlash = folder.back() == '/';
    const bool nameSlash = name.front() == '/';
    if (folderSlash && nameSlash)
        return folder + name.substr(1);
    if (folderSlash || nameSlash)
        return folder + name;
    return folder + '/' + name;
}

std::string settingsDirectory() {
    std::string dir = environment("TILMA_CONFIG");
    return dir.empty() ? userFolder("XDG_CONFIG_HOME", ".config") : dir;
}

std::string tilmaHome() {
    std::string dir = environment("TILMA_HOME");
    return dir.empty() ? userFolder("XDG_DATA_HOME", ".local/share") : dir;
}

std::string settingsFilePath(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    return joinPath(settingsDirectory(), name);
}

bool makeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Success is judged by the directory existing afterwards, so an existing folder counts and a
    // file of that name does not.
    return std::filesystem::is_directory(path, ec);
}

} // namespace tilma::platform
