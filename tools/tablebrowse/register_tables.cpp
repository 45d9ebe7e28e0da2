// Reading the register's tables for the browser.

#include "register_tables.h"

#include "connection.h"

#include <sqlext.h>

namespace tilma::tools {

namespace {

// The engine's own catalogue, for the tables the register holds.
const char* tableListQuery(db::Engine engine) {
    // Desktop has no catalogue query here, so it yields nullptr and registerTables reports nullopt
    // for that engine.
    switch (engine) {
    case db::Engine::SQLite:
        return "SELECT [name] FROM [sqlite_master] WHERE [type] IN ('table', 'view') AND [name] NOT LIKE "
               "'sqlite%' ORDER BY [name];";
    case db::Engine::PostgreSQL:
        return "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
               "ORDER BY table_name;";
    case db::Engine::Desktop:
        break;
    }
    return nullptr;
}

} // namespace

bool connectToRegister() {
    // db::connect signals success with 1; on any other result disconnect still runs before false
    // is returned.
    if (db::connect() != 1) {
        db::disconnect();
        return false;
    }
    // The browser never writes; drivers that can keep the connection read-only are told so.
    SQLSetConnectAttr(db::odbc().connection, SQL_ATTR_ACCESS_MODE,
                      reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    return true;
}

void disconnectFromRegister() {
    db::disconnect();
}

std::optional<std::vector<std::string>> registerTables() {
    const char* query = tableListQuery(db::odbc().engine);
    if (!query || !db::isConnected())
        return std::nullopt;
    // kAnyFreeSlot lets db::open choose a statement slot. A negative slot means the query could
    // not be opened; a slot that did open is closed after the fetch loop.
    const int slot = db::open(db::kAnyFreeSlot, db::Statement(query));
    if (slot < 0)
        return std::nullopt;
    std::vector<std::string> names;
    // Columns are numbered from 1, so column 1 is the single name column the query selects.
    while (db::fetch(slot))
        names.push_back(db::columnText(slot, 1));
    db::close(slot);
    return names;
}

std::optional<TableRows> readRegisterTable(const std::string& table) {
    // The column names are looked up first, so a name that db::tableColumns does not know returns
    // nullopt before any SELECT is built. The name also passes through db::Bracketed inside the
    // brackets.
    const auto columns = db::tableColumns(table);
    if (!columns)
        return std::nullopt;
    const db::Statement query = db::Statement("SELECT * FROM [") << db::Bracketed{table} << "];";
    const int slot = db::open(db::kAnyFreeSlot, query);
    if (slot < 0)
        return std::nullopt;
    TableRows contents{*columns, {}};
    while (db::fetch(slot)) {
        std::vector<std::string>& row = contents.rows.emplace_back();
        // Indices run from 1 through the column count, so every row has one value per column name.
        for (std::size_t column = 1; column <= contents.columns.size(); ++column)
            row.push_back(db::columnText(slot, int(column)));
    }
    db::close(slot);
    return contents;
}

} // namespace tilma::tools
