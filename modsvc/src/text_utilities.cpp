// Tab-separated lists and the small conversions models use on their answers and weather values.

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Finds field `index` of a tab-separated list; an empty last field (a trailing tab) counts.
bool findField(const char* list, int index, std::string_view& field) {
    if (!list || index < 0)
        return false;
    const std::string_view items(list);
    if (std::count(items.begin(), items.end(), '\t') < index)
        return false;
    field = tilma::platform::tabItem(items, index);
    return true;
}

void copyField(char* destination, int capacity, std::string_view field) {
    if (!destination || capacity < 1)
        return;
    const size_t n = std::min(field.size(), size_t(capacity - 1));
    if (n > 0)
        std::memmove(destination, field.data(), n);
    destination[n] = '\0';
}

} // namespace

extern "C" {

int TRH_GetTabDelimitedItem(char* destination, int capacity, const char* list, int index) {
    // The list may be the destination itself, so the field is found before anything is written.
    std::string_view field;
    const bool found = findField(list, index, field);
    copyField(destination, capacity, found ? field : std::string_view());
    return found ? 1 : 0;
}

int TRH_GetTabDelimitedItemTHUNK(char* destination, int capacity, const char* list, int index) {
    std::string_view field;
    if (!findField(list, index, field))
        return 0;
    copyField(destination, capacity, field);
    return 1;
}

int TRH_GetTabDelimitedIndex(const char* item, const char* list) {
    if (!item || !list)
        return -1;
    const char* start = list;
    for (int index = 0;; ++index) {
        const char* end = std::strchr(start, '\t');
        const std::string_view field =
            end ? std::string_view(start, size_t(end - start)) : std::string_view(start);
        if (field == item)
            return index;
        if (!end)
            return -1;
        start = end + 1;
    }
}

char* TRH_ReplaceChar(char* text, char from, char to) {
    if (text)
        for (char* p = text; *p; ++p)
            if (*p == from)
                *p = to;
    return text;
}

int TRH_FileExists(const char* path) {
    try {
        return path && tilma::platform::pathExistsNoCase(path) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int TRH_CnvtAnswers(const char* in, char* out) {
    // Positions past the end of a short text read as '0'.
    const size_t length = in ? strnlen(in, 8) : 0;
    auto at = [&](size_t pos) {
        return pos < length ? in[pos] : '0';
    };
    const int twoDigitYear = (at(6) - '0') * 10 + (at(7) - '0');
    const char* century = twoDigitYear >= 80 ? "19" : "20";
    const char text[11] = {century[0], century[1], at(6), at(7), '/', at(3), at(4), '/', at(0), at(1), '\0'};
    std::memcpy(out, text, sizeof text);
    return 1;
}

int TRH_CnvtBinaryDouble(const void* source, void* destination) {
    std::memcpy(destination, source, sizeof(double));
    return 1;
}

} // extern "C"
