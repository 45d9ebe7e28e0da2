/*
 * For each row class the drill sows, finds the half-spacing along the row that gives the most of
 * the target grade, then derives the seed rates and all eight grade yields at that spacing. Class
 * yields are scaled by the share of the bed width their rows take and by the fraction kept after
 * loss, then summed into the bed's yields. Seed cost and income follow from the prices, which
 * arrive in hundredths. One GaussLegendre serves every integral here, so each order's nodes are
 * built once.
 */
#include "prediction.h"

#include "minimise.h"

namespace tilma::beet {

namespace {

// Seed prices are per million, per 50,000 or per kilogram, in hundredths.
constexpr double kPerMillionInHundredths = 1E-8;
constexpr double kPerFiftyThousandInHundredths = 2E-7;
constexpr double kPerGramPer1000InHundredths = 1E-8; // times the weight of 1000 seeds

constexpr double kSquareMetresPerHectare = 10000;

} // namespace

double bestHalfSpacing(GaussLegendre& quadrature, const Crop& crop, const RowClass& rows, int targetGrade) {
    // Captures quadrature and rows by reference, so the objective must not outlive this call.
    const Objective targetYield = [&](double s) {
        return negativeGradeYield(quadrature, crop, rows.P, rows.Q, s, targetGrade);
    };
    const Bracket bracket = bracketMinimum(targetYield, kFirstHalfSpacing, kSecondHalfSpacing);
    return brentMinimum(targetYield, bracket, kSpacingTolerance).x;
}

Prediction predict(const Inputs& in) {
    const Crop crop(in.days);
    const double W = in.drill.bedWidth;
    // Plants that come up and survive to harvest of each seed sown.
    const double established = static_cast<double>(in.germination) * in.fieldFactor / 10000;
    // Loss is in hundredths of a percent: 500 (5.00 %) keeps 0.95 of the yield.
    const double kept = 1 - static_cast<double>(in.yieldLoss) * 0.0001;
    GaussLegendre quadrature;
    Prediction p;
    for (const RowClass& rows : rowClasses(in.drill)) {
        ClassPrediction c;
        c.rows = rows;
        c.sown = rows.rows > 0;
        if (c.sown) {
            c.halfSpacing = bestHalfSpacing(quadrature, crop, rows, in.targetGrade);
            // One plant every 2s metres, divided by the share of seeds that establish; germination
            // 8500 (85.00 %) and field factor 0.9 give 0.765, so s = 0.025 needs 20 / 0.765, about
            // 26.1 seeds per metre.
            c.seedsPerMetre = 1 / (2 * c.halfSpacing) / established;
            c.seedsPerHectare = c.seedsPerMetre * kSquareMetresPerHectare / (rows.Q - rows.P);
            for (int grade = 0; grade < kGrades; ++grade)
                c.gradeYield[static_cast<std::size_t>(grade)] =
                    negativeGradeYield(quadrature, crop, rows.P, rows.Q, c.halfSpacing, grade);
            // Each class covers its rows times the width each takes of the bed.
            for (int grade = 0; grade < kGrades; ++grade)
                p.yield[static_cast<std::size_t>(grade)] +=
                    -c.gradeYield[static_cast<std::size_t>(grade)] * kept * rows.rows * (rows.Q - rows.P) / W;
            // Rows times seeds per metre is seeds per metre of bed length; dividing by the bed
            // width W gives seeds per square metre of bed.
            p.seeds += rows.rows * c.seedsPerMetre / W * kSquareMetresPerHectare;
        }
        p.classes.push_back(c);
    }
    p.finalStand = p.seeds * static_cast<double>(in.germination) * in.fieldFactor / 10000;
    double value = 0;
    for (int grade = 0; grade < kGrades; ++grade) {
        const auto g = static_cast<std::size_t>(grade);
        p.totalYield += p.yield[g];
        value += p.yield[g] * static_cast<double>(in.gradeValues[g]) * 0.01;
    }
    const double price = static_cast<double>(in.seedPrice);
    switch (in.seedUnit) {
    case kPerMillion:
        p.seedCost = p.seeds * price * kPerMillionInHundredths;
        break;
    case kPerFiftyThousand:
        p.seedCost = p.seeds * price * kPerFiftyThousandInHundredths;
        break;
    case kPerKilogram:
        // Seeds times the weight of 1000 seeds (g) over 1000 is grams of seed; the factor 1E-8
        // turns grams into kilograms and the price out of hundredths.
        p.seedCost = p.seeds * price * in.weight1000Seeds * kPerGramPer1000InHundredths;
        break;
    }
    p.income = value - p.seedCost - static_cast<double>(in.areaCosts) * 0.01;
    return p;
}

} // namespace tilma::beet
