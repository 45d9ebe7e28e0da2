#pragma once

#include "tilma/host/host_services.h"

// What the host core's pieces share besides the public services: the cursor.
namespace tilma::host {

// "Model Directory Could not be found in Sites folder", captioned "Model Deletion": what deleting an
// archive's or a model's files says when the Sites folder or the model's folder in it is missing.
void sitesFolderMissing();

// The wait cursor on (true) or off, through the window's hook when there is one.
void showWaitCursor(bool busy);

// The wait cursor for as long as the object lives, however the scope is left.
class WaitCursor {
public:
    WaitCursor() { showWaitCursor(true); }
    ~WaitCursor() { showWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace tilma::host
