#pragma once

#include <optional>
#include <string>
#include <string_view>

// The key-value stores of the models: per block and model (kinds 1-3), per model family (9) and
// suite-wide (15).
namespace tilma::db {

// The value stored under key1 + key2 (kind 9: key1 alone); nullopt when there is none.
std::optional<std::string> storeRead(int kind, std::string_view key1, std::string_view key2);

// Stores a value (an empty one as a single blank) by an update, and by an insert when the update found
// no row: 1, or 2 when the statement that stores it failed.
int storeWrite(int kind, std::string_view key1, std::string_view key2, std::string_view value);

} // namespace tilma::db
