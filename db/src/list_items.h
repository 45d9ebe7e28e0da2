#pragma once

#include <string_view>

// The item tables of list questions ("_key", one ITEM per row), as registration and the list
// replacement write them.
namespace tilma::db {

// Adds each item of the tab-separated list (an empty text between two tabs is an item); an item the
// list holds already is refused and ignored.
void addListItems(std::string_view key, std::string_view items);
// Empties the list: 1, or 2 when the statement failed.
int clearListItems(std::string_view key);

} // namespace tilma::db
