// Opening and closing the process's one connection to the data source.

#include "connection.h"
#include "dialog_requests.h"
#include "run_context.h"

#include "TILMADB32.h"

#include "tilma/platform/guarded.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

#include <sqlext.h>

namespace tilma::db {

namespace {

// A fixed ODBC data source name; the driver looks up everything else about the database from it.
constexpr const char* kConnectionString = "DSN=TILMA32 Database;";
constexpr const char* kCaption = "TILMA Database";
constexpr SQLULEN kLoginTimeoutSeconds = 15;

constexpr const char* kNotOpened = "The connection to the database could not be opened.";

// Maps the DBMS name the driver reports to an engine. When the driver cannot report it, the result
// is Desktop, so statements are sent unchanged.
Engine connectedEngine(SQLHDBC connection) {
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DBMS_NAME, name, sizeof name, &length)))
        return Engine::Desktop;
    return engineFromName(reinterpret_cast<const char*>(name));
}

// Undoes what open() sets up, innermost first: the statement slots, any open transaction, the
// session, the connection handle and then the environment. Each step checks its own handle, so
// this also handles a set that open() only partly allocated.
void releaseHandles(OdbcHandles& r) {
    for (int slot = 0; slot < kSlotCount; ++slot)
        close(slot);
    if (r.connection != SQL_NULL_HDBC) {
        // The rollback must come before SQLDisconnect, which ODBC refuses while a transaction is
        // still open.
        if (r.connected && r.inTransaction)
            SQLEndTran(SQL_HANDLE_DBC, r.connection, SQL_ROLLBACK);
        r.inTransaction = false;
        if (r.connected)
            SQLDisconnect(r.connection);
        SQLFreeHandle(SQL_HANDLE_DBC, r.connection);
        r.connection = SQL_NULL_HDBC;
    }
    if (r.environment != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, r.environment);
        r.environment = SQL_NULL_HENV;
    }
    r.connected = false;
    // Column kinds describe the connected engine's tables, so they are dropped along with the
    // connection.
    r.columnKinds.clear();
}

// Opens the connection; on failure shows the driver's message and leaves everything closed.
bool open(OdbcHandles& r) {
    // The && chain stops at the first call that fails, so the handles after it stay null.
    bool ok = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &r.environment)) &&
              SQL_SUCCEEDED(SQLSetEnvAttr(r.environment, SQL_ATTR_ODBC_VERSION,
                                          reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
              SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, r.environment, &r.connection));
    if (ok) {
        // ODBC passes an integer attribute in the pointer argument itself. The result of this call
        // is not checked.
        SQLSetConnectAttr(r.connection, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);
        SQLCHAR out[1024];
        SQLSMALLINT outLength = 0;
        // SQL_DRIVER_NOPROMPT stops the driver from showing its own login dialog. The completed
        // connection string written to out is not used.
        const SQLRETURN result = SQLDriverConnect(
            r.connection, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kConnectionString)), SQL_NTS,
            out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
        ok = SQL_SUCCEEDED(result);
    }
    if (!ok) {
        // The message must be read before releaseHandles frees the handle that holds the
        // diagnostics. If the connection handle was never allocated, the environment's message (or
        // the fallback) is used instead.
        const std::string message = r.connection != SQL_NULL_HDBC
                                        ? driverMessage(SQL_HANDLE_DBC, r.connection, kNotOpened)
                                        : driverMessage(SQL_HANDLE_ENV, r.environment, kNotOpened);
        releaseHandles(r);
        platform::messageBox(nullptr, message.c_str(), kCaption, platform::MB_OK | platform::MB_ICONHAND);
        return false;
    }
    r.connected = true;
    r.lastStatementError.clear();
    // The engine is only known once connected, and it decides how every later statement is
    // translated.
    r.engine = connectedEngine(r.connection);
    return true;
}

} // namespace

std::string driverMessage(SQLSMALLINT handleType, SQLHANDLE handle, const char* fallback) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLSMALLINT length = 0;
    // Only the first diagnostic record is read. A null handle, or a handle with no record, gives
    // the fallback.
    if (handle == SQL_NULL_HANDLE || !SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, 1, state, &native,
                                                                  message, sizeof message, &length)))
        return fallback;
    return reinterpret_cast<const char*>(message);
}

// A function-local static, so the process has one set of handles, built on first use.
OdbcHandles& odbc() {
    static OdbcHandles handles;
    return handles;
}

DialogLayout& dialogLayout() {
    static DialogLayout layout;
    return layout;
}

int connect() {
    OdbcHandles& r = odbc();
    // Every call counts as a user. Only a call that finds no connection tries to open one, and
    // only that call resets the dialog layout.
    ++r.users;
    if (r.connected)
        return 1;
    const bool opened = open(r);
    dialogLayout() = DialogLayout{};
    return opened ? 1 : 0;
}

int disconnect() {
    OdbcHandles& r = odbc();
    // Only the last user closes the connection. Setting users to 0 means an unmatched disconnect,
    // which takes users from 0 to -1, still closes and leaves the count at 0.
    if (--r.users > 0)
        return 1;
    r.users = 0;
    releaseHandles(r);
    discardBlocks();
    return 1;
}

} // namespace tilma::db

extern "C" {

int TDB_ConnectToDatabase(void) {
    return tilma::platform::guarded(0, [] { return tilma::db::connect(); });
}

int TDB_DisconnectFromDatabase(void) {
    return tilma::platform::guarded(1, [] { return tilma::db::disconnect(); });
}

int TDB_LastStatementError(char* out, int capacity) {
    return tilma::platform::guarded(0, [&] {
        const std::string& message = tilma::db::odbc().lastStatementError;
        tilma::platform::copyBounded(out, capacity, message);
        // The message is copied into out, bounded by capacity. The result is 1 when a statement
        // error is stored and 0 when it is empty.
        return message.empty() ? 0 : 1;
    });
}

} // extern "C"
