#include "tilma/orchard/text_file.h"

#include "MODSVC32.h"

#include <charconv>

namespace tilma::orchard {

bool TextFile::create(const std::string& name) {
    close();
    file_ = std::fopen(name.c_str(), "wb");
    return file_ != nullptr;
}

void TextFile::line(std::string_view text) {
    if (!file_)
        return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
}

void TextFile::close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

namespace {

// What printf writes of `value` with a precision of `decimals` in `form` ("%.*e" or "%.*f"). to_chars
// writes the same without printf's cost for each number; a negative precision or a number too long
// for the buffer is left to printf.
std::string written(double value, int decimals, std::chars_format form) {
    char buffer[128];
    const auto done = decimals >= 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, form, decimals)
                                    : std::to_chars_result{buffer, std::errc::invalid_argument};
    if (done.ec == std::errc())
        return std::string(buffer, done.ptr);
    return format(form == std::chars_format::scientific ? "%.*e" : "%.*f", decimals, value);
}

void alignRight(std::string& text, int width) {
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
}

} // namespace

std::string fixed(double value, int width, int decimals) {
    std::string text = written(value, decimals, std::chars_format::fixed);
    alignRight(text, width);
    return text;
}

std::string scientific(double value, int width, int decimals, int exponentDigits) {
    std::string text = written(value, decimals, std::chars_format::scientific);
    const std::size_t e = text.find_first_of("eE");
    if (e != std::string::npos && e + 2 <= text.size()) {
        // The C library writes at least two exponent digits; widen to the digits asked for.
        const std::size_t digits = text.size() - (e + 2);
        if (static_cast<int>(digits) < exponentDigits)
            text.insert(e + 2, static_cast<std::size_t>(exponentDigits) - digits, '0');
    }
    alignRight(text, width);
    return text;
}

} // namespace tilma::orchard
