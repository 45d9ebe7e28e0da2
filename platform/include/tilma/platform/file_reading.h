#pragma once

#include "tilma/platform/export.h"

#include <cstdint>
#include <string>

// Reading a file of bounded size into memory in one piece.
namespace tilma::platform {

// The bytes of the file at `path` into `bytes`; false (bytes unchanged or partly read) when it is
// missing, cannot be read or is larger than `limit` bytes, so that a device or a huge file never
// fills the memory.
TILMA_PLATFORM_API bool readWholeFileUpTo(const std::string& path, std::uintmax_t limit, std::string& bytes);

} // namespace tilma::platform
