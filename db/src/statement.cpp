/*
 * Assembles SQL text piece by piece. Fixed pieces are appended as they are, while each argument
 * wrapper is placed by its own rule: apostrophes are doubled or replaced, or the statement is
 * marked invalid when an ID is not a whole number or a bracketed name holds ']'. Once invalid, a
 * statement stays invalid however many pieces follow. The free functions format numbers for
 * statements and convert database date values to date text and date text to #MM/DD/YYYY# literals.
 */
#include "statement.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <cstdio>

namespace tilma::db {

namespace {
constexpr char kTypographicApostrophe = '\x92';
} // namespace

Statement& Statement::operator<<(std::string_view piece) {
    text_.append(piece);
    return *this;
}

// Doubling keeps the argument inside its literal: it's becomes it''s.
Statement& Statement::operator<<(Quoted value) {
    for (char c : value.text) {
        text_.push_back(c);
        if (c == '\'')
            text_.push_back('\'');
    }
    return *this;
}

Statement& Statement::operator<<(Name value) {
    text_.append(replaceApostrophes(value.text, kTypographicApostrophe));
    return *this;
}

// The refused text is still appended; valid_ goes to false and never back, so open refuses the
// whole statement.
Statement& Statement::operator<<(Id value) {
    if (!isWholeNumber(value.text))
        valid_ = false;
    text_.append(value.text);
    return *this;
}

Statement& Statement::operator<<(Bracketed value) {
    if (value.text.find(']') != std::string_view::npos)
        valid_ = false;
    text_.append(value.text);
    return *this;
}

bool isWholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string formatInteger(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", value);
    return buffer;
}

std::string formatReal(double value) {
    char buffer[32]; // %e never needs more than "-1.797693e+308"
    std::snprintf(buffer, sizeof buffer, "%e", value);
    return buffer;
}

std::string replaceApostrophes(std::string_view text, char replacement) {
    std::string result(text);
    for (char& c : result)
        if (c == '\'')
            c = replacement;
    return result;
}

void removeTrailingBlanks(std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    // An empty or all-blank text finds npos and is emptied.
    text.resize(end == std::string::npos ? 0 : end + 1);
}

std::string toDateText(std::string value) {
    // Positions 4, 7, 13 and 16 must hold the separators of a YYYY-MM-DD HH:MM:SS value; only the
    // two date dashes change, and the time part is kept.
    if (value.size() >= 17 && value[4] == '-' && value[7] == '-' && value[13] == ':' && value[16] == ':') {
        value[4] = '/';
        value[7] = '/';
    }
    return value;
}

// Fields are taken by position only (MM from 5-6, DD from 8-9, YYYY from 0-3), so the separators
// are not checked and any text of ten or more characters gives a literal.
std::string dateTextToHashLiteral(std::string_view dateText) {
    if (dateText.size() < 10)
        return {};
    std::string result = "#";
    result += dateText.substr(5, 2);
    result += '/';
    result += dateText.substr(8, 2);
    result += '/';
    result += dateText.substr(0, 4);
    return result + "#";
}

} // namespace tilma::db
