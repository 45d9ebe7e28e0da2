#pragma once

#include <string>
#include <string_view>

// Custom tables: free tables of texts kept in a key-value store under a key prefix.
namespace tilma::db {

// The key of a cell below its prefix: "Cust(column,row)", both from 1.
std::string customCellKey(int column, int row);

// The stored row count (rows) or column count, 0 when none is stored.
int customTableSize(int kind, std::string_view keyPrefix, bool rows);

} // namespace tilma::db
