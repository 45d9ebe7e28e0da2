#pragma once

#include <optional>
#include <string>
#include <vector>

// The register's tab-separated listings as rows of values, for the host's dialogs and menus.
namespace tilma::host {

using ListRow = std::vector<std::string>; // the row's values in listing order

// Listing `code` of the database library (ID and name per row); nullopt when the listing fails.
std::optional<std::vector<ListRow>> listTable(int code);

// Full listing `code` (three values per row); nullopt when it fails.
std::optional<std::vector<ListRow>> listAllTable(int code);

// Constrained listing `code` for `key` (two values per row); nullopt when it fails.
std::optional<std::vector<ListRow>> listConstrained(int code, const std::string& key);

// Value `index` of the first row of a constrained listing, cut to `capacity` - 1 characters; empty
// when the listing fails or has no row.
std::string firstListedValue(int code, const std::string& key, int index, int capacity);

// The position of the row whose value `column` equals `value`, or -1.
int rowWith(const std::vector<ListRow>& rows, const std::string& value, std::size_t column = 0);

} // namespace tilma::host
