#pragma once

#include "drill.h"
#include "growth.h"
#include "settings.h"

#include <array>
#include <vector>

// The prediction: the best spacing along the row for each class of rows, and what the drill then
// yields per hectare in each grade, the seed it needs and what the crop earns.
namespace tilma::beet {

// Where the search for the best half-spacing starts (m), and how closely it finds it.
inline constexpr double kFirstHalfSpacing = 0.005;
inline constexpr double kSecondHalfSpacing = 0.5;
inline constexpr double kSpacingTolerance = 0.00001;

struct ClassPrediction {
    RowClass rows;
    bool sown = false;                        // the drill sows rows of this class
    double halfSpacing = 0;                   // s: half the distance between plants along the row (m)
    double seedsPerMetre = 0;                 // of row
    double seedsPerHectare = 0;               // of the class's own strip
    std::array<double, kGrades> gradeYield{}; // t/ha of the plant's own area, negated
};

struct Prediction {
    std::vector<ClassPrediction> classes;
    std::array<double, kGrades> yield{}; // t/ha of the bed, after the expected loss
    double seeds = 0;                    // sown per hectare
    double finalStand = 0;               // plants per hectare
    double totalYield = 0;               // t/ha
    double seedCost = 0;                 // per hectare
    double income = 0;                   // net, per hectare
};

// The best half-spacing of one class: the one that gives the most of the target grade.
double bestHalfSpacing(GaussLegendre& quadrature, const Crop& crop, const RowClass& rows, int targetGrade);

// The whole prediction. The inputs must be usable (unusableInputs).
Prediction predict(const Inputs& inputs);

} // namespace tilma::beet
