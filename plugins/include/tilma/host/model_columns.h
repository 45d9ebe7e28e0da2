#pragma once

#include <string>
#include <vector>

// The met-data column names a model plug-in reads, as offered to the user for naming archive columns.
namespace tilma::host {

// The most columns one model offers; names past it are not asked for.
inline constexpr int kMostModelColumns = 50;

// The names the plug-in at `pluginPath` gives through TotalColumns and Columns, in its order, at most
// kMostModelColumns. Empty, without a message, when the file cannot be loaded or lacks TotalColumns,
// and when it counts columns but has no Columns.
std::vector<std::string> modelColumnNames(const std::string& pluginPath);

} // namespace tilma::host
