#pragma once

#include "population.h"
#include "spray_periods.h"
#include "temperatures.h"

#include <string>
#include <vector>

// The lines of the model's data files: the graphs, the recommendations table, the temperature graph
// and the diagnostic file.
namespace tilma::psyllid {

// A graph line of one day: each value written twice, first every recorded column, then every backup
// column. A recorded day shows the value in its recorded column and -99 (no line) in its backup
// column, a backup day the reverse, and a day where the source changes both, so the lines meet.
// Values in scientific notation, 23 characters wide, separated by commas.
std::string graphLine(const std::vector<double>& values, int source);

// The spray graph's line of a day: "1,0" broad spectrum, "0,1" selective spray, else "0,0"; every day
// after day 270 is "0,0".
std::string sprayLine(int day, int code);

// The recommendations table: its heading line and one line per run of spray days, "Broad Spectrum"
// or "Selective Spray", the first day and the day after the last as dates of `year`; the last line
// is highlighted.
std::vector<std::string> recommendationLines(const std::vector<SprayRun>& runs, int year);

// The temperature graph, one line per day 1 to 365: recorded maximum, minimum and smoothed mean,
// then the same of the backup series, "%7.2f" each, -99 where the series has no value that day.
std::vector<std::string> temperatureLines(const TemperatureSeries& series);

// A line of the diagnostic file: the day, the nine curves in the order of StageCurves::all and the
// spray code.
std::string diagnosticLine(int day, const StageCurves& curves, int code);

} // namespace tilma::psyllid
