#pragma once

#include "quadrature.h"

#include <array>

// How a red-beet plant grows in the space it has, and how its roots fall into diameter grades.
namespace tilma::beet {

// Fixed parameters of the growth and grade curves.
inline constexpr double kWeightPower = 1.25; // p
inline constexpr double kYieldAt0 = -167.1;  // y0, y1: the yield scale grows with the crop duration
inline constexpr double kYieldPerDay = 20.6114;
inline constexpr double kSpaceAt0 = 3.6282; // a0, a1: how far a plant's reach falls with the duration
inline constexpr double kSpacePerDay = 0.003493;
inline constexpr double kMedianAt0 = -0.7485; // m0, m1: the log median of the weights
inline constexpr double kMedianSlope = 1.1455;
inline constexpr double kShiftAt0 = -2.4534; // s0, s1: the shift of the weight distribution
inline constexpr double kShiftSlope = 1.2016;
inline constexpr double kSpreadAt0 = 0.5067; // the log spread of the weights
inline constexpr double kSpreadSlope = 0.1661;
inline constexpr double kDiameterAt0 = 2.39; // w0, w1: root diameter (mm) from root weight (g)
inline constexpr double kDiameterSlope = 0.355;
inline constexpr double kTwoPi = 6.2831854; // as the grade curve was fitted

inline constexpr int kGrades = 8;

// Diameter grades in mm, lower and upper bound.
struct Grade {
    double lower, upper;
};
inline constexpr std::array<Grade, kGrades> kGradeBounds = {
    {{25, 40}, {40, 45}, {45, 50}, {50, 55}, {55, 60}, {60, 65}, {65, 75}, {75, 300}}};

// Root weight (g) of a diameter (mm) and back.
double weightOfDiameter(double diameter);
double diameterOfWeight(double weight);

// The crop after `days` of growth: A, how fast a plant's use of its space falls off with distance from
// it, and Y, the scale of its weight.
struct Crop {
    explicit Crop(double days);
    double A = 0;
    double Y = 0;
};

// The mean weight of a plant that has the space from x1 to x2 across the row and from u1 to u2 along
// it (metres, x1 < x2, u1 < u2).
double meanPlantWeight(const Crop& crop, double x1, double x2, double u1, double u2);

// The density of root weights v for plants of mean weight M, weighted by the weight itself: integrated
// over a grade's weights it gives the weight of that grade's roots per plant.
double gradeWeightDensity(double v, double meanWeight);

// The weight (g) per plant of roots in grade `grade` for plants of mean weight M.
double gradeWeightPerPlant(GaussLegendre& quadrature, double meanWeight, int grade);

// A row plant with the space from P to Q across the row and half-spacing s along it: its grade yield
// in tonnes per hectare, negated so that the best spacing is a minimum (0 when the area is not
// positive).
double negativeGradeYield(GaussLegendre& quadrature, const Crop& crop, double P, double Q, double s,
                          int grade);

} // namespace tilma::beet
