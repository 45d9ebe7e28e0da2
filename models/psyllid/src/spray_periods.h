#pragma once

#include "population.h"

#include <array>
#include <vector>

// From the stage curves to advice: the curves smoothed and scaled to percent of their peak, the days
// suitable for a spray, and the runs of such days that the recommendations table lists.
namespace tilma::psyllid {

enum SprayCode { kNoSpray = 0, kBroadSpectrum = 1, kSelectiveSpray = 2 };

// Smooths each curve over days 2 to 364 with the mean of the day and its neighbours, in day order (so
// each mean takes the already smoothed day before), then scales it to percent of its peak.
void postProcess(StageCurves& curves);

// The spray code of each day 1 to 365 (index 0 and 366 stay 0): broad spectrum on the ten days
// before the first laying day; selective spray while the first larval generation is above 25 % and
// the first summer adults below 25 %, or while those adults are above 0 and below 50 % and the
// second summer adults below 25 %; none after day 253. A later rule overrides an earlier one.
using SprayCodes = std::array<int, 367>;
SprayCodes sprayCodes(const StageCurves& curves, int firstLayingDay);

// A run of consecutive days with a spray code: the code of its first day, the first day, and the day
// after its last (the first day without code), which is 365 for a run lasting to the year's end.
struct SprayRun {
    int code;
    int first;
    int end;
};
std::vector<SprayRun> sprayRuns(const SprayCodes& codes);

} // namespace tilma::psyllid
