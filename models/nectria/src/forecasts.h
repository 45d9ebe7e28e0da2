#pragma once

#include "nectria_model.h"

#include <array>
#include <string>
#include <vector>

// The forecasts of one orchard block: each fruit-rot period as rot of the fruit by its age (days
// since the variety's full bloom), each canker period as canker through the leaf scars by the days
// since 10 %, 50 % and 90 % leaf fall.
namespace tilma::nectria {

// Days of the start year (1 for 1 January) of a variety's phenology; 0 when none is recorded.
struct PhenologyDays {
    int fullBloom = 0;
    std::array<int, 3> leafFall{}; // 10 %, 50 % and 90 % leaf fall
};

// The rot forecast percentage of a period that landed after full bloom; 0 without full bloom, for a
// period landing before it, or one that ended with no infection worth the name.
double rotForecast(const RotRecord& record, int fullBloom);
// The canker forecast of a period after one leaf-fall stage: 0 up to 3 days after it, then a share
// of the fresh-leaf-scar percentage that falls from nearly all of it to 1/14 at 16 days, and 0.04 of
// it later on; 0 when the stage is unknown or not before the landing.
double cankerForecast(const CankerRecord& record, int leafFallDay);

// Sets the forecasts of every record for one block.
void computeForecasts(std::vector<RotRecord>& rots, std::vector<CankerRecord>& cankers,
                      const PhenologyDays& days);

// The debug file's lines ("NECTRIA.TXT") after a forecast computation.
inline constexpr char kDebugFile[] = "NECTRIA.TXT";
std::vector<std::string> debugLines(const PhenologyDays& days, const std::vector<RotRecord>& rots,
                                    const std::vector<CankerRecord>& cankers);

} // namespace tilma::nectria
