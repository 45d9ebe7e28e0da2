#pragma once

#include <string>
#include <string_view>
#include <vector>

// Pairing a data source's columns with an archive's by their names, before the user matches the rest.
namespace tilma::host {

// A column name as pairing by name compares it: without a unit at its end (in brackets, or a unit
// word such as C, degC, mm or % after a blank or underscore), without blanks, underscores and
// hyphens, in lower case. "Air Temp (C)", "air_temp" and "AIRTEMP" are alike.
std::string nameKey(std::string_view name);

// Puts the data-source and archive columns whose names are alike side by side at the top of both
// lists, in archive order; below them the others keep their order. The number of pairs made.
int pairByName(std::vector<std::string>& sources, std::vector<std::string>& archives);

} // namespace tilma::host
