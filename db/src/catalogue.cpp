// What the library reads of a table's make-up: its columns, by name and by kind.

#include "connection.h"

#include <sqlext.h>

namespace tilma::db {

namespace {

struct CatalogueColumn {
    std::string name;
    int dataType; // SQL_VARCHAR, SQL_INTEGER ...
};

// The columns of a table in its order; nullopt when they cannot be read. They are read from the
// description of a query that finds no row, on a statement of its own beside the slots (which may
// all be taken when it is needed). The drivers' catalogue functions would serve as well, but the
// SQLite driver's frees memory it does not own when another desktop holds the register's lock.
std::optional<std::vector<CatalogueColumn>> catalogueColumns(std::string_view table) {
    const Statement describe = Statement("SELECT * FROM [") << Bracketed{table} << "] WHERE 1=0;";
    OdbcHandles& r = odbc();
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (!r.connected || !describe.valid() ||
        !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, r.connection, &handle)))
        return std::nullopt;
    std::string text = toEngine(r.engine, describe.text());
    std::optional<std::vector<CatalogueColumn>> columns;
    SQLSMALLINT count = 0;
    if (SQL_SUCCEEDED(
            SQLExecDirect(handle, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()))) &&
        SQL_SUCCEEDED(SQLNumResultCols(handle, &count))) {
        columns.emplace();
        for (SQLUSMALLINT column = 1; column <= SQLUSMALLINT(count); ++column) {
            SQLCHAR name[256] = {};
            SQLSMALLINT length = 0, dataType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            if (SQL_SUCCEEDED(SQLDescribeCol(handle, column, name, sizeof name, &length, &dataType, &size,
                                             &digits, &nullable)))
                columns->push_back({fromEngine(r.engine, reinterpret_cast<const char*>(name)), dataType});
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, handle);
    return columns;
}

ColumnKind kindOf(int dataType) {
    switch (dataType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return ColumnKind::Text;
    case SQL_DATETIME:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return ColumnKind::Date;
    default:
        return ColumnKind::Number;
    }
}

ColumnKind columnKind(std::string_view table, std::string_view column) {
    OdbcHandles& r = odbc();
    const std::string tableName = catalogName(r.engine, table);
    const std::string columnName = catalogName(r.engine, column);
    // A table read before may have gained the column since (from another desktop too): one more read.
    for (int read = 0; read < 2; ++read) {
        if (const auto known = r.columnKinds.find(tableName); known != r.columnKinds.end()) {
            if (const auto kind = known->second.find(columnName); kind != known->second.end())
                return kind->second;
            if (read > 0)
                break;
        }
        const auto columns = catalogueColumns(table);
        if (!columns)
            break;
        auto& kinds = r.columnKinds[tableName];
        kinds.clear();
        for (const CatalogueColumn& c : *columns)
            kinds[catalogName(r.engine, c.name)] = kindOf(c.dataType);
    }
    return ColumnKind::Text;
}

} // namespace

std::optional<std::vector<std::string>> tableColumns(std::string_view table) {
    const auto columns = catalogueColumns(table);
    if (!columns)
        return std::nullopt;
    std::vector<std::string> names;
    for (const CatalogueColumn& column : *columns)
        names.push_back(column.name);
    return names;
}

ColumnKinds columnKinds() {
    if (odbc().engine != Engine::PostgreSQL)
        return {};
    return columnKind;
}

} // namespace tilma::db
