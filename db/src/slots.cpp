// The statement slots: running a statement in a slot, reading its rows as text, freeing it.

#include "connection.h"

#include <sqlext.h>

namespace tilma::db {

namespace {

// Scans from slot 0, so the lowest free slot is taken. Returns -1 when every slot holds a
// statement, which validSlot then refuses in open.
int firstFreeSlot() {
    const auto& statements = odbc().statements;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (statements[slot] == SQL_NULL_HSTMT)
            return slot;
    return -1;
}

bool validSlot(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

} // namespace

// Returns the slot now holding the executed statement, or -1 when there is no connection, the
// statement was refused, no slot is usable, no handle could be allocated or the statement failed.
// The handle stays in its slot until close or the next open of that slot.
int open(int slot, const Statement& statement) {
    OdbcHandles& r = odbc();
    // Cleared first, so a failure that sets no message is not reported with the previous
    // statement's message.
    r.lastStatementError.clear();
    if (!r.connected || !statement.valid())
        return -1;
    if (slot == kAnyFreeSlot)
        slot = firstFreeSlot();
    if (!validSlot(slot))
        return -1;
    close(slot); // a slot holds one statement: whatever was open there is given up
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, r.connection, &handle)))
        return -1;
    std::string text = toEngine(r.engine, statement.text(), columnKinds());
    const SQLRETURN result =
        SQLExecDirect(handle, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()));
    // A searched UPDATE or DELETE that touches no row answers "no data"; the statement still ran.
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) {
        // The driver's diagnostic belongs to the handle: it is kept before the handle goes.
        r.lastStatementError = driverMessage(SQL_HANDLE_STMT, handle, "the statement could not run");
        SQLFreeHandle(SQL_HANDLE_STMT, handle);
        return -1;
    }
    // Only a statement that ran is stored, so a slot never holds a handle whose execution failed.
    r.statements[slot] = handle;
    return slot;
}

// An out-of-range slot (such as -1) and an empty slot are both left alone, so close may be called
// on any slot any number of times.
void close(int slot) {
    if (!validSlot(slot))
        return;
    SQLHSTMT& handle = odbc().statements[slot];
    if (handle != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, handle);
        handle = SQL_NULL_HSTMT;
    }
}

int execute(int slot, const Statement& statement) {
    long ignored = 0;
    return execute(slot, statement, ignored);
}

// Opens, reads the count and frees the slot at once, returning 1 on success or 2 when the
// statement could not run. rowsChanged stays 0 when the driver gives no count (-1) or the call
// fails.
int execute(int slot, const Statement& statement, long& rowsChanged) {
    rowsChanged = 0;
    const int used = open(slot, statement);
    if (used < 0)
        return 2;
    SQLLEN rows = 0;
    if (SQL_SUCCEEDED(SQLRowCount(odbc().statements[used], &rows)) && rows > 0)
        rowsChanged = long(rows);
    close(used);
    return 1;
}

// Returns false alike for an invalid or empty slot, past the last row, and on a fetch error.
bool fetch(int slot) {
    if (!validSlot(slot) || odbc().statements[slot] == SQL_NULL_HSTMT)
        return false;
    return SQL_SUCCEEDED(SQLFetch(odbc().statements[slot]));
}

// The slot is not range-checked here; in this file it is always one that open returned and fetch
// has just advanced.
std::string columnText(int slot, int column) {
    return columnText(odbc().statements[slot], column);
}

std::string columnText(SQLHSTMT handle, int column) {
    std::string raw;
    char buffer[512];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result =
            SQLGetData(handle, SQLUSMALLINT(column), SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        // A failed call or a NULL value ends the loop with what was gathered; a NULL column gives
        // the empty text.
        if (!SQL_SUCCEEDED(result) || indicator == SQL_NULL_DATA)
            break;
        // Each call hands over what fits, NUL-terminated; the rest follows on the next call.
        const size_t available = sizeof buffer - 1;
        // The 512-byte buffer holds 511 bytes of text, so a 1200-byte value arrives as 511, 511
        // and then 178 bytes, and the last call's SQL_SUCCESS ends the loop.
        const size_t length =
            (indicator == SQL_NO_TOTAL || size_t(indicator) > available) ? available : size_t(indicator);
        raw.append(buffer, length);
        if (result == SQL_SUCCESS)
            break;
    }
    std::string value = fromEngine(odbc().engine, raw);
    // Blanks are removed after conversion, so a value padded with blanks comes back without its
    // padding.
    removeTrailingBlanks(value);
    return value;
}

// result becomes 1 as soon as the statement ran, so a query with no row gives result 1 and no
// value, while a failure leaves both at their defaults. Columns 1 to `columns` are joined by tabs.
FirstRow readFirstRow(int slot, const Statement& statement, int columns, bool dates) {
    FirstRow row;
    const int used = open(slot, statement);
    if (used < 0)
        return row;
    row.result = 1;
    if (fetch(used)) {
        std::string value;
        for (int column = 1; column <= columns; ++column) {
            if (column > 1)
                value += '\t';
            value += dates ? toDateText(columnText(used, column)) : columnText(used, column);
        }
        row.value = std::move(value);
    }
    close(used);
    return row;
}

std::optional<std::string> singleRead(const Statement& statement, int columns) {
    return readFirstRow(kAnyFreeSlot, statement, columns, true).value;
}

// Appends to out without clearing it. Each column is cut to its width and followed by a tab, with
// nothing else between rows: widths {3,2} and rows ("abcd","xy"), ("e","f") add "abc\txy\te\tf\t".
// Returns 1, or 2 when the statement could not run.
int listRows(int slot, const Statement& statement, const std::vector<size_t>& widths, std::string& out,
             int& rows) {
    rows = 0;
    const int used = open(slot, statement);
    if (used < 0)
        return 2;
    while (fetch(used)) {
        for (size_t i = 0; i < widths.size(); ++i)
            out += cutTo(columnText(used, int(i) + 1), widths[i]) + '\t';
        ++rows;
    }
    close(used);
    return 1;
}

// The vector is empty both when the statement fails and when it yields no row.
std::vector<std::string> firstColumn(int slot, const Statement& statement, size_t width) {
    std::vector<std::string> values;
    const int used = open(slot, statement);
    if (used < 0)
        return values;
    while (fetch(used))
        values.push_back(cutTo(columnText(used, 1), width));
    close(used);
    return values;
}

} // namespace tilma::db
