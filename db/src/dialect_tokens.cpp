/*
 * Splits statement text into tokens: runs of blanks, words, bracketed names, quoted literals, line
 * comments, #M/D/YYYY# dates, and single characters of any other kind. Each character lands in
 * exactly one token, in order, so join gives back the input unchanged. The rewriting helpers edit
 * the token vector in place before it is joined. They find their places through firstWord,
 * nextNonSpace, isWord and nameOf, and canonicalDates puts every date literal into one form.
 */
#include "dialect_tokens.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <cctype>

namespace tilma::db::dialect {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as word characters, so Windows-1252 letters stay inside their word.
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

// Length of a #M/D/YYYY# literal starting at `at` (one or two digits for month and day), or 0.
size_t hashDateLength(std::string_view s, size_t at) {
    // i starts just after the '#'. One-digit month and day with a four-digit year gives
    // 1+1+1+1+4+1 plus the opening '#', a length of 10.
    size_t i = at + 1;
    auto digits = [&](size_t least, size_t most) {
        size_t n = 0;
        // The most bound stops the count, so a three-digit month fails at the following
        // expect('/').
        while (i < s.size() && isDigit(s[i]) && n < most) {
            ++i;
            ++n;
        }
        return n >= least;
    };
    auto expect = [&](char c) {
        return i < s.size() && s[i++] == c;
    };
    if (digits(1, 2) && expect('/') && digits(1, 2) && expect('/') && digits(4, 4) && expect('#'))
        return i - at;
    return 0;
}

// #M/D/YYYY#  ->  'YYYY-MM-DD 00:00:00'
std::string hashDateToLiteral(std::string_view hash) {
    // The '#'s are stripped and the two slashes split month, day and year. The year moves first,
    // and a one-digit part such as 7 becomes 07.
    std::string_view inner = hash.substr(1, hash.size() - 2);
    const size_t first = inner.find('/');
    const size_t second = inner.find('/', first + 1);
    auto twoDigits = [](std::string_view part) {
        return part.size() == 1 ? "0" + std::string(part) : std::string(part);
    };
    return "'" + std::string(inner.substr(second + 1)) + "-" + twoDigits(inner.substr(0, first)) + "-" +
           twoDigits(inner.substr(first + 1, second - first - 1)) + " 00:00:00'";
}

// 'YYYY/MM/DD HH:MM:SS'  ->  'YYYY-MM-DD HH:MM:SS'
void canonicalDate(std::string& literal) {
    // Only this exact 21-character shape matches. Positions 5 and 8 are the two slashes after the
    // quote, the year and the month.
    static constexpr std::string_view pattern = "'9999/99/99 99:99:99'";
    if (literal.size() != pattern.size())
        return;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = pattern[i] == '9';
        if (digit ? !isDigit(literal[i]) : literal[i] != pattern[i])
            return;
    }
    literal[5] = '-';
    literal[8] = '-';
}

} // namespace

Tokens tokenize(std::string_view s) {
    Tokens tokens;
    size_t i = 0;
    while (i < s.size()) {
        const size_t start = i;
        Kind kind = Kind::Other;
        const char c = s[i];
        // Every branch advances i by at least one, so the loop always ends.
        if (std::isspace(static_cast<unsigned char>(c))) {
            kind = Kind::Space;
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
        } else if (isWordChar(c)) {
            kind = Kind::Word;
            while (i < s.size() && isWordChar(s[i]))
                ++i;
        } else if (c == '[') {
            kind = Kind::Bracketed;
            const size_t close = s.find(']', i);
            // A bracket with no ']' takes the rest of the text.
            i = close == std::string_view::npos ? s.size() : close + 1;
        } else if (c == '\'') {
            // A literal runs to the next lone apostrophe; a doubled one stands for itself.
            kind = Kind::Literal;
            ++i;
            while (i < s.size()) {
                // A doubled apostrophe stays inside the literal, so 'it''s' is one token. An
                // unterminated literal runs to the end of the text.
                if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
                    i += 2;
                } else if (s[i] == '\'') {
                    ++i;
                    break;
                } else {
                    ++i;
                }
            }
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            kind = Kind::Comment; // to the end of its line
            const size_t end = s.find('\n', i);
            // The comment stops before the newline, which then starts a Space token.
            i = end == std::string_view::npos ? s.size() : end;
        } else if (c == '#' && hashDateLength(s, i) > 0) {
            kind = Kind::HashDate;
            i += hashDateLength(s, i);
        } else {
            // Punctuation such as ';', ',', '.', '(' and '=' each becomes its own token, and the
            // callers compare against these one-character texts.
            ++i;
        }
        tokens.push_back({kind, std::string(s.substr(start, i - start))});
    }
    return tokens;
}

std::string join(const Tokens& tokens) {
    std::string result;
    for (const Token& token : tokens)
        result += token.text;
    return result;
}

std::string_view nameOf(const Token& token) {
    std::string_view name = token.text;
    if (token.kind == Kind::Bracketed) {
        name.remove_prefix(1);
        // A bracketed name with no closing ']' is still read without its '['.
        if (!name.empty() && name.back() == ']')
            name.remove_suffix(1);
    }
    return name;
}

bool isName(const Token& token) {
    return token.kind == Kind::Word || token.kind == Kind::Bracketed;
}

bool isWord(const Token& token, std::string_view word) {
    return token.kind == Kind::Word && platform::equalsNoCase(token.text, word);
}

// The result is tokens.size() when only blanks remain, so callers test against the size before
// indexing.
size_t nextNonSpace(const Tokens& tokens, size_t from) {
    while (from < tokens.size() && tokens[from].kind == Kind::Space)
        ++from;
    return from;
}

std::string firstWord(const Tokens& tokens) {
    const size_t first = nextNonSpace(tokens, 0);
    // The result is empty when the statement does not start with a word, so no rewrite branch
    // applies.
    if (first >= tokens.size() || tokens[first].kind != Kind::Word)
        return {};
    std::string word = tokens[first].text;
    for (char& c : word)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

void dropDeleteColumns(Tokens& tokens) {
    const size_t deleteAt = nextNonSpace(tokens, 0);
    // Only the first FROM word counts; a FROM inside a literal is not a Word token. If there is no
    // FROM, the tokens stay unchanged.
    for (size_t i = deleteAt + 1; i < tokens.size(); ++i) {
        if (!isWord(tokens[i], "FROM"))
            continue;
        // Whatever stands between DELETE and FROM is replaced by one blank. For example, "DELETE
        // t.* FROM t" becomes "DELETE FROM t".
        if (nextNonSpace(tokens, deleteAt + 1) != i) {
            tokens.erase(tokens.begin() + long(deleteAt) + 1, tokens.begin() + long(i));
            tokens.insert(tokens.begin() + long(deleteAt) + 1, Token{Kind::Space, " "});
        }
        return;
    }
}

std::optional<SetList> setListOf(const Tokens& tokens) {
    // The target is the second non-blank token, the one after UPDATE. first points past SET, or to
    // the end when there is no SET.
    const size_t targetAt = nextNonSpace(tokens, nextNonSpace(tokens, 0) + 1);
    if (targetAt >= tokens.size())
        return std::nullopt;
    size_t i = targetAt + 1;
    while (i < tokens.size() && !isWord(tokens[i], "SET"))
        ++i;
    return SetList{std::string(nameOf(tokens[targetAt])), std::min(i + 1, tokens.size())};
}

void dropSetQualifiers(Tokens& tokens) {
    const auto set = setListOf(tokens);
    if (!set)
        return;
    // The loop stops at WHERE, so qualifiers in the condition stay. After an erase, i is not
    // advanced because the next token has moved into place. For example, "SET t.c = t.d" becomes
    // "SET c = d".
    for (size_t i = set->first; i < tokens.size() && !isWord(tokens[i], "WHERE");) {
        const bool qualifier = isName(tokens[i]) && platform::equalsNoCase(nameOf(tokens[i]), set->table) &&
                               i + 1 < tokens.size() && tokens[i + 1].text == ".";
        if (qualifier)
            tokens.erase(tokens.begin() + long(i), tokens.begin() + long(i) + 2);
        else
            ++i;
    }
}

void canonicalDates(Tokens& tokens) {
    for (Token& token : tokens) {
        if (token.kind == Kind::HashDate) {
            token.text = hashDateToLiteral(token.text);
            // A converted hash date becomes a Literal, so later passes treat it as a quoted value.
            token.kind = Kind::Literal;
        } else if (token.kind == Kind::Literal) {
            canonicalDate(token.text);
        }
    }
}

} // namespace tilma::db::dialect
