#pragma once

#include "tilma/advice/overview.h"

#include <string>

// The overview as HTML pages without scripts: one page per farm and an index. A page reads on a phone
// (below 600 CSS pixels each field's models stack into blocks no wider than the screen) and prints as one
// A4 page per farm: field, model, the cell's parts (level, advice, weather), the last spray and a line to
// write the action taken.
namespace tilma::reports {

// "FARM<farm ID>.HTM": the file of a farm's page in the overview folder.
std::string overviewPageName(const advice::OverviewFarm& farm);

// A farm's page. `reportsLink` is the path from the overview folder to the Reports folder ("..");
// `made` the date text the page was made, printed in its header.
std::string overviewPage(const advice::OverviewFarm& farm, const std::string& reportsFolder,
                         const std::string& reportsLink, const std::string& made);

// The index: each farm with the number of its fields and of its cells at "high".
std::string overviewIndex(const advice::Overview& overview, const std::string& made);

} // namespace tilma::reports
