#pragma once

#include "tilma/modelkit/text.h"

#include <cstdio>
#include <string>
#include <string_view>

// The models' data files (".ODD"): plain text, one table row or graph point per line, written in
// the current folder and read by the report compiler.
namespace tilma::orchard {

class TextFile {
public:
    TextFile() = default;
    ~TextFile() { close(); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Creates (or empties) the file; false when it cannot be created.
    bool create(const std::string& name);
    // Writes one line and its line break; nothing when the file is not open.
    void line(std::string_view text);
    void close();
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

// The model kit's helpers, as the frame and its models call them.
using modelkit::format;
using modelkit::tabItem;

// A number in scientific notation with `decimals` digits after the point and an exponent of at least
// `exponentDigits` digits, right-aligned in `width` characters: 12.5 with 14 decimals, four exponent
// digits and width 23 gives " 1.25000000000000e+0001".
std::string scientific(double value, int width, int decimals, int exponentDigits);

// A number with `decimals` digits after the point, right-aligned in `width` characters: what
// printf's "%*.*f" writes.
std::string fixed(double value, int width, int decimals);

} // namespace tilma::orchard
