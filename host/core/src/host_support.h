#pragma once

#include <string>

// What the host core's pieces share: its message texts and boxes, the directory table, the cursor.
namespace tilma::host {

inline constexpr const char* kHostTitle = "TILMA";           // the caption of the host's messages
inline constexpr const char* kOutOfMemory = "Out of Memory"; // shown when memory runs out
inline constexpr const char* kHelpFile = "TILMA4.CHM";       // the host's own help file

// A message box owned by the host's main window, captioned "TILMA". Returns the button chosen.
int hostMessage(const std::string& text, unsigned type);

// The folder of a directory code of the model services.
std::string tilmaDirectory(int code);

// The wait cursor on (true) or off, through the window's hook when there is one.
void showWaitCursor(bool busy);

} // namespace tilma::host
