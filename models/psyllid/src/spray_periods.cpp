/*
 * Turns the simulated stage curves into spray advice. postProcess smooths every curve in place and
 * scales it to percent of its own peak. sprayCodes then compares the scaled curves with fixed
 * percentages, so it needs them already processed. sprayRuns groups the daily codes into the
 * periods the recommendations table lists.
 */
#include "spray_periods.h"

#include <algorithm>

namespace tilma::psyllid {

namespace {

// A floor for the peak: a curve that stays at 0 is divided by this and stays 0, with no division
// by zero.
constexpr double kSmallestPeak = 0.00001;
constexpr int kBroadSpectrumDays = 10; // before the first laying day
constexpr int kLastSprayDay = 253;

} // namespace

void postProcess(StageCurves& curves) {
    for (DaySeries* series : curves.all()) {
        DaySeries& s = *series;
        // Days 1 and 365 keep their raw values. Because the loop writes in place, the values 0, 3,
        // 0, 0 become 0, 1, 0.33, 0 (1 = (0+3+0)/3, then 0.33 = (1+0+0)/3).
        for (int day = 2; day < kDaysInYear; ++day)
            s[day] = (s[day - 1] + s[day] + s[day + 1]) / 3;
        double peak = kSmallestPeak;
        for (int day = 1; day <= kDaysInYear; ++day)
            peak = std::max(peak, s[day]);
        // A curve with a peak of 40 maps a value of 20 to 50.
        for (int day = 1; day <= kDaysInYear; ++day)
            s[day] = s[day] / peak * 100;
    }
}

SprayCodes sprayCodes(const StageCurves& curves, int firstLayingDay) {
    SprayCodes codes{};
    // A first laying day of 15 marks days 5 to 14, and 6 marks days 1 to 5, because the window
    // starts no earlier than day 1. A value of 0 marks none.
    if (firstLayingDay > 0)
        for (int day = std::max(1, firstLayingDay - kBroadSpectrumDays); day < firstLayingDay; ++day)
            codes[day] = kBroadSpectrum;
    const DaySeries& larvae = curves.larvae[0];
    const DaySeries& first = curves.summerAdults[0];
    const DaySeries& second = curves.summerAdults[1];
    for (int day = 1; day <= kDaysInYear; ++day) {
        if (larvae[day] > 25 && first[day] < 25)
            codes[day] = kSelectiveSpray;
        if (first[day] > 0 && first[day] < 50 && second[day] < 25)
            codes[day] = kSelectiveSpray;
        if (day > kLastSprayDay)
            codes[day] = kNoSpray;
    }
    return codes;
}

// A run ends only at a day with no code, so neighbouring days with different codes join one run.
// The codes 0, 1, 1, 2, 0 on days 1 to 5 give one run with code 1, first day 2 and end day 5.
std::vector<SprayRun> sprayRuns(const SprayCodes& codes) {
    std::vector<SprayRun> runs;
    bool open = false;
    for (int day = 1; day <= kDaysInYear; ++day) {
        if (codes[day] != kNoSpray && !open) {
            runs.push_back({codes[day], day, kDaysInYear});
            open = true;
        } else if (codes[day] == kNoSpray && open) {
            runs.back().end = day;
            open = false;
        }
    }
    return runs;
}

} // namespace tilma::psyllid
