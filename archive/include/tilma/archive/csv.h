#pragma once

#include "tilma/archive/archive_file.h"

#include <string>
#include <string_view>
#include <vector>

// Archives as comma-separated text: a header line of column names (the first names the stamp column),
// then one line per record, a stamp and the values. Column names in the text are UTF-8; in the
// archive they are Windows-1252.
namespace tilma::archive {

// A column of the text to take, and its name in the archive (its own name when empty).
struct CsvColumn {
    std::string source;
    std::string name;
};

// Reads the text into `archive` (replacing its content). Fields are separated by commas, or by tabs
// when the header line holds no comma; double quotes group a field. Stamps read as
// "YYYY-MM-DD HH:MM", "YYYY/MM/DD HH:MM:SS" or a date alone (midnight). A value that is empty or not
// a finite number becomes kMissingValue, and so do fields missing at the end of a line. `columns`
// chooses and renames the columns (all of them when empty). A later line with the same stamp replaces
// an earlier one. False, with a message naming the line, when the text cannot be read.
bool readCsv(std::string_view text, const std::vector<CsvColumn>& columns, Archive& archive,
             std::string& error);

// The archive as text: "stamp" and the column names, then "YYYY/MM/DD HH:MM:SS" and the values in
// their shortest exact form.
std::string writeCsv(const Archive& archive);

} // namespace tilma::archive
