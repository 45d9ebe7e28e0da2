#include "degree_days.h"

#include <algorithm>
#include <cmath>

namespace tilma::psyllid {

namespace {

// 1 / (4 pi) and 2 / pi, to the digits the model was calibrated with.
constexpr double kSineArea = 0.079577472;
constexpr double kTwoOverPi = 0.63661977;

// Declination of the sun, its amplitude and the day of the summer solstice.
constexpr double kDeclination = 0.41;
constexpr int kSolstice = 172;
constexpr double kRadiansPerDay = 0.0172;
// 12 / pi hours per radian of the sun's hour angle, and the sun's disc and refraction at sunrise.
constexpr double kHoursPerRadian = 3.82;
constexpr double kHorizon = 0.0145;

} // namespace

double halfDayDegreeDays(double minimum, double maximum, double base) {
    const double h = minimum + maximum - 2 * base;
    if (minimum >= base)
        return h / 4;
    if (maximum <= base)
        return 0;
    // The sine crosses the base: the area above it. Rounding must not take the ratio past +-1.
    const double range = maximum - minimum;
    const double theta = std::asin(std::clamp(h / range, -1.0, 1.0));
    const double degreeDays = std::cos(theta) * range * kSineArea + h * 0.125 * (1 + theta * kTwoOverPi);
    return degreeDays < 0 ? 0 : degreeDays;
}

double dayDegreeDays(double minimum, double maximum, double nextMinimum, double base) {
    return halfDayDegreeDays(minimum, maximum, base) + halfDayDegreeDays(nextMinimum, maximum, base);
}

double dayLength(int day, double latitude) {
    const double delta = kDeclination * std::cos((day - kSolstice) * kRadiansPerDay);
    const double cosines = std::cos(latitude) * std::cos(delta);
    const double x = kHorizon / cosines + std::sin(latitude) * std::sin(delta) / cosines;
    return 24 - 2 * kHoursPerRadian * std::acos(std::clamp(x, -1.0, 1.0));
}

} // namespace tilma::psyllid
