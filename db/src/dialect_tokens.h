#pragma once

#include "dialect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces a statement is cut into for translation, and the rewrites every engine other than the
// desktop one needs. Joined again, the token texts give the statement back unchanged.
namespace tilma::db::dialect {

enum class Kind { Space, Word, Bracketed, Literal, HashDate, Comment, Other };

struct Token {
    Kind kind;
    std::string text;
};
using Tokens = std::vector<Token>;

Tokens tokenize(std::string_view statement);
std::string join(const Tokens& tokens);

// The name a word or bracketed token stands for.
std::string_view nameOf(const Token& token);
bool isName(const Token& token);
bool isWord(const Token& token, std::string_view word);
// The first token from `from` on that is not blank; tokens.size() when there is none.
size_t nextNonSpace(const Tokens& tokens, size_t from);
// The statement's first word, upper-case; empty when it starts otherwise.
std::string firstWord(const Tokens& tokens);

// UPDATE t SET ...: the table t and the first token after SET (the end when there is no SET).
struct SetList {
    std::string table;
    size_t first;
};
std::optional<SetList> setListOf(const Tokens& tokens);

// DELETE <anything> FROM  ->  DELETE FROM
void dropDeleteColumns(Tokens& tokens);
// UPDATE t SET t.a = ..., t.b = ... WHERE  ->  UPDATE t SET a = ..., b = ... WHERE
void dropSetQualifiers(Tokens& tokens);
// #M/D/YYYY#  ->  'YYYY-MM-DD 00:00:00', and 'YYYY/MM/DD HH:MM:SS'  ->  'YYYY-MM-DD HH:MM:SS'
void canonicalDates(Tokens& tokens);

// The PostgreSQL rendering (dialect_postgres.cpp), and a name as PostgreSQL keeps it: lower case,
// so that names compare without regard to case as in the desktop engines.
std::string toPostgreSQL(std::string_view statement, const ColumnKinds& kinds);
std::string postgreSQLName(std::string_view name);

} // namespace tilma::db::dialect
