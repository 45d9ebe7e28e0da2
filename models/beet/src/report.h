#pragma once

#include "prediction.h"
#include "settings.h"

#include <string>
#include <vector>

// The plant spacing report "Sowplan": a table of five columns, each row "text,flags" five times,
// giving what the grower specified and what the model predicts.
namespace tilma::beet {

inline constexpr char kReportName[] = "Sowplan";

// The report's rows.
std::vector<std::string> reportLines(const Inputs& inputs, const Prediction& prediction);

// Writes `lines` into the data file name + ".ODD" in the current folder, each ended by a line break;
// false when the file cannot be written.
bool writeDataFile(const std::string& name, const std::vector<std::string>& lines);

// Writes the report's data file and its description (site name `siteName`), and starts the run's
// output records (`stem`) with it.
void writeReport(const char* stem, const std::string& siteName, const std::vector<std::string>& lines);

} // namespace tilma::beet
