/*
 * Turns a block's nectria periods into forecasts: each rot period's forecast comes from its fruit
 * age since full bloom and its wet hours through a logit, and each canker period's from its
 * fresh-leaf-scar percentage and the days since each leaf-fall stage. computeForecasts overwrites
 * the forecast fields in place, so the records hold the forecasts of the last block computed.
 */
#include "forecasts.h"

#include "tilma/orchard/text_file.h"

#include <cmath>

namespace tilma::nectria {

namespace {

using orchard::format;

// A period that ended below this percentage gives no rot forecast.
constexpr double kLeastFinal = 0.01;
// Leaf scars are safe for this many days after leaf fall; the forecast then falls off until the
// second boundary, after which a small share remains.
constexpr double kSafeDays = 3;
constexpr double kFallingUntil = 16;
constexpr double kLateShare = 0.04;

} // namespace

double rotForecast(const RotRecord& record, int fullBloom) {
    // The negated test also gives 0 when full bloom is unrecorded (0) or falls on the landing day
    // itself.
    if (!(fullBloom > 0 && fullBloom < record.landing && record.final > kLeastFinal))
        return 0;
    // Fruit age in tens of days; landing is a double, so a landing at 130.5 with full bloom on day
    // 120 gives b = 1.05.
    const double b = (record.landing - fullBloom) / 10;
    const double d = record.wetHours;
    const double x = 0.396 * std::sqrt(b * d) - 5.217 - d * (0.005 * b + 0.041);
    return percentOfLogit(x);
}

double cankerForecast(const CankerRecord& record, int leafFallDay) {
    if (!(leafFallDay > 0 && leafFallDay < record.landing))
        return 0;
    const double c = record.landing - leafFallDay;
    // c keeps its fraction: a landing 10 days after leaf fall gives (17 - 10) / 14, half the
    // fresh-leaf-scar percentage, and just past 16 days the share drops from 1/14 to 0.04.
    if (c > kFallingUntil)
        return kLateShare * record.freshLeafScar;
    if (c > kSafeDays)
        return (17 - c) * record.freshLeafScar / 14;
    return 0;
}

void computeForecasts(std::vector<RotRecord>& rots, std::vector<CankerRecord>& cankers,
                      const PhenologyDays& days) {
    for (RotRecord& record : rots)
        record.forecast = rotForecast(record, days.fullBloom);
    // Each stage is judged alone, so one record can get 0 from a later stage and a share from an
    // earlier one.
    for (CankerRecord& record : cankers)
        for (std::size_t stage = 0; stage < days.leafFall.size(); ++stage)
            record.leafFall[stage] = cankerForecast(record, days.leafFall[stage]);
}

std::vector<std::string> debugLines(const PhenologyDays& days, const std::vector<RotRecord>& rots,
                                    const std::vector<CankerRecord>& cankers) {
    std::vector<std::string> lines = {
        format("Full bloom day is:          %4d", days.fullBloom),
        format("10%% leaf fall day is:       %4d", days.leafFall[0]),
        format("50%% leaf fall day is:       %4d", days.leafFall[1]),
        format("90%% leaf fall day is:       %4d", days.leafFall[2]),
        "",
        "Fruit rot forecast",
        "TempArray[i,1],[i,2],[i,3]",
        "",
    };
    // Columns are landing, forecast, final and current.
    for (const RotRecord& r : rots)
        lines.push_back(format("%10.2f%10.2f%10.2f%10.2f", r.landing, r.forecast, r.final, r.current));
    lines.insert(lines.end(), {"", "", "Canker on leaf scar", "TempArray[i,1],[i,2],[i,3],[i,4],[i,5]", ""});
    for (const CankerRecord& c : cankers)
        lines.push_back(format("%10.2f%10.2f%10.2f%10.2f%10.2f%10.2f", c.landing, c.leafFall[0],
                               c.leafFall[1], c.leafFall[2], c.freshLeafScar, c.current));
    return lines;
}

} // namespace tilma::nectria
