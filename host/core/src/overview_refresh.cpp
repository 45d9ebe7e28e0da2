// Running the overview's out-of-date cells again.

#include "tilma/host/overview_refresh.h"

#include "tilma/host/host_services.h"
#include "tilma/host/model_run.h"
#include "tilma/host/run_lock.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMAMOD.h"

namespace tilma::host {

int refreshRuns(const std::vector<RunListEntry>& entries, const std::function<bool(std::size_t)>& next) {
    const int previousSilence = TRH_SilentMode();
    TRH_SetSilentMode(1);
    int made = 0;
    for (std::size_t i = 0; i < entries.size() && next(i); ++i) {
        if (runModelForField(entries[i].modelKey, entries[i].fieldKey) != MODEL_RESULT_OUTPUTS)
            continue;
        // The compiler holds the run's lock until it has written the report and kept the run.
        const RunLock compiled(tilmaDirectory(TRH_DIR_SITES), "Waiting for the report compiler to end.");
        ++made;
    }
    TRH_SetSilentMode(previousSilence);
    return made;
}

} // namespace tilma::host
