#pragma once

#include "dialect.h"
#include "statement.h"

#include <sql.h>

#include <array>
#include <map>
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
    bool inTransaction = false;
    // Per table (as the engine names it), the kind of each column, read when first needed.
    std::map<std::string, std::map<std::string, ColumnKind>> columnKinds;
    std::string lastStatementError; // the driver's message for the last statement that failed
};

OdbcHandles& odbc();

// The driver's first diagnostic message for an ODBC handle, or `fallback` when it has none.
std::string driverMessage(SQLSMALLINT handleType, SQLHANDLE handle, const char* fallback);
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
// The same for a statement handle outside the slots.
std::string columnText(SQLHSTMT handle, int column);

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

// The column names of a table as the engine reports them, in its order; nullopt when they cannot be
// read.
std::optional<std::vector<std::string>> tableColumns(std::string_view table);

// The statements run while a transaction lives take effect together when it commits, or not at all
// when it ends otherwise: another desktop never sees half of them. A statement that fails inside
// is undone alone, as without a transaction. A transaction started inside another joins it.
// Reads that precede a group's writes belong before it: a file engine cannot turn a transaction's
// read lock into a write lock while another desktop writes.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Makes the statements take effect. False when the engine refused (a lock another desktop holds,
    // a server gone away): nothing took effect, and the driver's message is the last statement error.
    // A joined transaction leaves that to the one it joined and answers true.
    bool commit();

private:
    bool owner_ = false;
};

// What the dialect needs to know of the connected engine's columns (catalogue.cpp): the kind of
// each column, as the engine reports it, remembered per table until the connection closes. Empty for
// engines that store every kind alike.
ColumnKinds columnKinds();

} // namespace tilma::db
