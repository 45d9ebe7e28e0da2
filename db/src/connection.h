#pragma once

#include "dialect.h"
#include "statement.h"

#include <sql.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one connection of the process and its five statement slots.
namespace tilma::db {

inline constexpr int kSlotCount = 5;
inline constexpr int kGeneralSlot = 0; // most operations; the cursor lists keep their rows here
inline constexpr int kArchiveSlot = 1; // the archive cursor
inline constexpr int kAnyFreeSlot = -1;

// The ODBC handles of the connection, counted by its users.
struct OdbcHandles {
    bool connected = false;
    int users = 0;
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    std::array<SQLHSTMT, kSlotCount> statements{}; // one per slot; null when the slot is free
    Engine engine = Engine::Desktop;
    std::string lastStatementError; // the driver's message for the last statement that failed
};

OdbcHandles& odbc();
inline bool isConnected() {
    return odbc().connected;
}

int connect();
int disconnect();

// Runs a statement in a slot (any free slot for kAnyFreeSlot) and leaves its result open there:
// the slot used, or -1 when the statement is invalid, fails or no slot is free. A failed statement
// leaves its slot free.
int open(int slot, const Statement& statement);
// Frees a slot's statement if there is one.
void close(int slot);
// Runs a statement and frees its slot again: 1, or 2 when it failed.
int execute(int slot, const Statement& statement);
// The same, also giving the number of rows the statement changed.
int execute(int slot, const Statement& statement, long& rowsChanged);

// Steps the result in a slot to its next row; false at the end or on an error.
bool fetch(int slot);
// Column (1-based) of the current row as the suite's text, trailing blanks removed; NULL reads as
// the empty text.
std::string columnText(int slot, int column);

// Runs a query and reads its first row's first `columns` values, joined with tabs (with `dates`,
// database dates become date texts). `value` is empty when the statement failed or found no row.
struct FirstRow {
    int result = 2; // 1 when the statement ran
    std::optional<std::string> value;
};
FirstRow readFirstRow(int slot, const Statement& statement, int columns = 1, bool dates = false);

// A single read of the information store: the first row's values with database dates turned into
// date texts; nullopt when the statement fails or there is no row.
std::optional<std::string> singleRead(const Statement& statement, int columns = 1);

// Runs a query and appends every row's values, value i cut to widths[i] and followed by a tab, to
// out: 1 and the row count, or 2.
int listRows(int slot, const Statement& statement, const std::vector<size_t>& widths, std::string& out,
             int& rows);

// The first column of every row of a query, each cut to `width`; empty when the statement fails.
std::vector<std::string> firstColumn(int slot, const Statement& statement, size_t width);

// The column names of a table from the driver's catalogue, in its order; nullopt when it cannot be
// read.
std::optional<std::vector<std::string>> tableColumns(std::string_view table);

} // namespace tilma::db
