#include "dialect.h"

#include "tilma/platform/cp1252.h"
#include "tilma/platform/text.h"

#include <cctype>
#include <vector>

namespace tilma::db {

namespace {

enum class Kind { Space, Word, Bracketed, Literal, HashDate, Other };

struct Token {
    Kind kind;
    std::string text;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

// Length of a #M/D/YYYY# literal starting at `at` (one or two digits for month and day), or 0.
size_t hashDateLength(std::string_view s, size_t at) {
    size_t i = at + 1;
    auto digits = [&](size_t least, size_t most) {
        size_t n = 0;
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

// Splits a statement into tokens whose texts, joined, give the statement back unchanged.
std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size()) {
        const size_t start = i;
        Kind kind = Kind::Other;
        const char c = s[i];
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
            i = close == std::string_view::npos ? s.size() : close + 1;
        } else if (c == '\'') {
            // A literal runs to the next lone apostrophe; a doubled one stands for itself.
            kind = Kind::Literal;
            ++i;
            while (i < s.size()) {
                if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
                    i += 2;
                } else if (s[i] == '\'') {
                    ++i;
                    break;
                } else {
                    ++i;
                }
            }
        } else if (c == '#' && hashDateLength(s, i) > 0) {
            kind = Kind::HashDate;
            i += hashDateLength(s, i);
        } else {
            ++i;
        }
        tokens.push_back({kind, std::string(s.substr(start, i - start))});
    }
    return tokens;
}

// The name a word or bracketed token stands for.
std::string_view nameOf(const Token& token) {
    std::string_view name = token.text;
    if (token.kind == Kind::Bracketed) {
        name.remove_prefix(1);
        if (!name.empty() && name.back() == ']')
            name.remove_suffix(1);
    }
    return name;
}

bool isWord(const Token& token, std::string_view word) {
    return token.kind == Kind::Word && platform::equalsNoCase(token.text, word);
}

size_t nextNonSpace(const std::vector<Token>& tokens, size_t from) {
    while (from < tokens.size() && tokens[from].kind == Kind::Space)
        ++from;
    return from;
}

// DELETE <anything> FROM  ->  DELETE FROM
void dropDeleteColumns(std::vector<Token>& tokens, size_t deleteAt) {
    for (size_t i = deleteAt + 1; i < tokens.size(); ++i) {
        if (!isWord(tokens[i], "FROM"))
            continue;
        if (nextNonSpace(tokens, deleteAt + 1) != i) {
            tokens.erase(tokens.begin() + long(deleteAt) + 1, tokens.begin() + long(i));
            tokens.insert(tokens.begin() + long(deleteAt) + 1, Token{Kind::Space, " "});
        }
        return;
    }
}

// UPDATE t SET t.a = ..., t.b = ... WHERE  ->  UPDATE t SET a = ..., b = ... WHERE
void dropSetQualifiers(std::vector<Token>& tokens, size_t updateAt) {
    const size_t targetAt = nextNonSpace(tokens, updateAt + 1);
    if (targetAt >= tokens.size())
        return;
    const std::string target(nameOf(tokens[targetAt]));
    size_t i = targetAt + 1;
    while (i < tokens.size() && !isWord(tokens[i], "SET"))
        ++i;
    for (++i; i < tokens.size() && !isWord(tokens[i], "WHERE");) {
        const bool qualifier = (tokens[i].kind == Kind::Word || tokens[i].kind == Kind::Bracketed) &&
                               platform::equalsNoCase(nameOf(tokens[i]), target) && i + 1 < tokens.size() &&
                               tokens[i + 1].text == ".";
        if (qualifier)
            tokens.erase(tokens.begin() + long(i), tokens.begin() + long(i) + 2);
        else
            ++i;
    }
}

// #M/D/YYYY#  ->  'YYYY-MM-DD 00:00:00'
std::string hashDateToLiteral(std::string_view hash) {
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

std::string toSQLite(std::string_view statement) {
    std::vector<Token> tokens = tokenize(statement);
    const size_t first = nextNonSpace(tokens, 0);
    if (first < tokens.size() && isWord(tokens[first], "DELETE"))
        dropDeleteColumns(tokens, first);
    else if (first < tokens.size() && isWord(tokens[first], "UPDATE"))
        dropSetQualifiers(tokens, first);

    std::string result;
    result.reserve(statement.size() + 16);
    for (Token& token : tokens) {
        if (token.kind == Kind::HashDate)
            token.text = hashDateToLiteral(token.text);
        else if (token.kind == Kind::Literal)
            canonicalDate(token.text);
        result += token.text;
    }
    return platform::cp1252ToUtf8(result);
}

} // namespace

Engine engineFromName(std::string_view dbmsName) {
    for (size_t i = 0; i + 6 <= dbmsName.size(); ++i)
        if (platform::equalsNoCase(dbmsName.substr(i, 6), "SQLite"))
            return Engine::SQLite;
    return Engine::Desktop;
}

std::string toEngine(Engine engine, std::string_view statement) {
    return engine == Engine::SQLite ? toSQLite(statement) : std::string(statement);
}

std::string fromEngine(Engine engine, std::string_view value) {
    return engine == Engine::SQLite ? platform::utf8ToCp1252(value) : std::string(value);
}

} // namespace tilma::db
