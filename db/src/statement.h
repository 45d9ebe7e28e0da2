#pragma once

#include "tilma/platform/text.h"

#include <string>
#include <string_view>

// Statement assembly: fixed pieces of SQL with argument texts between them. Each kind of argument
// says how it is placed, so that no argument can end the literal or name it stands in and change
// what the statement does.
namespace tilma::db {

// A null argument reads as the empty text.
inline std::string_view text(const char* value) {
    return value ? std::string_view(value) : std::string_view();
}

// A text placed as given between the quotes of its pieces: apostrophes are doubled.
struct Quoted {
    std::string_view text;
};
// A name typed by the user (farm, field, archive, model and help-file titles): each apostrophe is
// stored as 0x92, the typographic one, so the text reads the same and needs no quoting.
struct Name {
    std::string_view text;
};
// An ID placed without quotes: it must be a whole number, otherwise the statement is invalid.
struct Id {
    std::string_view text;
};
// A column or table name placed between the brackets of its pieces: it may not hold ']'.
struct Bracketed {
    std::string_view text;
};

class Statement {
public:
    Statement() = default;
    explicit Statement(std::string_view piece) : text_(piece) {}

    Statement& operator<<(std::string_view piece);
    Statement& operator<<(const char* piece) { return *this << std::string_view(piece); }
    Statement& operator<<(const std::string& piece) { return *this << std::string_view(piece); }
    Statement& operator<<(Quoted value);
    Statement& operator<<(Name value);
    Statement& operator<<(Id value);
    Statement& operator<<(Bracketed value);

    // False when an argument was refused; such a statement is never run.
    bool valid() const { return valid_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    bool valid_ = true;
};

// True for an optional minus sign followed by one or more digits.
bool isWholeNumber(std::string_view text);

// Numbers in statements: integers as "%i", reals as "%e".
std::string formatInteger(int value);
std::string formatReal(double value);

// The text with every apostrophe replaced by `replacement`.
std::string replaceApostrophes(std::string_view text, char replacement);

// Removes trailing blanks in place.
void removeTrailingBlanks(std::string& text);

// A database value of the form YYYY-MM-DD HH:MM:SS becomes the date text YYYY/MM/DD HH:MM:SS;
// anything else is returned unchanged.
std::string toDateText(std::string value);

// Date text YYYY/MM/DD HH:MM:SS to the #MM/DD/YYYY# literal. A text too short for its positions gives
// the empty text.
std::string dateTextToHashLiteral(std::string_view dateText);

// Item `index` (from 0) of a tab-separated list; the empty text past its end.
using platform::tabItem;

// The text cut to at most `width` characters.
inline std::string cutTo(std::string value, size_t width) {
    if (value.size() > width)
        value.resize(width);
    return value;
}

} // namespace tilma::db
