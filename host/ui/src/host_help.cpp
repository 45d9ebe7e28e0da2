// Opening the host's help pages.

#include "tilma/host/ui/host_help.h"

#include "tilma/host/host_services.h"

#include "MODSVC32.h"

#include "tilma/platform/help_viewer.h"
#include "tilma/platform/message_box.h"

namespace tilma::host::ui {

// The file is looked up in the host's help directory. When showHelp fails, the user gets an
// exclamation message built from the file name and topic.
void openHelp(QWidget* owner, const std::string& file, int topic) {
    if (!platform::showHelp(owner, tilmaDirectory(TRH_DIR_HELP), file, topic))
        hostMessage(platform::missingHelpMessage(file, topic), platform::MB_ICONEXCLAMATION);
}

} // namespace tilma::host::ui
