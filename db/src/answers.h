#pragma once

#include <optional>
#include <string>
#include <string_view>

// The answers to the models' questions as the register keeps them.
namespace tilma::db {

// TDB_QuickInfo's read: kinds 1-3 the answer to key of the current farm, field or active block, 4-6
// the question row of key at those levels; nullopt when the statement fails or finds no row.
std::optional<std::string> quickInfo(int kind, std::string_view key);

// TDB_SetInfo's write: stores value as the answer to key of the current farm (1), field (2) or active
// block (3). The statement's result; 2 for other levels.
int storeAnswer(int level, std::string_view key, std::string_view value);

} // namespace tilma::db
