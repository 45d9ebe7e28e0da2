// The host's messages and folders.

#include "tilma/host/host_services.h"

#include "MODSVC32.h"

#include "tilma/platform/message_box.h"

namespace tilma::host {

int hostMessage(const std::string& text, unsigned type) {
    return platform::messageBox(TRH_GetMainWindow(), text.c_str(), kHostTitle, type);
}

std::string tilmaDirectory(int code) {
    char buffer[200];
    // TRH_GetTILMADir fills the 200-byte buffer, and its result is copied into the returned string
    // before the buffer goes away.
    return TRH_GetTILMADir(code, buffer, sizeof buffer);
}

} // namespace tilma::host
