/*
 * Small ASCII text helpers for the platform layer: case-blind comparison, copying into a caller's
 * fixed buffer with truncation, splitting tab-separated lists and lines, picking one tab item,
 * quoting control bytes for display, and trimming blanks. The functions share no state, and the
 * two helpers in the anonymous namespace serve comparison and trimming. Returned string_views
 * point into the caller's input and are valid only as long as it is.
 */
#include "tilma/platform/text.h"

#include <cstring>

namespace tilma::platform {

namespace {
char lowerAscii(char c) {
    // Only ASCII A to Z are folded, and bytes above 0x7F compare as they are, so no locale affects
    // the result.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

int copyBounded(char* buffer, int capacity, std::string_view text) {
    if (!buffer || capacity < 1)
        return 0;
    // One byte is kept for the terminator: capacity 5 with "abcdefghij" copies 4 bytes and returns
    // 4.
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

std::vector<std::string_view> splitTabList(std::string_view list) {
    std::vector<std::string_view> items;
    for (;;) {
        const size_t tab = list.find('\t');
        // Taking npos as the length takes the rest, so the last item is always added, even when
        // empty: "a\t" gives "a" and "", and an empty list gives one empty item.
        items.push_back(list.substr(0, tab));
        if (tab == std::string_view::npos)
            return items;
        list.remove_prefix(tab + 1);
    }
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A final newline adds no empty line after it, and empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string_view tabItem(std::string_view list, int index) {
    if (index < 0)
        return {};
    // Skips index items, so an index past the last item gives an empty view, the same as an empty
    // item.
    for (int item = 0; item < index; ++item) {
        const size_t tab = list.find('\t');
        if (tab == std::string_view::npos)
            return {};
        list.remove_prefix(tab + 1);
    }
    return list.substr(0, list.find('\t'));
}

std::string printable(std::string_view text, std::size_t limit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Control bytes and DEL become \xHH in upper-case hex, so ESC gives \x1B; tabs and line
        // ends are escaped as well.
        if (byte < 0x20 || byte == 0x7F)
            out.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
        else
            out.push_back(text[i]);
    }
    // Text cut at limit is marked with "...".
    if (text.size() > limit)
        out += "...";
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace tilma::platform
