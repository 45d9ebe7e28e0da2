#pragma once

#include <string>

// Where the report of a field and model lives: <Reports>/<number><extension>, the number as eight
// digits (00000042) and the medium's extension, ".MPR" for the standard report or "\INDEX.HTM" for the
// HTML report (a folder named by the number; a backslash in an extension stands for the folder
// separator).
namespace tilma::host {

// "%8i" with its leading blanks as zeros: 42 gives "00000042".
std::string reportNumberText(int number);
// <Reports>/<number text><extension>.
std::string reportPath(int number, const std::string& extension);
// The register's report number of a field and model, made on first use; -1 when none can be had.
int reportNumber(const std::string& fieldKey, const std::string& modelStem);
// <Reports>/INDEX.HTM, the index page of every report.
std::string allReportsPath();

} // namespace tilma::host
