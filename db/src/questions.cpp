// Registering the questions a model asks, their answer columns and list items, and help files.

#include "TILMADB32.h"
#include "list_items.h"
#include "operation.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <optional>

using namespace tilma::db;

namespace {

constexpr int kAddItems = 1007;
constexpr int kRemoveItems = 1008;
constexpr int kListQuestion = 7;
constexpr int kFirstTypeWithoutAnswer = 100;
constexpr int kEventLevel = 11;

struct Question {
    std::string_view key, question, help;
    int type, parameter;
    double minimum, maximum;
};

struct LevelTables {
    const char* answers;   // where the answer columns live
    const char* questions; // where the question rows live
};

std::optional<LevelTables> tablesOf(int level) {
    switch (level) {
    case 1:
        return LevelTables{"Farms", "Farms Columns"};
    case 2:
        return LevelTables{"Fields", "Fields Columns"};
    case 3:
        return LevelTables{"Field Blocks", "Field Blocks Columns"};
    default:
        return std::nullopt;
    }
}

// The type of an answer column, or nullopt for a question without one (a caption row).
std::optional<std::string> columnClause(int type, int parameter) {
    switch (type) {
    case 1:
        return " CHAR(" + formatInteger(parameter) + ")";
    case 2:
        return " SHORT";
    case 3:
        return " DOUBLE";
    case 4:
        return " BIT";
    case 5:
    case 6:
        return " DATETIME";
    case 7:
        return " CHAR(30)";
    default:
        return std::nullopt;
    }
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return result;
}

std::string_view helpText(std::string_view help) {
    return help.empty() ? std::string_view(" ") : help;
}

void createItemTable(const Question& q) {
    if (q.type == kListQuestion) // refused when it exists
        execute(kAnyFreeSlot, Statement("CREATE TABLE [_")
                                  << Bracketed{q.key}
                                  << "] (ITEM CHAR(30) CONSTRAINT MyConstraint PRIMARY KEY);");
}

int insertQuestion(const char* table, const Question& q) {
    const int result =
        execute(
            kAnyFreeSlot,
            Statement("INSERT INTO [")
                << table
                << "] ( [Column], [Question], [Help], [Type], [Parameter], [Miniumn], [Maxiumn] ) SELECT '"
                << Quoted{q.key} << "' AS NewColumn, '" << Quoted{q.question} << "' AS NewQuestion, '"
                << Quoted{helpText(q.help)} << "' AS NewHelp," << formatInteger(q.type) << " AS NewType,"
                << formatInteger(q.parameter) << " AS NewParameter," << formatReal(q.minimum)
                << " AS NewMiniumn," << formatReal(q.maximum) << " AS NewMaxiumn;");
    createItemTable(q);
    return result;
}

// The condition on a question row that holds the question as given: its key, texts and values.
Statement& matchingRow(Statement& statement, const Question& q) {
    return statement << "(Column='" << Quoted{q.key} << "') AND (Question = '" << Quoted{q.question}
                     << "') AND (Help = '" << Quoted{helpText(q.help)} << "') AND (Type = '"
                     << formatInteger(q.type) << "') AND (Parameter = '" << formatInteger(q.parameter)
                     << "') AND (Miniumn = '" << formatReal(q.minimum) << "') AND (Maxiumn = '"
                     << formatReal(q.maximum) << "')";
}

// True when the table holds the question's row as given. Most runs register the questions they
// registered before: the look then spares an update that would hold the register's lock, and keep
// every other run waiting, to write nothing new. A row that cannot be read counts as different.
bool rowHolds(const char* table, const Question& q) {
    Statement select("SELECT COUNT(*) FROM [");
    select << table << "] WHERE ";
    const int slot = open(kAnyFreeSlot, matchingRow(select, q) << ";");
    if (slot < 0)
        return false;
    const bool held = fetch(slot) && columnText(slot, 1) != "0";
    close(slot);
    return held;
}

int updateRow(const char* table, const Question& q, long& changed) {
    if (rowHolds(table, q)) {
        changed = 1;
        return 1;
    }
    return execute(kAnyFreeSlot,
                   Statement("UPDATE [")
                       << table << "] SET Question = '" << Quoted{q.question} << "', Help = '"
                       << Quoted{helpText(q.help)} << "', Type = '" << formatInteger(q.type)
                       << "', Parameter = '" << formatInteger(q.parameter) << "', Miniumn = '"
                       << formatReal(q.minimum) << "', Maxiumn = '" << formatReal(q.maximum)
                       << "' WHERE (Column='" << Quoted{q.key} << "');",
                   changed);
}

// Updates the question's row, inserting it when there is none: 1, or 2 when the update failed.
int updateQuestion(const char* table, const Question& q) {
    long changed = 0;
    if (updateRow(table, q, changed) != 1)
        return 2;
    if (changed == 0)
        insertQuestion(table, q);
    else
        createItemTable(q);
    return 1;
}

// Whether the table has the column (names compare without regard to case); nullopt when its
// column list cannot be read.
std::optional<bool> hasColumn(const char* table, std::string_view column) {
    const auto columns = tableColumns(table);
    if (!columns)
        return std::nullopt;
    return std::any_of(columns->begin(), columns->end(), [&](const std::string& existing) {
        return tilma::platform::equalsNoCase(existing, column);
    });
}

// Adds the answer column with its question row: 1 added, 4 it existed, 2 failed or the column list
// could not be read. Another desktop may add the same column between the look and the addition: a
// refused addition of a column that is there now counts as finding it.
int addAnswerColumn(const LevelTables& tables, const Question& q, const std::string& clause) {
    const std::string column = upper(q.key);
    const auto existed = hasColumn(tables.answers, column);
    if (!existed)
        return 2;
    if (*existed)
        return 4;
    {
        // Another desktop sees the column and its question row together, or neither.
        Transaction together;
        if (execute(kAnyFreeSlot, Statement("ALTER TABLE [")
                                      << tables.answers << "] ADD COLUMN [" << Bracketed{column} << "]"
                                      << clause << ";") == 1) {
            insertQuestion(tables.questions, q);
            together.commit();
            return 1;
        }
    }
    return hasColumn(tables.answers, column).value_or(false) ? 4 : 2;
}

int registerQuestion(int level, const Question& q) {
    if (q.type == kAddItems) {
        addListItems(q.key, q.question);
        return 1;
    }
    if (q.type == kRemoveItems) {
        clearListItems(q.key);
        return 1;
    }
    if (level == kEventLevel) {
        insertQuestion("Events Columns", q);
        return 1;
    }
    const auto tables = tablesOf(level);
    if (!tables)
        return 2;
    if (q.type >= kFirstTypeWithoutAnswer) {
        insertQuestion(tables->questions, q);
        updateQuestion(tables->questions, q);
        return 2;
    }
    const auto clause = columnClause(q.type, q.parameter);
    if (!clause) {
        // A caption row has no answer column, only its question row: 1 new, 4 known.
        long changed = 0;
        if (updateRow(tables->questions, q, changed) != 1)
            return 2;
        return changed > 0 ? 4 : insertQuestion(tables->questions, q);
    }
    const int added = addAnswerColumn(*tables, q, *clause);
    if (added == 1)
        return 1;
    const int updated = updateQuestion(tables->questions, q);
    return updated == 1 ? added : updated;
}

} // namespace

extern "C" {

int TDB_Register(int level, const char* key, const char* question, const char* help, const char* /*reserved*/,
                 int type, int parameter, double minimum, double maximum) {
    return whenConnected(0, 2, [&] {
        return registerQuestion(
            level, Question{text(key), text(question), text(help), type, parameter, minimum, maximum});
    });
}

int TDB_RegisterHelpFile(const char* fileName, const char* title) {
    return whenConnected([&] {
        // A help file registered as it is already: nothing to write (see rowHolds).
        const int known = open(kGeneralSlot, Statement("SELECT COUNT(*) FROM HelpFiles WHERE (FileName='")
                                                 << Quoted{text(fileName)} << "') AND (Name='"
                                                 << Name{text(title)} << "');");
        if (known >= 0) {
            const bool held = fetch(known) && columnText(known, 1) != "0";
            close(known);
            if (held)
                return 1;
        }
        const int inserted =
            execute(kGeneralSlot, Statement("INSERT INTO HelpFiles ( FileName, Name ) SELECT '")
                                      << Quoted{text(fileName)} << "' AS NewFileName, '" << Name{text(title)}
                                      << "' AS NewName;");
        if (inserted == 1)
            return 1;
        return execute(kGeneralSlot, Statement("UPDATE HelpFiles SET HelpFiles.Name = '")
                                         << Name{text(title)} << "' WHERE (HelpFiles.FileName='"
                                         << Quoted{text(fileName)} << "');");
    });
}

} // extern "C"
