// What the library reads of the driver's catalogue: the columns of a table, by name and by kind.

#include "connection.h"

#include <sqlext.h>

#include <cstdlib>

namespace tilma::db {

namespace {

struct CatalogueColumn {
    std::string name;
    int dataType; // SQL_VARCHAR, SQL_INTEGER ...
};

// The columns of a table in the catalogue's order; nullopt when it cannot be read. The catalogue
// is read on a statement of its own, beside the slots, which may all be taken when it is needed.
std::optional<std::vector<CatalogueColumn>> catalogueColumns(std::string_view table) {
    constexpr int kColumnName = 4, kDataType = 5;
    OdbcHandles& r = odbc();
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (!r.connected || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, r.connection, &handle)))
        return std::nullopt;
    std::string name = catalogName(r.engine, table);
    std::optional<std::vector<CatalogueColumn>> columns;
    if (SQL_SUCCEEDED(SQLColumns(handle, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(name.data()),
                                 SQLSMALLINT(name.size()), nullptr, 0))) {
        columns.emplace();
        while (SQL_SUCCEEDED(SQLFetch(handle)))
            columns->push_back(
                {columnText(handle, kColumnName), std::atoi(columnText(handle, kDataType).c_str())});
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
