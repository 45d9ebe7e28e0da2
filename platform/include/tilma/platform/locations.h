#pragma once

#include "tilma/platform/export.h"

#include <string>

// Where the suite keeps its settings and its installation on this machine.
namespace tilma::platform {

// The folder that stands in for the Windows directory: $TILMA_CONFIG, else $XDG_CONFIG_HOME/tilma,
// else ~/.config/tilma. Settings files named without a folder live here.
TILMA_PLATFORM_API std::string settingsDirectory();

// The suite's Home folder: $TILMA_HOME, else $XDG_DATA_HOME/tilma, else ~/.local/share/tilma.
TILMA_PLATFORM_API std::string tilmaHome();

// The full path of a settings file: `name` itself when it holds a '/', else settingsDirectory()/name.
TILMA_PLATFORM_API std::string settingsFilePath(const std::string& name);

// Joins two path pieces with exactly one '/'.
TILMA_PLATFORM_API std::string joinPath(const std::string& folder, const std::string& name);

// Creates a folder and its parents; true when it exists afterwards.
TILMA_PLATFORM_API bool makeDirectories(const std::string& path);

} // namespace tilma::platform
