#pragma once

#include <string>

// Desktop notifications through the freedesktop notification service on the session bus.
namespace tilma::host::ui {

// Shows a notification titled `title` with `body` (Windows-1252 texts). False when no notification
// service answered (no session bus, or nothing owns the service's name). Works without a window: a
// program without a Qt application gets one for the call.
bool notifyDesktop(const std::string& title, const std::string& body);

} // namespace tilma::host::ui
