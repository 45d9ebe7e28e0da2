#include "growth.h"

#include <cmath>

namespace tilma::beet {

namespace {

// The antiderivative in x and u of 1 / (1 + A (x^2 / k + k u^2))^2, the weight a point of the plant's
// space adds to it; k is the ratio of the space's length along the row to its width across it.
double F(double x, double u, double A, double k) {
    const double g = A * k * u * u + 1.0;
    const double h = k + A * x * x;
    return 0.5 * u * std::sqrt(k / (A * g)) * std::atan(x * std::sqrt(A / (k * g))) +
           0.5 * x / std::sqrt(A * h) * std::atan(k * u * std::sqrt(A / h));
}

} // namespace

double weightOfDiameter(double diameter) {
    return std::exp((std::log(diameter) - kDiameterAt0) / kDiameterSlope);
}

double diameterOfWeight(double weight) {
    return std::exp(kDiameterAt0 + kDiameterSlope * std::log(weight));
}

Crop::Crop(double days) : A(std::exp(kSpaceAt0 - kSpacePerDay * days)), Y(kYieldPerDay * days + kYieldAt0) {}

double meanPlantWeight(const Crop& crop, double x1, double x2, double u1, double u2) {
    const double k = (u2 - u1) / (x2 - x1);
    const double A = crop.A;
    const double inner = crop.Y * (F(x2, u2, A, k) - F(x2, u1, A, k) - F(x1, u2, A, k) + F(x1, u1, A, k));
    // A crop too short to grow (Y not positive) gives no plant rather than the power of a negative.
    return inner > 0 ? std::pow(inner, kWeightPower) : 0.0;
}

double gradeWeightDensity(double v, double meanWeight) {
    if (!(meanWeight > 0))
        return 0.0;
    const double logMean = std::log(meanWeight);
    const double y = v + std::exp(kShiftSlope * logMean + kShiftAt0);
    if (y <= 0)
        return 0.0;
    const double sigma = std::exp(kSpreadAt0 - kSpreadSlope * logMean);
    const double z = (std::log(y) - (kMedianSlope * logMean + kMedianAt0)) / sigma;
    return v * std::exp(-z * z / 2) / (sigma * std::sqrt(kTwoPi) * y);
}

double gradeWeightPerPlant(GaussLegendre& quadrature, double meanWeight, int grade) {
    const Grade& bounds = kGradeBounds[static_cast<std::size_t>(grade)];
    return quadrature.integrate([meanWeight](double v) { return gradeWeightDensity(v, meanWeight); },
                                weightOfDiameter(bounds.lower), weightOfDiameter(bounds.upper));
}

double negativeGradeYield(GaussLegendre& quadrature, const Crop& crop, double P, double Q, double s,
                          int grade) {
    const double area = (Q - P) * 2 * s;
    if (!(area > 0))
        return 0.0;
    const double meanWeight = meanPlantWeight(crop, P, Q, -s, s);
    // Grams per square metre, times 0.01: tonnes per hectare.
    return gradeWeightPerPlant(quadrature, meanWeight, grade) / area * -0.01;
}

} // namespace tilma::beet
