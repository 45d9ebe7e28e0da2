// Groups of statements that take effect together.

#include "connection.h"

#include <sqlext.h>

namespace tilma::db {

namespace {

// The autocommit mode is passed as the attribute's value inside the pointer argument, the way ODBC
// takes integer attributes.
void setAutocommit(SQLHDBC connection, SQLULEN mode) {
    SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), 0);
}

// Ends the transaction this object owns; false when the engine refused to.
bool end(bool& owner, SQLSMALLINT completion) {
    // An object that never became owner, or has already ended, reports success without touching
    // the engine.
    if (!owner)
        return true;
    // Ownership is dropped before anything else, so a commit followed by the destructor ends the
    // transaction only once.
    owner = false;
    OdbcHandles& r = odbc();
    r.inTransaction = false;
    if (!r.connected)
        return false;
    const bool ended = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, r.connection, completion));
    // A failed commit keeps the driver's message in lastStatementError and rolls back, so nothing
    // stays pending.
    if (!ended && completion == SQL_COMMIT) {
        r.lastStatementError =
            driverMessage(SQL_HANDLE_DBC, r.connection, "the changes could not be committed");
        SQLEndTran(SQL_HANDLE_DBC, r.connection, SQL_ROLLBACK);
    }
    setAutocommit(r.connection, SQL_AUTOCOMMIT_ON);
    return ended;
}

} // namespace

// Only the outermost object owns the transaction; a nested one, or one made without a connection,
// keeps owner_ false, and its commit just returns true.
Transaction::Transaction() {
    OdbcHandles& r = odbc();
    if (!r.connected || r.inTransaction)
        return;
    if (SQL_SUCCEEDED(SQLSetConnectAttr(r.connection, SQL_ATTR_AUTOCOMMIT,
                                        reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        owner_ = r.inTransaction = true;
}

Transaction::~Transaction() {
    end(owner_, SQL_ROLLBACK);
}

bool Transaction::commit() {
    return end(owner_, SQL_COMMIT);
}

} // namespace tilma::db
