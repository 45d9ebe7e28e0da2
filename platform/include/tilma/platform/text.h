#pragma once

#include "tilma/platform/export.h"

#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by the platform layer and the libraries above it.
namespace tilma::platform {

// ASCII comparison without regard to case, as the Windows file system and profile functions compare.
TILMA_PLATFORM_API bool equalsNoCase(std::string_view a, std::string_view b);

// Copies `text` into a caller's buffer of `capacity` bytes: at most capacity - 1 characters and a
// NUL. Nothing is written when capacity < 1. Returns the number of characters copied.
TILMA_PLATFORM_API int copyBounded(char* buffer, int capacity, std::string_view text);

// `text` without leading and trailing blanks (spaces, tabs, CR, LF).
TILMA_PLATFORM_API std::string_view trimmed(std::string_view text);

// Input text fit to quote in a message: control bytes (below 0x20, and 0x7F) as \xNN, and at most
// `limit` bytes of the text followed by "..." when it is longer. Other bytes stay as they are.
TILMA_PLATFORM_API std::string printable(std::string_view text, std::size_t limit = 60);

// The items of a tab-separated list, in order, as views into `list`: n tabs give n + 1 items, so an
// empty item between two tabs or after a trailing tab counts, and the empty list is one empty item.
TILMA_PLATFORM_API std::vector<std::string_view> splitTabList(std::string_view list);

// Item `index` (from 0) of a tab-separated list, counted as splitTabList counts them, as a view into
// `list`; the empty text past its last item and for a negative index.
TILMA_PLATFORM_API std::string_view tabItem(std::string_view list, int index);

// The lines of a text without their ends (LF or CR LF); a last line without an end counts, and the
// empty text has no lines.
TILMA_PLATFORM_API std::vector<std::string> splitLines(std::string_view text);

} // namespace tilma::platform
