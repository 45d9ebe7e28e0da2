/*
 * Decides whether debug output is on. A non-empty TILMA_DEBUG variable turns it on. Otherwise it
 * is on when a marker file sits at the root of the file system holding the current folder. That
 * root is found by climbing parent folders for as long as they stay on the same device.
 */
#include "tilma/orchard/debug_marker.h"

#include "MODSVC32.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace tilma::orchard {

namespace {

constexpr char kMarkerFile[] = "TILMA-DE.BUG";
constexpr char kMarkerVariable[] = "TILMA_DEBUG";

bool deviceOf(const std::filesystem::path& path, dev_t& device) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    device = info.st_dev;
    return true;
}

} // namespace

std::string fileSystemRoot(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(folder, error);
    // When the folder cannot be made canonical, it is used as given.
    if (error)
        path = folder;
    dev_t device{};
    if (!deviceOf(path, device))
        return path.root_path().string();
    // The climb stops at the first parent on another device, which is a mount point. The equality
    // check stops it at "/", whose parent is itself.
    while (path.has_parent_path() && path.parent_path() != path) {
        dev_t parentDevice{};
        if (!deviceOf(path.parent_path(), parentDevice) || parentDevice != device)
            break;
        path = path.parent_path();
    }
    return path.string();
}

bool debugMarkerPresent() {
    if (const char* value = std::getenv(kMarkerVariable); value && *value)
        return true;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        return false;
    const std::filesystem::path marker =
        std::filesystem::path(fileSystemRoot(current.string())) / kMarkerFile;
    return TRH_FileExists(marker.c_str()) != 0;
}

} // namespace tilma::orchard
