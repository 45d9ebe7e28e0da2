#pragma once

#include "tilma/platform/export.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// File names as the suite's Windows heritage expects them: plug-in files, ".DAT"/".dat", ".SMF" and
// "*.DLL" scans are named without regard to case.
namespace tilma::platform {

// The path of an existing file or folder that matches `path`, each component compared without regard
// to case where the exact name is missing. Returns the empty text when nothing matches; an exact
// match always wins over a case-insensitive one.
TILMA_PLATFORM_API std::string findPathNoCase(const std::string& path);

// True when `name` names a file inside a folder and nothing else: not empty, not "." or "..", and
// without a folder separator ('/' or '\\') or a NUL. Register keys and record names that become file
// names must pass, or a value could reach any file of the system.
TILMA_PLATFORM_API bool isPlainFileName(std::string_view name);

// Removes what a killed writer left in `folder`: files named `prefix` and six more characters (the
// mkstemp pattern "XXXXXX") whose last change is at least `minimumAge` old. Returns how many went.
TILMA_PLATFORM_API int removeStaleTemporaries(const std::string& folder, const std::string& prefix,
                                              std::chrono::seconds minimumAge);

// True when findPathNoCase finds something.
TILMA_PLATFORM_API bool pathExistsNoCase(const std::string& path);

// The files of a folder whose names end with `suffix` (compared without regard to case), sorted by
// name. Sub-folders are left out.
TILMA_PLATFORM_API std::vector<std::string> filesWithSuffix(const std::string& folder,
                                                            const std::string& suffix);

} // namespace tilma::platform
