// Filling and running the multiple-run list.

#include "tilma/host/run_list.h"

#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"

#include "tilma/platform/message_box.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tilma::host {

// Keys fill the entries in order. With more keys than `counted`, filling wraps to the first entry
// and warns only once, so 5 keys with counted 3 give k4, k5, k3. With counted 0 and any keys, the
// warning still shows and nothing is filled.
void fillRunList(std::vector<RunListEntry>& entries, const std::vector<std::string>& fieldKeys,
                 std::size_t counted, const std::string& modelKey) {
    entries.assign(std::min(fieldKeys.size(), counted), RunListEntry{});
    std::size_t next = 0;
    bool warned = false;
    for (const std::string& key : fieldKeys) {
        if (next == counted) {
            if (!warned)
                hostMessage("Warning: Multiple Select Failure", platform::MB_ICONEXCLAMATION);
            warned = true;
            next = 0;
        }
        // Stops before writing into the empty vector that counted 0 produces.
        if (counted == 0)
            break;
        entries[next++].fieldKey = key;
    }
    // Every entry, including any left without a field key, takes the same model key.
    for (RunListEntry& entry : entries)
        entry.modelKey = modelKey;
}

// Clock and waiting are set here, and spacingSeconds keeps its default.
RunListPacing RunListPacing::system() {
    RunListPacing pacing;
    pacing.clockSeconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    pacing.whileWaiting = [] {
        if (const auto& dispatch = hostState().hooks.dispatchEvents)
            dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    return pacing;
}

// There is no wait before the first entry. Each later entry waits until spacingSeconds whole
// seconds have passed since the previous run returned. Because the clock counts whole seconds, the
// real gap can fall short by under a second.
std::vector<RunListOutcome> runRunList(const std::vector<RunListEntry>& entries,
                                       const std::function<int(const RunListEntry&)>& run,
                                       const RunListPacing& pacing) {
    std::vector<RunListOutcome> outcomes;
    outcomes.reserve(entries.size());
    for (const RunListEntry& entry : entries) {
        if (!outcomes.empty()) {
            // The previous run's report compiler and viewer get their time before the next run.
            const std::int64_t waitStart = pacing.clockSeconds();
            while (pacing.clockSeconds() - waitStart < pacing.spacingSeconds)
                pacing.whileWaiting();
        }
        RunListOutcome outcome;
        // The start second is read after any wait, so it is when this run actually began.
        outcome.startSecond = pacing.clockSeconds();
        outcome.result = run(entry);
        outcomes.push_back(outcome);
    }
    return outcomes;
}

} // namespace tilma::host
