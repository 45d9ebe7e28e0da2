#pragma once

#include "tilma/platform/export.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Settings files in the Windows profile format ("[Section]" lines and "Key=Value" lines) with the
// semantics of the Windows profile functions: sections and keys match without regard to case, blanks
// around keys and values do not count, a value wrapped in matching quotes is read without them, and a
// missing key reads as the caller's default.
//
// A file named without a '/' lives in settingsDirectory(). Every read reads the file afresh; every
// write takes an exclusive lock on the file, rewrites it into a temporary file beside it and renames
// that over the old one, so another process never sees a half-written file and concurrent writers do
// not lose each other's keys.
namespace tilma::platform {

// The value of `key`, or `defaultValue` when the file, section or key is missing.
TILMA_PLATFORM_API std::string readProfileString(const std::string& file, std::string_view section,
                                                 std::string_view key, std::string_view defaultValue);

// As above into a caller's buffer of `capacity` bytes: at most capacity - 1 characters and a NUL.
// Returns the number of characters copied (0 when capacity < 1, and then nothing is written).
TILMA_PLATFORM_API int readProfileString(const std::string& file, std::string_view section,
                                         std::string_view key, std::string_view defaultValue, char* buffer,
                                         int capacity);

// The value as a whole number: leading blanks, an optional sign and the leading digits; 0 when the
// value has no leading digits, `defaultValue` when the key is missing. A number beyond the range of
// int reads as the nearest end of it.
TILMA_PLATFORM_API int readProfileInt(const std::string& file, std::string_view section, std::string_view key,
                                      int defaultValue);
// As above, brought into [lowest, highest]: a settings file is text anyone may edit, and a number that
// goes on into arithmetic must not take it past its range.
TILMA_PLATFORM_API int readProfileInt(const std::string& file, std::string_view section, std::string_view key,
                                      int defaultValue, int lowest, int highest);

// Sets `key` in `section`, creating the file and the section as needed; a std::nullopt value deletes
// the key. A file that already holds the value is left as it is. Returns false when the file cannot be
// written (the old file is then unchanged).
TILMA_PLATFORM_API bool writeProfileString(const std::string& file, std::string_view section,
                                           std::string_view key, std::optional<std::string_view> value);

// Sets several keys of one section in a single rewrite of the file (one lock, one rename).
TILMA_PLATFORM_API bool writeProfileStrings(const std::string& file, std::string_view section,
                                            const std::vector<std::pair<std::string, std::string>>& entries);

// Deletes a whole section. Returns false when the file cannot be written.
TILMA_PLATFORM_API bool deleteProfileSection(const std::string& file, std::string_view section);

// The keys of a section in file order, and the sections of a file in file order.
TILMA_PLATFORM_API std::vector<std::string> profileSectionKeys(const std::string& file,
                                                               std::string_view section);
TILMA_PLATFORM_API std::vector<std::string> profileSections(const std::string& file);

} // namespace tilma::platform
