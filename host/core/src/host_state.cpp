// The host's process-wide state and the messages its core shows.

#include "tilma/host/host_state.h"
#include "host_support.h"

#include "MODSVC32.h"

#include "tilma/platform/message_box.h"

namespace tilma::host {

HostState& hostState() {
    static HostState state;
    return state;
}

std::string selectionText(std::string_view text) {
    return std::string(text.substr(0, kSelectionTextLength));
}

int hostMessage(const std::string& text, unsigned type) {
    return platform::messageBox(TRH_GetMainWindow(), text.c_str(), kHostTitle, type);
}

std::string tilmaDirectory(int code) {
    char buffer[200];
    return TRH_GetTILMADir(code, buffer, sizeof buffer);
}

void showWaitCursor(bool busy) {
    if (const auto& hook = hostState().hooks.showWaitCursor)
        hook(busy);
}

} // namespace tilma::host
