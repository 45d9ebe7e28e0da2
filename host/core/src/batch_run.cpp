// A model run without the main window.

#include "tilma/host/batch_run.h"

#include "host_support.h"
#include "tilma/host/alerts.h"
#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_run.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/report_compiler.h"
#include "tilma/host/run_lock.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"

#include "tilma/platform/text.h"

#include <iostream>

namespace tilma::host {

// Runs the string overload and reports its problem on `errors`. A run that failed on its own entry
// (kBatchRunNoOutputs) is named by model and field, shown escaped. Other failure codes print only
// the problem. A run with outputs prints nothing.
int runModelInBatch(const std::string& modelStem, const std::string& fieldKey, std::ostream& errors) {
    std::string problem;
    const int code = runModelInBatch(modelStem, fieldKey, problem);
    if (code == kBatchRunNoOutputs)
        errors << "TILMA32: " << platform::printable(modelStem, modelStem.size()) << " for field "
               << platform::printable(fieldKey, fieldKey.size()) << ": " << problem << "\n";
    else if (code != kBatchRunOutputs)
        errors << "TILMA32: " << problem << "\n";
    return code;
}

// Returns kBatchRunOutputs, kBatchRunNoOutputs or kBatchRunNoDatabase, with the reason in
// `problem` for either failure. Silent mode is switched on for the run and restored afterwards.
int runModelInBatch(const std::string& modelStem, const std::string& fieldKey, std::string& problem) {
    const int previousSilence = TRH_SilentMode();
    TRH_SetSilentMode(1);
    int code = kBatchRunNoDatabase;
    const bool connected = TDB_ConnectToDatabase() == 1;
    const std::string unreadable = connected ? registerUnreadable(fieldKey) : std::string();
    // An unreadable register entry for the field keeps the code at kBatchRunNoDatabase, and the
    // model is not run.
    if (!unreadable.empty()) {
        problem = unreadable;
    } else if (connected) {
        const int result = runModelForField(modelStem, fieldKey);
        code = result == MODEL_RESULT_OUTPUTS ? kBatchRunOutputs : kBatchRunNoOutputs;
        HostState& host = hostState();
        // A compile problem left by the run counts as the run's own problem, which turns the code
        // into kBatchRunNoOutputs below.
        if (code == kBatchRunOutputs)
            host.lastRunProblem = host.lastCompileProblem;
        // Taking the Sites run lock waits until the compiler has released it. A non-zero
        // hand-shake value then demotes the run to kBatchRunNoOutputs.
        if (code == kBatchRunOutputs && host.lastRunProblem.empty()) {
            // The compiler holds the run's lock until it ends; then its hand-shake value tells.
            const RunLock compiled(tilmaDirectory(TRH_DIR_SITES), "Waiting for the report compiler to end.");
            const int compiler = compilerResult();
            if (compiler != 0)
                host.lastRunProblem = "the report compiler failed (code " + std::to_string(compiler) + ")";
        }
        if (!host.lastRunProblem.empty())
            code = kBatchRunNoOutputs;
        if (code != kBatchRunOutputs)
            problem = host.lastRunProblem.empty() ? "no outputs" : host.lastRunProblem;
        else
            alertAfterRun(modelStem, fieldKey, std::cerr);
    } else {
        problem = "Can't open the TILMA database.  Check the ODBC connection.";
    }
    // The disconnect runs even when the connect failed, so every call leaves the connection as it
    // found it.
    TDB_DisconnectFromDatabase();
    TRH_SetSilentMode(previousSilence);
    return code;
}

} // namespace tilma::host
