/*
 * Finds files on a case-sensitive file system the way Windows would, ignoring case, and runs a few
 * folder scans. findPathNoCase tries the path as given, then walks it one component at a time,
 * letting matchInFolder pick each entry; filesWithSuffix builds on it. Every file-system call
 * takes an error code, so a failure gives an empty or partial result instead of an exception.
 */
#include "tilma/platform/file_lookup.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tilma::platform {
namespace {

// The entry of `folder` named `name`, exactly or else without regard to case; empty when none.
std::string matchInFolder(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    const fs::path exact = folder / name;
    // symlink_status counts a link itself as an entry, even one whose target is gone.
    if (fs::exists(fs::symlink_status(exact, ec)))
        return exact.string();
    std::string best;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // When several entries differ only in case, the smallest name in byte order wins, so the
        // result does not depend on directory order: for "readme", "README" beats "Readme".
        if (equalsNoCase(candidate, name) && (best.empty() || candidate < fs::path(best).filename().string()))
            best = (folder / candidate).string();
    }
    return best;
}

} // namespace

std::string findPathNoCase(const std::string& path) {
    if (path.empty())
        return {};
    std::error_code ec;
    // An existing path is returned unchanged, with no walk.
    if (fs::exists(path, ec))
        return path;
    const fs::path p(path);
    // An absolute path keeps its root; a relative one is walked from the working directory, which
    // matchInFolder reads as ".".
    fs::path current = p.has_root_directory() ? p.root_path() : fs::path();
    for (const auto& part : p.relative_path()) {
        const std::string name = part.string();
        // Empty components come from a trailing separator.
        if (name.empty() || name == ".") {
            continue;
        }
        // ".." is kept as written, since there is nothing to match.
        if (name == "..") {
            current /= name;
            continue;
        }
        const std::string found = matchInFolder(current, name);
        if (found.empty())
            return {};
        current = found;
    }
    return current.string();
}

bool isPlainFileName(std::string_view name) {
    // The view has length 3, so the NUL is among the rejected characters.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

int removeStaleTemporaries(const std::string& folder, const std::string& prefix,
                           std::chrono::seconds minimumAge) {
    constexpr std::size_t kPatternLength = 6;
    std::error_code failed;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        const std::string name = it->path().filename().string();
        // Only regular files whose names are exactly the prefix plus six more characters are
        // considered.
        if (name.size() != prefix.size() + kPatternLength || name.compare(0, prefix.size(), prefix) != 0 ||
            !it->is_regular_file(failed))
            continue;
        const auto changed = fs::last_write_time(it->path(), failed);
        if (!failed && now - changed >= minimumAge && fs::remove(it->path(), failed))
            ++removed;
        // An error on one entry is cleared because the loop condition stops on any error;
        // otherwise one failed stat or remove would end the scan.
        failed.clear();
    }
    return removed;
}

bool pathExistsNoCase(const std::string& path) {
    return !findPathNoCase(path).empty();
}

std::vector<std::string> filesWithSuffix(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    const std::string dir = findPathNoCase(folder);
    if (dir.empty())
        return names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        // The suffix is compared without regard to case, and an empty suffix matches every regular
        // file.
        if (name.size() >= suffix.size() &&
            equalsNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix))
            names.push_back(name);
    }
    // Bare names are returned, sorted by byte order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tilma::platform
