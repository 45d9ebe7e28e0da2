/*
 * Converts between Windows-1252 bytes and Unicode, one byte or code point at a time and for whole
 * strings through UTF-8. A byte outside 0x80–0x9F maps to the code point of the same value. Bytes
 * inside that range go through kHighControls, which both directions share, so a byte and its code
 * point round-trip.
 */
#include "tilma/platform/cp1252.h"

#include <array>

namespace tilma::platform {
namespace {

// 0x80 to 0x9F, where Windows-1252 differs from Latin-1. Undefined bytes keep their C1 value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes; every code point that cp1252ToUnicode gives is below 0x10000.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFD for malformed input.
char32_t nextCodePoint(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    // The lead byte gives the number of continuation bytes. A continuation byte (0x80–0xBF) used
    // as a lead is malformed, and so is a lead above 0xF4.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4)
        return 0xFFFD;
    // The mask keeps the lead's payload bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A short or broken sequence leaves the offending byte unconsumed, so it is decoded again
        // as the next lead.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

} // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t codePoint) {
    // These values are the same in both sets; code points 0x80–0x9F map back only when the table
    // holds them.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (size_t k = 0; k < kHighControls.size(); ++k)
        if (kHighControls[k] == codePoint)
            return static_cast<int>(0x80 + k);
    // -1 makes utf8ToCp1252 put its replacement character.
    return -1;
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const int byte = unicodeToCp1252(nextCodePoint(text, i));
        out += byte < 0 ? replacement : static_cast<char>(byte);
    }
    return out;
}

} // namespace tilma::platform
