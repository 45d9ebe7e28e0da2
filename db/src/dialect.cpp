/*
 * Translates statements written in the desktop dialect into the dialect of the connected engine,
 * and converts texts read back. engineFromName picks the engine from the driver's DBMS name.
 * toEngine sends SQLite statements through a token pass that drops DELETE column lists and UPDATE
 * qualifiers, rewrites dates and converts to UTF-8, and hands PostgreSQL to toPostgreSQL with the
 * column kinds. scriptStatements splits a schema script into statements, and schemaPreamble adds
 * what PostgreSQL needs first.
 */
#include "dialect.h"
#include "dialect_tokens.h"

#include "tilma/platform/cp1252.h"
#include "tilma/platform/text.h"

namespace tilma::db {

using namespace dialect;

namespace {

std::string toSQLite(std::string_view statement) {
    // Working on tokens keeps the rewrites out of string literals and bracketed names.
    Tokens tokens = tokenize(statement);
    const std::string first = firstWord(tokens);
    if (first == "DELETE")
        dropDeleteColumns(tokens);
    else if (first == "UPDATE")
        dropSetQualifiers(tokens);
    canonicalDates(tokens);
    // The text is converted only after joining, so every rewrite sees Windows-1252 text.
    return platform::cp1252ToUtf8(join(tokens));
}

bool isUtf8Engine(Engine engine) {
    return engine == Engine::SQLite || engine == Engine::PostgreSQL;
}

} // namespace

Engine engineFromName(std::string_view dbmsName) {
    // A case-insensitive substring test, so a name that merely contains "SQLite" anywhere still
    // matches.
    const auto mentions = [&](std::string_view name) {
        for (size_t i = 0; i + name.size() <= dbmsName.size(); ++i)
            if (platform::equalsNoCase(dbmsName.substr(i, name.size()), name))
                return true;
        return false;
    };
    // SQLite is checked first, so a name mentioning both engines counts as SQLite.
    if (mentions("SQLite"))
        return Engine::SQLite;
    if (mentions("PostgreSQL"))
        return Engine::PostgreSQL;
    return Engine::Desktop;
}

std::string toEngine(Engine engine, std::string_view statement, const ColumnKinds& kinds) {
    switch (engine) {
    case Engine::SQLite:
        return toSQLite(statement);
    case Engine::PostgreSQL:
        return toPostgreSQL(statement, kinds);
    default:
        return std::string(statement);
    }
}

// Only the two UTF-8 engines have their values converted back; Desktop texts are already
// Windows-1252.
std::string fromEngine(Engine engine, std::string_view value) {
    return isUtf8Engine(engine) ? platform::utf8ToCp1252(value) : std::string(value);
}

std::string catalogName(Engine engine, std::string_view table) {
    // For PostgreSQL a table name is converted and lowercased with ASCII rules only, e.g. "Field
    // Blocks" becomes "field blocks".
    return engine == Engine::PostgreSQL ? postgreSQLName(table) : toEngine(engine, table);
}

std::vector<std::string> scriptStatements(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    const auto finish = [&] {
        const std::string_view trimmed = platform::trimmed(current);
        // Empty pieces are skipped; for example "A; ;B" gives just "A" and "B".
        if (!trimmed.empty())
            statements.emplace_back(trimmed);
        current.clear();
    };
    // A ';' inside a literal, bracketed name or comment is part of that token, so only a bare
    // semicolon ends a statement.
    for (const Token& token : tokenize(script)) {
        if (token.kind == Kind::Comment)
            continue;
        if (token.kind == Kind::Other && token.text == ";")
            finish();
        else
            current += token.text;
    }
    // This catches a last statement that has no closing semicolon.
    finish();
    return statements;
}

std::vector<std::string> schemaPreamble(Engine engine) {
    if (engine != Engine::PostgreSQL)
        return {};
    // Case-insensitive and accent-sensitive, as the text keys of the register compare.
    return {"CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', "
            "deterministic = false)"};
}

} // namespace tilma::db
