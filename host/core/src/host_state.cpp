// The host's process-wide state, its wait cursor and the check of file names from the register.

#include "tilma/host/host_state.h"
#include "host_support.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

namespace tilma::host {

// A function-local static gives one state for the whole process, made on the first call.
HostState& hostState() {
    static HostState state;
    return state;
}

// Keeps at most kSelectionTextLength characters, and shorter text is returned whole.
std::string selectionText(std::string_view text) {
    return std::string(text.substr(0, kSelectionTextLength));
}

// Without a hook, as when no window exists, the cursor request does nothing.
void showWaitCursor(bool busy) {
    if (const auto& hook = hostState().hooks.showWaitCursor)
        hook(busy);
}

bool plainRegisterName(std::string_view what, const std::string& name, std::string_view consequence) {
    if (platform::isPlainFileName(name))
        return true;
    // The name is passed through printable before it goes into the message box.
    hostMessage("The " + std::string(what) + " '" + platform::printable(name) +
                    "' of the register is not a plain file name: " + std::string(consequence) + ".",
                platform::MB_ICONHAND);
    return false;
}

} // namespace tilma::host
