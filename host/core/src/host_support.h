#pragma once

#include "tilma/host/host_services.h"

// What the host core's pieces share besides the public services: the cursor.
namespace tilma::host {

// The wait cursor on (true) or off, through the window's hook when there is one.
void showWaitCursor(bool busy);

} // namespace tilma::host
