// The exclusive lock of a Sites folder for one model run and its report compile.

#include "tilma/host/run_lock.h"

#include "tilma/host/host_state.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace tilma::host {

namespace {

constexpr auto kPause = std::chrono::milliseconds(100);
constexpr auto kNoticeAfter = std::chrono::seconds(2);

struct HeldLock {
    int descriptor = -1;
    int depth = 0;
};

HeldLock& heldLock() {
    static HeldLock lock;
    return lock;
}

void noticeWaiting(const std::string& folder, const std::string& notice) {
    const std::string text =
        notice.empty() ? "Another model run is using the folder " + folder + ": this run waits for it to end."
                       : notice;
    if (const auto& hook = hostState().hooks.waitingForRun)
        hook(text);
    else
        std::cerr << "TILMA32: " << text << "\n";
}

} // namespace

RunLock::RunLock(const std::string& folder, const std::string& notice) {
    HeldLock& lock = heldLock();
    if (lock.depth > 0) {
        ++lock.depth;
        held_ = true;
        return;
    }
    // The lock is on the folder itself: no file of its own among the run files.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    const auto start = std::chrono::steady_clock::now();
    bool noticed = false;
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(descriptor);
            return;
        }
        if (!noticed && std::chrono::steady_clock::now() - start >= kNoticeAfter) {
            noticeWaiting(folder, notice);
            noticed = true;
        }
        if (const auto& dispatch = hostState().hooks.dispatchEvents)
            dispatch();
        std::this_thread::sleep_for(kPause);
    }
    lock = {descriptor, 1};
    held_ = outermost_ = true;
}

RunLock::~RunLock() {
    HeldLock& lock = heldLock();
    if (!held_ || --lock.depth > 0 || !outermost_)
        return;
    // Closing, not unlocking: a compiler that inherited the descriptor keeps the lock until it ends.
    ::close(lock.descriptor);
    lock.descriptor = -1;
}

void RunLock::inheritByPrograms(bool inherit) {
    const int descriptor = heldLock().descriptor;
    if (descriptor < 0)
        return;
    const int flags = ::fcntl(descriptor, F_GETFD);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFD, inherit ? flags & ~FD_CLOEXEC : flags | FD_CLOEXEC);
}

} // namespace tilma::host
