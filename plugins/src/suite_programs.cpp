/*
 * Builds the command-line word that starts a suite program found in the suite's home directory.
 */
#include "tilma/host/suite_programs.h"

#include "tilma/host/host_services.h"

#include "MODSVC32.h"

#include "tilma/platform/locations.h"
#include "tilma/platform/program_start.h"

namespace tilma::host {

std::string homeProgramCommand(SuiteProgram program) {
    return platform::commandLineWord(platform::joinPath(tilmaDirectory(TRH_DIR_HOME), programFile(program)));
}

} // namespace tilma::host
