// The host's process-wide state and its wait cursor.

#include "tilma/host/host_state.h"
#include "host_support.h"

namespace tilma::host {

HostState& hostState() {
    static HostState state;
    return state;
}

std::string selectionText(std::string_view text) {
    return std::string(text.substr(0, kSelectionTextLength));
}

void showWaitCursor(bool busy) {
    if (const auto& hook = hostState().hooks.showWaitCursor)
        hook(busy);
}

} // namespace tilma::host
