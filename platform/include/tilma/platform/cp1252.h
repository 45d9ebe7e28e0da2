#pragma once

#include "tilma/platform/export.h"

#include <string>
#include <string_view>

// The suite's texts are single-byte Windows-1252. These are the one table that converts them to and
// from Unicode; every Qt edge converts through it.
namespace tilma::platform {

// Unicode code point of a Windows-1252 byte. The five bytes that code page leaves undefined map to
// the C1 control of the same value, so every byte round-trips.
TILMA_PLATFORM_API char32_t cp1252ToUnicode(unsigned char byte);

// Windows-1252 byte for a code point, or -1 when the code page has no such character.
TILMA_PLATFORM_API int unicodeToCp1252(char32_t codePoint);

// Whole texts: Windows-1252 to UTF-8, and UTF-8 to Windows-1252 with `replacement` for characters the
// code page lacks (and for malformed UTF-8).
TILMA_PLATFORM_API std::string cp1252ToUtf8(std::string_view text);
TILMA_PLATFORM_API std::string utf8ToCp1252(std::string_view text, char replacement = '?');

} // namespace tilma::platform
