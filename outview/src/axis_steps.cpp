// Axis ranges and their steps.

#include "tilma/outview/axis_steps.h"

#include <algorithm>
#include <cmath>

namespace tilma::outview {

AxisSteps linearSteps(double range) {
    if (!(range > 0) || !std::isfinite(range))
        return {1, 1};
    const double p = std::pow(10.0, std::floor(std::log10(range)));
    if (!(p > 0))
        return {1, 1}; // a range so small that its decade is no longer a number
    // n is 1 to 9; rounding at the decade edges must not push it out of that.
    const int n = int(std::clamp(std::floor(range / p), 1.0, 9.0));
    switch (5 / n) {
    case 5:
        return {p / 2, p / 4};
    case 2:
        return {p, p / 2};
    default:
        return {p, p};
    }
}

AxisSteps dateSteps(double days) {
    struct Band {
        double below;
        AxisSteps steps;
    };
    static constexpr Band kBands[] = {
        {3, {0.25, 0.25}}, {7, {1, 1}}, {14, {2, 1}}, {50, {7, 7}}, {100, {14, 7}},
    };
    for (const auto& band : kBands)
        if (days < band.below)
            return band.steps;
    return {30, 30};
}

void adjustEnds(double& minimum, double& maximum) {
    if (!std::isfinite(minimum))
        minimum = 0;
    if (!std::isfinite(maximum))
        maximum = minimum + 1;
    if (maximum <= minimum)
        maximum += 1;
    if (!(maximum > minimum))
        maximum = minimum + std::max(1.0, std::abs(minimum) * 1e-9);
}

void chooseSteps(AxisRange& axis, bool dateAxis, int intervalMinutes) {
    adjustEnds(axis.minimum, axis.maximum);
    axis.range = axis.maximum - axis.minimum;
    const AxisSteps steps =
        dateAxis ? dateSteps(double(intervalMinutes) * axis.range / 1440.0) : linearSteps(axis.range);
    axis.major = steps.major;
    axis.minor = steps.minor;
}

} // namespace tilma::outview
