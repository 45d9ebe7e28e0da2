#pragma once

#include <string>
#include <vector>

// Comma-separated text as spreadsheets read it: a header line of column names, then one line per row,
// lines ending in CR LF; a value holding a comma, a quote or a line break is quoted, its quotes doubled.
// A text that a spreadsheet would run as a formula (starting with '=', '+', '-', '@', a tab or a
// carriage return, and not a number) gets a leading apostrophe, so that it stays text.
namespace tilma::tools {

std::string csvLine(const std::vector<std::string>& values);

// Writes the header and rows to `path` through a temporary file, so that a failed export leaves an
// earlier file whole; false with `why` when it cannot be written.
bool writeCsvFile(const std::string& path, const std::vector<std::string>& header,
                  const std::vector<std::vector<std::string>>& rows, std::string& why);

} // namespace tilma::tools
