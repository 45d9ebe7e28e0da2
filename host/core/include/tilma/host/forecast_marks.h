#pragma once

#include <string>

// Marks on a run's outputs that say what its weather rested on, written by the host after the model
// wrote its outputs and drawn by the report's own painters.
namespace tilma::host {

// The words at the seam of a graph: "Forecast from 14 Dec 2026 00:00" for the date text
// "2026/12/14 00:00:00".
std::string forecastLabel(const std::string& forecastFrom);

// Marks the outputs of the run output file `outputFile` (<field>.ODM or a lone .ODS, the data sets
// beside it). With `forecastFrom` (the date text of the first forecast hour read; empty for none):
// every graph on a time axis that reaches it gets a dashed dark blue vertical line there and
// forecastLabel() in the line's colour as the next line of its legend (graphic annotations added to
// the model's own), and every table row
// whose first cell is a time ("25 Jun 2013 05:00") at or after it gets " (forecast)" after that time.
// With `wetnessEstimated`, every graph gets "leaf wetness estimated from humidity" as the last line of
// its legend (a legend of its own where it has none); titles stay, since reports place outputs by them.
// The number of data sets changed.
int markRunOutputs(const std::string& outputFile, const std::string& forecastFrom, bool wetnessEstimated);

} // namespace tilma::host
