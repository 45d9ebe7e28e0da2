#pragma once

#include "tilma/outview/output.h"

#include <string>
#include <string_view>
#include <vector>

// Keys on the report's pages for the codes a model's outputs show instead of words, from the table of
// report codes: the data files stay as the models write them, and the report explains them.
namespace tilma::reports {

// Longest line of a key drawn over a graph, in characters.
inline constexpr std::size_t kKeyLineLength = 80;

// Adds the key of the output's codes when the model's output (found by its title) shows codes;
// nothing otherwise. A graph gets each row of codes named just below the row, and above its top row
// the codes with their meanings, as texts anchored to the axes; sets told apart by colour alone get a
// legend of their names in their colours. A table gets rows at its top: a heading, each column's or
// sign's codes with their meanings, and an empty row before the table's own. A key that the report
// file has no room for (rows or annotation bytes beyond its 16-bit counts) is left out with a note.
void addCodeKey(outview::COutput& output, std::string_view model, std::vector<std::string>& notes);

} // namespace tilma::reports
