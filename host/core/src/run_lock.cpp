// The exclusive lock of a Sites folder for one model run and its report compile.

#include "tilma/host/run_lock.h"

#include "tilma/host/host_state.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <iostream>
#include <sys/file.h>
#include <unistd.h>

namespace tilma::host {

namespace {

constexpr auto kNoticeAfter = std::chrono::seconds(2);
// How often a window's events are handled while a run waits; the wait itself ends the moment the
// lock is free.
constexpr auto kDispatchEvery = std::chrono::milliseconds(20);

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

// Waits for another process to give the lock of `descriptor` up: a thread of its own waits in flock,
// which wakes it as the lock comes free, while this one handles the window's events (when there is
// a window) and gives the notice once the wait takes long. False when the lock cannot be taken.
bool waitForLock(int descriptor, const std::string& folder, const std::string& notice) {
    std::future<bool> taken = std::async(std::launch::async, [descriptor] {
        int result = 0;
        while ((result = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
        }
        return result == 0;
    });
    const auto& dispatch = hostState().hooks.dispatchEvents;
    const auto start = std::chrono::steady_clock::now();
    bool noticed = false;
    for (;;) {
        const auto waited = std::chrono::steady_clock::now() - start;
        const auto slice =
            dispatch  ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(kDispatchEvery)
            : noticed ? std::chrono::steady_clock::duration(std::chrono::hours(1))
                      : kNoticeAfter - waited;
        if (taken.wait_for(slice) == std::future_status::ready)
            return taken.get();
        if (!noticed && std::chrono::steady_clock::now() - start >= kNoticeAfter) {
            noticeWaiting(folder, notice);
            noticed = true;
        }
        if (dispatch)
            dispatch();
    }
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
    int taken = 0;
    while ((taken = ::flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (taken != 0 && (errno != EWOULDBLOCK || !waitForLock(descriptor, folder, notice))) {
        ::close(descriptor);
        return;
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
