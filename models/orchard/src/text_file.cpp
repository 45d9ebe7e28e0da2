#include "tilma/orchard/text_file.h"

#include "MODSVC32.h"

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

std::string scientific(double value, int width, int decimals, int exponentDigits) {
    std::string text = format("%.*e", decimals, value);
    const std::size_t e = text.find_first_of("eE");
    if (e != std::string::npos && e + 2 <= text.size()) {
        // The C library writes at least two exponent digits; widen to the digits asked for.
        const std::string digits = text.substr(e + 2);
        if (static_cast<int>(digits.size()) < exponentDigits)
            text = text.substr(0, e + 2) +
                   std::string(static_cast<std::size_t>(exponentDigits) - digits.size(), '0') + digits;
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace tilma::orchard
