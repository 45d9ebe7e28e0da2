#pragma once

#include <string>

// Texts as the models write and read them.
namespace tilma::modelkit {

// printf into a std::string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Item `index` (from 0) of a tab-separated list such as the database library's answers and event
// rows (TRH_GetTabDelimitedItem); empty when the list has fewer items or is null.
std::string tabItem(const char* list, int index);

} // namespace tilma::modelkit
