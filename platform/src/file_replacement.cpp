/*
 * Replaces a file's content by renaming a filled temporary over it. Symlinks in the path are
 * followed first, so the real file is replaced and the links are kept. The temporary is made in
 * the same folder, given the old file's mode (or the mode a new file would get under the umask),
 * synced, and then renamed. On any failure the temporary is unlinked, and errno holds the error of
 * the step that failed.
 */
#include "tilma/platform/file_replacement.h"

#include "tilma/platform/file_lookup.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tilma::platform {
namespace {

// A temporary of this naming that has not changed for so long was left by a killed writer.
constexpr std::chrono::minutes kStaleAfter(10);
// These are the mode bits kept from the replaced file: the permissions plus setuid, setgid and
// sticky, but not the file type.
constexpr mode_t kPermissionBits = 07777;

// The process's umask without changing it (umask() can only be read by setting it, which would race
// with other threads that create files): the kernel tells it in /proc/self/status.
std::optional<mode_t> umaskOfProcess() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return std::nullopt;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes no bytes would loop forever, so it is reported as EIO to leave
            // the caller an errno.
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string linkTarget(const std::string& path) {
    constexpr int kMostLinks = 40;
    std::filesystem::path target = path;
    std::error_code failed;
    // The loop stops after 40 hops so a link loop ends, and a read error also stops it; the last
    // path reached is returned either way.
    for (int hop = 0; hop < kMostLinks && std::filesystem::is_symlink(target, failed); ++hop) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, failed);
        if (failed)
            break;
        // A relative link is resolved against the link's own folder, so /a/b pointing to c gives
        // /a/c.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

bool mayRewrite(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    // A file with no write bit for anybody is refused even where access() would allow it, as it
    // does for root.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

int createTemporaryBeside(const std::string& path, std::string& temporary) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    removeStaleTemporaries(folder, "." + name + ".", kStaleAfter);
    temporary = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        temporary.clear();
    return fd;
}

mode_t newFileMode() {
    const auto mask = umaskOfProcess();
    // When /proc cannot be read, 022 is assumed; a umask of 027 would give 0640.
    return 0666 & ~(mask ? *mask : mode_t(022));
}

bool replaceFileContent(const std::string& path, std::string_view bytes) {
    const std::string target = linkTarget(path);
    if (!mayRewrite(target))
        return false;
    struct stat info {};
    const mode_t mode = ::stat(target.c_str(), &info) == 0 ? info.st_mode & kPermissionBits : newFileMode();
    std::string temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0)
        return false;
    // fchmod is needed because mkostemp creates the file as 0600, and fsync makes the content
    // durable before the rename makes it visible.
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it, so the first failing step is the one reported.
    int code = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        code = errno;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        // Only when writing and closing succeeded can rename be the failed step, so only then is
        // its errno kept.
        if (written && closed)
            code = errno;
        ::unlink(temporary.c_str());
        errno = code;
        return false;
    }
    return true;
}

} // namespace tilma::platform
