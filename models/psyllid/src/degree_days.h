#pragma once

// Development time of the pear psyllid: degree-days above a base temperature from a day's minimum and
// maximum, and the length of the day that lets overwintered females start laying.
namespace tilma::psyllid {

// Degree-days of half a day whose temperature runs on a sine between `minimum` and `maximum`: a
// quarter of (minimum + maximum - 2 base) when the minimum is at or above the base, 0 when the
// maximum is at or below it, and the part of the sine above the base in between (never negative).
double halfDayDegreeDays(double minimum, double maximum, double base);

// Degree-days of day n: the half-day of its own minimum and maximum, plus the half-day of the next
// day's minimum and its own maximum.
double dayDegreeDays(double minimum, double maximum, double nextMinimum, double base);

// Hours of daylight on day `day` of the year at `latitude` (radians).
double dayLength(int day, double latitude);

} // namespace tilma::psyllid
