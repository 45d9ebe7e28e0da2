#pragma once

#include "tilma/host/host_services.h"

#include <string>
#include <string_view>

// What the host core's pieces share besides the public services: the cursor and the check of names
// that the register gives for files.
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

// True when `name`, a `what` of the register ("data source name"), is a plain file name. Else a box
// says it is not and ends in `consequence` ("it is not loaded"), and the result is false: names with
// '/' or ".." would reach files outside the host's folders.
bool plainRegisterName(std::string_view what, const std::string& name, std::string_view consequence);

// What a register that cannot be read is called in a run's problem, before the driver's message.
inline constexpr const char* kRegisterUnreadable = "the register database cannot be read: ";

// Why the register cannot be read, or empty when it can: kRegisterUnreadable and the driver's message
// when listing the farm of `fieldKey` fails (a locked, damaged or lost register is no field missing
// from it). The driver waits a while for another program's lock (the data source's Timeout).
std::string registerUnreadable(const std::string& fieldKey);

// The data source that feeds the archive, whole as the register keeps it; empty when none does.
std::string dataSourceOfArchive(const std::string& archiveKey);

} // namespace tilma::host
