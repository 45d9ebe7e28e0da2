// The working folders of batches side by side.

#include "batch_folders.h"

#include "tilma/platform/locations.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tilma::host {

namespace {

constexpr const char* kWorkingFolderPrefix = ".batch-";

// The lock of `folder` taken without waiting: its descriptor, or -1 when another process holds it or
// the folder cannot be opened.
int tryLockFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// True when a process holds the lock of `folder`, which exists.
bool folderInUse(const std::string& folder) {
    const int descriptor = tryLockFolder(folder);
    if (descriptor >= 0)
        ::close(descriptor);
    return descriptor < 0;
}

} // namespace

void clearAbandonedBatchFolders(const std::string& sites) {
    std::error_code failed;
    for (const fs::directory_entry& item : fs::directory_iterator(sites, failed)) {
        if (!item.path().filename().string().starts_with(kWorkingFolderPrefix) || item.is_symlink() ||
            !item.is_directory())
            continue;
        const int held = tryLockFolder(item.path().string());
        if (held < 0)
            continue;
        bool inUse = false;
        std::error_code unreadable;
        for (const fs::directory_entry& job : fs::directory_iterator(item.path(), unreadable)) {
            const fs::path jobSites = job.path() / "SITES";
            inUse = inUse || (fs::is_directory(jobSites, unreadable) && folderInUse(jobSites.string()));
        }
        std::error_code ignored;
        if (!inUse)
            fs::remove_all(item.path(), ignored);
        ::close(held);
    }
}

int makeBatchFolder(const std::string& sites, std::string& folder) {
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string made = platform::joinPath(sites, std::string(kWorkingFolderPrefix) + "XXXXXX");
        if (!::mkdtemp(made.data()))
            return -1;
        const int descriptor = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // A batch clearing abandoned folders may take the new folder for one before its lock is
        // taken: the lock is then on a folder that is gone, and another is made.
        while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held {
        }, named{};
        if (::fstat(descriptor, &held) == 0 && ::stat(made.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            folder = made;
            return descriptor;
        }
        ::close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

std::string batchEntryFolder(const std::string& folder, std::size_t number) {
    return platform::joinPath(folder, std::to_string(number));
}

bool moveFolderContents(const std::string& from, const std::string& to, std::string& problem) {
    std::error_code failed;
    fs::create_directories(to, failed);
    for (const fs::directory_entry& item : fs::directory_iterator(from, failed)) {
        const std::string target = platform::joinPath(to, item.path().filename().string());
        if (item.is_symlink()) {
            continue;
        } else if (item.is_directory()) {
            fs::create_directories(target, failed);
            if (failed || !moveFolderContents(item.path().string(), target, problem))
                break;
            std::error_code kept; // a folder that still holds a link stays
            fs::remove(item.path(), kept);
        } else {
            fs::rename(item.path(), target, failed);
        }
        if (failed)
            break;
    }
    if (failed && problem.empty())
        problem = "its outputs could not be moved to " + to + ": " + failed.message();
    return problem.empty();
}

} // namespace tilma::host
