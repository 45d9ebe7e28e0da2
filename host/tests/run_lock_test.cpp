// The Sites folder's run lock while another holder has it: the wait ends as the lock comes free, and
// a window's events are handled meanwhile.
#include "tilma/host/host_state.h"
#include "tilma/host/run_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace tilma::host;

namespace {

// True when another descriptor of the folder cannot take its lock now.
bool lockedElsewhere(const std::string& folder) {
    const int probe = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool locked = ::flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(probe);
    return locked;
}

} // namespace

TEST(RunLock, WaitsForAnotherHolderWhileTheWindowKeepsWorking) {
    const std::string folder = std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/run-lock";
    std::filesystem::create_directories(folder);
    // Another holder: a lock on a descriptor of its own (another process's, as far as flock is concerned).
    const int other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    std::atomic<int> dispatched{0};
    hostState().hooks.dispatchEvents = [&dispatched] {
        ++dispatched;
    };
    std::atomic<bool> held{false};
    std::atomic<bool> exclusive{false};
    std::thread run([&] {
        const RunLock lock(folder);
        held = lock.held();
        exclusive = lockedElsewhere(folder);
    });
    while (dispatched == 0)
        std::this_thread::yield();
    EXPECT_FALSE(held) << "the lock is not taken while the other holder has it";
    ::close(other);
    run.join();
    hostState().hooks.dispatchEvents = nullptr;
    EXPECT_TRUE(held);
    EXPECT_TRUE(exclusive);
    EXPECT_FALSE(lockedElsewhere(folder)) << "given back when the run ends";
}
