#pragma once

#include "tilma/archive/archive_file.h"

#include <string>

// The archive as tab-separated text, for spreadsheets:
//
//   Date<TAB>Time<TAB>Air_Temp<TAB>Leaf_wet ...        (spaces in column names become '_')
//   01/04/2003<TAB>12:30:00<TAB> 11.5 <TAB>-9999 ...
//
// A value is written in general form with up to 15 significant digits and the user's decimal
// separator, after a space when it is not negative (the place of the sign) and before one space.
// Every line but the last ends with a line break.
namespace tilma::smfshow {

// One value of a data line, without the TAB before it.
std::string exportedValue(double value, char decimalSeparator);

// Writes the records of the archive `path` (header `header`) into `target`, reading them in order
// from the first. False with a message in `error` when a file cannot be read or written; a target
// that could not be written whole is removed.
bool exportText(const std::string& path, const archive::ArchiveHeader& header, const std::string& target,
                char decimalSeparator, std::string& error);

} // namespace tilma::smfshow
