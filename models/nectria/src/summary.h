#pragma once

#include "forecasts.h"
#include "nectria_model.h"

#include <string>
#include <vector>

// The nectria summary table ("NECTTAB"): per orchard block, the rot forecast of each fruit-rot
// period by the age of the fruit, with the accumulated forecast, and the canker forecast of each
// canker period by the days since the three leaf-fall stages.
namespace tilma::nectria {

// A rot row is written when its forecast exceeds this.
inline constexpr double kWrittenRotForecast = 0.001;

// What the table needs of one orchard block: its variety and the variety's phenology days.
struct BlockInput {
    std::string variety;
    PhenologyDays days;
};

struct SummaryInput {
    std::string fieldName;
    int januaryFirstMinutes = 0; // minute count of 1 January of the start year
    std::vector<BlockInput> blocks;
};

struct SummaryTable {
    std::vector<std::string> lines;
    int rowCount = 0;
    std::vector<std::string> debug; // the debug file of the last forecast computation
};

// Accumulated rot forecasts: for each record, 100 (1 - the product over it and the records before it
// of (1 - forecast / 100)), whatever each forecast.
std::vector<double> accumulatedForecasts(const std::vector<RotRecord>& rots);

// The table for the blocks; its forecasts are worked out per block on copies of the model's records.
SummaryTable buildSummary(const SummaryInput& input, const NectriaModel& model);

} // namespace tilma::nectria
