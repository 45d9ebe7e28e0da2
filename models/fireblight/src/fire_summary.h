#pragma once

#include "fire_model.h"

#include <string>
#include <vector>

// The fireblight summary table ("FIRETAB"): for each orchard block with a full bloom date, every day of
// the run with its weather symbols and class, its blossom and shoot labels, and a mark on the days the
// block was in flower.
namespace tilma::fireblight {

// What the table needs of one orchard block: its variety and the dates of the variety's full bloom and
// petal fall as phenology day counts (0 when the diary has none).
struct BlockPhenology {
    std::string variety;
    double fullBloom = 0;
    double petalFall = 0;
};

// "5 Apr 2005" for a day in either count: a date-time day count (below 722815) or a phenology day
// count.
std::string formattedDay(double day);

// True when the date-time day `day` lies between the block's full bloom and petal fall (both included).
bool inFlower(int day, const BlockPhenology& block);

// The table's row of one day: the date, then three cells in double quotes with the fixed-width code
// 387: the symbols and class digit, the blossom labels with the flower mark, the shoot labels.
std::string dayRow(const DayRecord& record, bool flowering);

struct SummaryTable {
    std::vector<std::string> lines;
    int rowCount = 0;
};

// The whole table for the field `fieldName` and its blocks over the model's day list.
SummaryTable buildSummary(const std::string& fieldName, const std::vector<BlockPhenology>& blocks,
                          const FireModel& model);

} // namespace tilma::fireblight
