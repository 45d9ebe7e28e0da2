#pragma once

#include <string>

// The host's own texts, its message box and its folders.
namespace tilma::host {

inline constexpr const char* kHostTitle = "TILMA";           // the caption of the host's messages
inline constexpr const char* kOutOfMemory = "Out of Memory"; // shown when memory runs out
inline constexpr const char* kHelpFile = "TILMA4.CHM";       // the host's own help file

// A message box owned by the host's main window, captioned "TILMA". Returns the button chosen.
int hostMessage(const std::string& text, unsigned type);

// The folder of a directory code of the model services (TRH_DIR_*).
std::string tilmaDirectory(int code);

} // namespace tilma::host
