#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The files a model run leaves, read as plainly as the readers need them: the names in the output
// record file, a data set's time axis and its data file's lines, the cells of a table line and the
// dates the tables print. Every reader reports what it could not read in `error`.
namespace tilma::advice::files {

// The names of the data sets in an output record file (36-byte records, the name in the first 20).
bool readOutputNames(const std::string& path, std::vector<std::string>& names, std::string& error);

// The time axis of a data set's description (<name>.ODS in `folder`).
struct TimeAxis {
    int points = 0;
    std::int32_t start = 0; // minute count of the first point
    int interval = 0;       // minutes between points
};
bool readTimeAxis(const std::string& folder, const std::string& name, TimeAxis& axis, std::string& error);

// The lines of a data file (<name>.ODD in `folder`), line ends removed.
bool readDataLines(const std::string& folder, const std::string& name, std::vector<std::string>& lines,
                   std::string& error);

// True when a data set of that name is in `folder` (its data file, found without regard to case).
bool hasDataFile(const std::string& folder, const std::string& name);

// The cells of a table line, split at commas outside double quotes; the quotes are removed.
std::vector<std::string> cells(const std::string& line);

// The number a cell holds, blanks around it allowed; false when it holds none.
bool number(const std::string& cell, double& value);

// The minute count of a date as the tables print it, "10 Apr 2005 08:00" or "8 May 2011"; -1 when
// the cell holds no such date.
std::int32_t tableDate(const std::string& cell);

// "10 Apr 08:00" (or "10 Apr" when `withTime` is false) for a sentence; the year is on the page.
std::string shortDate(std::int32_t minutes, bool withTime = true);

// The index of the last line of a graph's data file that is not the missing line (first value -99);
// -1 when every line is missing.
int lastLineWithData(const std::vector<std::string>& lines);

} // namespace tilma::advice::files
