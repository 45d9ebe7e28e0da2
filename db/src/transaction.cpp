// Groups of statements that take effect together.

#include "connection.h"

#include <sqlext.h>

namespace tilma::db {

namespace {

void setAutocommit(SQLHDBC connection, SQLULEN mode) {
    SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), 0);
}

void end(bool& owner, SQLSMALLINT completion) {
    if (!owner)
        return;
    owner = false;
    OdbcHandles& r = odbc();
    r.inTransaction = false;
    if (!r.connected)
        return;
    SQLEndTran(SQL_HANDLE_DBC, r.connection, completion);
    setAutocommit(r.connection, SQL_AUTOCOMMIT_ON);
}

} // namespace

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

void Transaction::commit() {
    end(owner_, SQL_COMMIT);
}

} // namespace tilma::db
