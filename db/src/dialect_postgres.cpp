// Statements of the desktop dialect as PostgreSQL takes them.

#include "dialect_tokens.h"

#include "tilma/platform/cp1252.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace tilma::db::dialect {

namespace {

// Column types of the desktop database and of the schema file, as PostgreSQL names them. Yes/no
// answers stay the numbers 0 and 1.
constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
    {"CHAR", "VARCHAR"}, {"SHORT", "SMALLINT"},        {"DOUBLE", "DOUBLE PRECISION"},
    {"BIT", "SMALLINT"}, {"DATETIME", "TIMESTAMP(0)"},
};

// Column names of the register that PostgreSQL reserves as keywords; statements name them bare.
constexpr std::string_view kReservedNames[] = {"Column"};

// Tables whose rows get their ID on insert. The file engines give rows that tie in an ORDER BY in
// the order they were added; PostgreSQL gives them as they lie, which an update changes.
constexpr std::string_view kTablesWithAssignedIDs[] = {"Farms", "Fields", "Field Blocks", "Events",
                                                       "Schedule"};

// The day a time without a date stands on in the desktop database.
constexpr std::string_view kTimeOnlyDay = "1899-12-30 ";

template <typename List> bool listed(const List& list, std::string_view name) {
    return std::any_of(std::begin(list), std::end(list),
                       [&](std::string_view entry) { return platform::equalsNoCase(entry, name); });
}

Token space() {
    return {Kind::Space, " "};
}
Token word(std::string_view text) {
    return {Kind::Word, std::string(text)};
}

void erase(Tokens& tokens, size_t from, size_t to) {
    tokens.erase(tokens.begin() + long(from), tokens.begin() + long(to));
}

// The next token after `at` that is not blank.
size_t after(const Tokens& tokens, size_t at) {
    return nextNonSpace(tokens, at + 1);
}

// ALTER TABLE t ADD COLUMN c ...  ->  ALTER TABLE t ADD c ...; CONSTRAINT <name> is left to the
// engine, which names it after its table (a name of the desktop dialect is unique per table only);
// AUTOINCREMENT becomes an identity; the types are renamed.
void renderDefinitions(Tokens& tokens) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (isWord(token, "ADD") && after(tokens, i) < tokens.size() &&
            isWord(tokens[after(tokens, i)], "COLUMN")) {
            erase(tokens, i + 1, after(tokens, i) + 1);
        } else if (isWord(token, "CONSTRAINT")) {
            const size_t name = after(tokens, i);
            erase(tokens, i, std::min(tokens.size(), after(tokens, name)));
            --i;
        } else if (isWord(token, "AUTOINCREMENT")) {
            const size_t start = i > 0 && tokens[i - 1].kind == Kind::Space ? i - 1 : i;
            erase(tokens, start, i + 1);
            i = start;
            for (size_t back = i; back-- > 0;)
                if (isWord(tokens[back], "PRIMARY")) {
                    tokens.insert(tokens.begin() + long(back),
                                  {word("GENERATED"), space(), word("BY"), space(), word("DEFAULT"), space(),
                                   word("AS"), space(), word("IDENTITY"), space()});
                    break;
                }
            --i;
        } else if (token.kind == Kind::Word) {
            for (const auto& [desktop, postgres] : kTypes)
                if (platform::equalsNoCase(token.text, desktop))
                    token.text = postgres;
            // Texts keep no width: like the file engines the register stores what it is given, and
            // the library cuts what it reads to the widths it reads.
            if (platform::equalsNoCase(token.text, "VARCHAR") && i + 3 < tokens.size() &&
                tokens[i + 1].text == "(" && tokens[i + 3].text == ")")
                erase(tokens, i + 1, i + 4);
        }
    }
}

bool matches(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i])
            return false;
    return true;
}

// A value for a column that is not text: the empty text means no value, and a time alone goes on
// the day the desktop database puts it on.
void renderValue(Token& literal, ColumnKind kind) {
    if (kind == ColumnKind::Text)
        return;
    if (literal.text == "''") {
        literal = word("NULL");
    } else if (kind == ColumnKind::Date) {
        if (matches(literal.text, "'99:99'"))
            literal.text = "'" + std::string(kTimeOnlyDay) + literal.text.substr(1, 5) + ":00'";
        else if (matches(literal.text, "'99:99:99'"))
            literal.text = "'" + std::string(kTimeOnlyDay) + literal.text.substr(1);
    }
}

// UPDATE t SET c = 'v', ... WHERE: each value as its column takes it.
void renderAssignments(Tokens& tokens, const ColumnKinds& kinds) {
    const auto set = setListOf(tokens);
    if (!kinds || !set)
        return;
    for (size_t i = set->first; i < tokens.size() && !isWord(tokens[i], "WHERE"); ++i) {
        if (!isName(tokens[i]))
            continue;
        const size_t equals = after(tokens, i);
        const size_t value = after(tokens, equals);
        if (value < tokens.size() && tokens[equals].text == "=" && tokens[value].kind == Kind::Literal)
            renderValue(tokens[value], kinds(set->table, nameOf(tokens[i])));
    }
}

// Whether a SELECT reads one table whose rows get their ID on insert (no join, no second table).
bool readsOneTableWithIDs(const Tokens& tokens) {
    size_t from = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (isWord(tokens[i], "JOIN") || (isWord(tokens[i], "FROM") && from != tokens.size()))
            return false;
        if (isWord(tokens[i], "FROM"))
            from = i;
    }
    const size_t table = after(tokens, from);
    const size_t next = after(tokens, table);
    return table < tokens.size() && isName(tokens[table]) &&
           listed(kTablesWithAssignedIDs, nameOf(tokens[table])) &&
           !(next < tokens.size() && (tokens[next].text == "," || tokens[next].text == "."));
}

// SELECT ... ORDER BY a, b DESC: empty values come first going up and last going down, as in the
// file engines; for one table with IDs the ID breaks ties, in the direction of the last key.
void renderOrder(Tokens& tokens) {
    size_t order = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (isWord(tokens[i], "ORDER"))
            order = i;
    const size_t by = after(tokens, order);
    if (by >= tokens.size() || !isWord(tokens[by], "BY"))
        return;
    size_t end = tokens.size();
    while (end > by && (tokens[end - 1].kind == Kind::Space || tokens[end - 1].text == ";"))
        --end;

    std::vector<size_t> keyEnds;
    int depth = 0;
    for (size_t i = by + 1; i < end; ++i) {
        depth += tokens[i].text == "(" ? 1 : tokens[i].text == ")" ? -1 : 0;
        if (depth == 0 && tokens[i].text == ",")
            keyEnds.push_back(i);
    }
    keyEnds.push_back(end);
    const bool tieByID = readsOneTableWithIDs(tokens);
    bool lastDescending = false;
    for (size_t k = keyEnds.size(); k-- > 0;) {
        size_t last = keyEnds[k];
        while (last > by && tokens[last - 1].kind == Kind::Space)
            --last;
        const bool descending = isWord(tokens[last - 1], "DESC");
        if (k + 1 == keyEnds.size())
            lastDescending = descending;
        tokens.insert(tokens.begin() + long(last),
                      {space(), word("NULLS"), space(), word(descending ? "LAST" : "FIRST")});
    }
    if (tieByID) {
        end = tokens.size();
        while (end > by && (tokens[end - 1].kind == Kind::Space || tokens[end - 1].text == ";"))
            --end;
        Tokens tie = {{Kind::Other, ","}, space(), word("ID")};
        if (lastDescending)
            tie.insert(tie.end(), {space(), word("DESC")});
        tokens.insert(tokens.begin() + long(end), tie.begin(), tie.end());
    }
}

std::string quotedName(std::string_view name) {
    std::string quoted = "\"";
    for (char c : postgreSQLName(name)) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

std::string postgreSQLName(std::string_view name) {
    std::string lower = platform::cp1252ToUtf8(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

std::string toPostgreSQL(std::string_view statement, const ColumnKinds& kinds) {
    Tokens tokens = tokenize(statement);
    const std::string first = firstWord(tokens);
    if (first == "DELETE") {
        dropDeleteColumns(tokens);
    } else if (first == "UPDATE") {
        dropSetQualifiers(tokens);
        renderAssignments(tokens, kinds);
    } else if (first == "CREATE" || first == "ALTER") {
        renderDefinitions(tokens);
    } else if (first == "SELECT") {
        renderOrder(tokens);
    }
    canonicalDates(tokens);
    std::string result;
    for (const Token& token : tokens) {
        if (token.kind == Kind::Bracketed || (token.kind == Kind::Word && listed(kReservedNames, token.text)))
            result += quotedName(nameOf(token));
        else
            result += platform::cp1252ToUtf8(token.text);
    }
    return result;
}

} // namespace tilma::db::dialect
