// The model's numerical pieces against answers known in closed form: Gauss-Legendre nodes and
// integrals, the minimiser on functions whose minimum is known, the plant weight against a plain
// double integral of the competition function, and the grade integral against the partial moments of
// a shifted lognormal distribution.
#include "growth.h"
#include "minimise.h"
#include "quadrature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

using namespace tilma::beet;

TEST(Quadrature, NodesAreTheRootsOfTheLegendrePolynomialWithTheirWeights) {
    const LegendreNodes two = legendreNodes(2);
    ASSERT_EQ(two.abscissas.size(), 2u);
    EXPECT_NEAR(two.abscissas[0], -1 / std::sqrt(3.0), 1e-14);
    EXPECT_NEAR(two.abscissas[1], 1 / std::sqrt(3.0), 1e-14);
    EXPECT_NEAR(two.weights[0], 1.0, 1e-14);
    const LegendreNodes three = legendreNodes(3);
    EXPECT_NEAR(three.abscissas[0], -std::sqrt(0.6), 1e-14);
    EXPECT_NEAR(three.abscissas[1], 0.0, 1e-14);
    EXPECT_NEAR(three.weights[1], 8.0 / 9, 1e-14);
    EXPECT_NEAR(three.weights[2], 5.0 / 9, 1e-14);
    // Every order up to the last one the doubling reaches: ascending nodes inside (-1, 1), weights
    // that add up to the interval's length. The Newton iteration stops at steps of 3E-11, and each
    // weight takes the derivative before the last step: good to about 1e-10.
    for (int n = 2; n <= GaussLegendre::kLastOrder; n *= 2) {
        const LegendreNodes nodes = legendreNodes(n);
        EXPECT_TRUE(std::is_sorted(nodes.abscissas.begin(), nodes.abscissas.end())) << n;
        EXPECT_GT(nodes.abscissas.front(), -1.0) << n;
        EXPECT_NEAR(std::accumulate(nodes.weights.begin(), nodes.weights.end(), 0.0), 2.0, 1e-9) << n;
    }
}

TEST(Quadrature, NPointsIntegratePolynomialsOfDegree2NMinus1Exactly) {
    GaussLegendre rule;
    for (int n : {2, 4, 8, 16}) {
        const int degree = 2 * n - 1;
        // x^(2n-1) + x^(2n-2) over [0, 2]: 2^(2n) / (2n) + 2^(2n-1) / (2n-1).
        const double exact = std::pow(2.0, degree + 1) / (degree + 1) + std::pow(2.0, degree) / degree;
        const double got = rule.integrate(
            [degree](double x) { return std::pow(x, degree) + std::pow(x, degree - 1); }, 0, 2, n);
        EXPECT_NEAR(got / exact, 1.0, 1e-9) << n;
    }
}

TEST(Quadrature, DoublingStopsOnceTheResultChangesByLessThanATenthOfAPercent) {
    GaussLegendre rule;
    struct Case {
        const char* name;
        double (*f)(double);
        double a, b, exact;
    };
    const Case cases[] = {
        {"exp", [](double x) { return std::exp(x); }, 0, 1, std::numbers::e - 1},
        {"sin", [](double x) { return std::sin(x); }, 0, std::numbers::pi, 2},
        // A kink at the start slows the rule down: more doublings, still settled to 0.1 %.
        {"sqrt", [](double x) { return std::sqrt(x); }, 0, 1, 2.0 / 3},
    };
    for (const Case& c : cases) {
        int order = 0;
        const double got = rule.integrate(c.f, c.a, c.b, &order);
        EXPECT_NEAR(got / c.exact, 1.0, 1e-3) << c.name;
        EXPECT_GE(order, 4) << c.name;
        EXPECT_LT(order, GaussLegendre::kLastOrder) << c.name;
    }
    int order = 0;
    EXPECT_EQ(rule.integrate([](double) { return 0.0; }, 0, 1, &order), 0.0);
    EXPECT_EQ(order, 4); // nothing changes: settled at the first comparison
    // A function the rule never settles on: the result of 512 points.
    rule.integrate([](double x) { return std::sin(4000 * x); }, 0, 1, &order);
    EXPECT_EQ(order, GaussLegendre::kLastOrder);
}

TEST(Minimiser, BracketsAndFindsKnownMinimaFromTheModelsStartingPoints) {
    struct Case {
        const char* name;
        double (*f)(double);
        double minimum;
    };
    const Case cases[] = {
        {"parabola beyond the start", [](double x) { return (x - 2) * (x - 2) + 1; }, 2.0},
        {"parabola inside the start", [](double x) { return (x - 0.1) * (x - 0.1); }, 0.1},
        {"downhill the other way", [](double x) { return (x + 1) * (x + 1); }, -1.0},
        {"cosine", [](double x) { return std::cos(x); }, std::numbers::pi},
        {"quartic", [](double x) { return std::pow(x - 0.3, 4); }, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bracket b = bracketMinimum(c.f, 0.005, 0.5);
        EXPECT_LE(b.fb, b.fa);
        EXPECT_LE(b.fb, b.fc);
        EXPECT_GT((b.b - b.a) * (b.c - b.b), 0.0); // b lies between a and c
        const Minimum m = brentMinimum(c.f, b, 0.00001);
        EXPECT_LT(m.iterations, 100);
        // A flat bottom (the quartic) pins x down only as far as the function's values differ.
        EXPECT_NEAR(m.x, c.minimum, c.minimum == 0.3 ? 1e-3 : 1e-4);
        EXPECT_DOUBLE_EQ(m.value, c.f(m.x));
    }
}

TEST(Growth, MeanPlantWeightIsTheYieldScaleTimesTheCompetitionIntegralToThePower1Point25) {
    // The plant's share of a point (x, u) of its space is 1 / (1 + A (x^2 / k + k u^2))^2, k the ratio of
    // the space's length to its width; integrated here with a 64 x 64 point product rule.
    GaussLegendre rule;
    for (double days : {60.0, 100.0, 150.0}) {
        const Crop crop(days);
        EXPECT_DOUBLE_EQ(crop.A, std::exp(3.6282 - 0.003493 * days));
        EXPECT_DOUBLE_EQ(crop.Y, 20.6114 * days - 167.1);
        for (const auto& [x1, x2, s] : {std::tuple{-0.15, 0.165, 0.0365}, std::tuple{-0.025, 0.025, 0.06}}) {
            const double k = 2 * s / (x2 - x1);
            const double share = rule.integrate(
                [&](double x) {
                    return rule.integrate(
                        [&](double u) { return 1 / std::pow(1 + crop.A * (x * x / k + k * u * u), 2); }, -s,
                        s, 64);
                },
                x1, x2, 64);
            const double expected = std::pow(crop.Y * share, 1.25);
            EXPECT_NEAR(meanPlantWeight(crop, x1, x2, -s, s) / expected, 1.0, 1e-9) << days << " " << x1;
        }
    }
    EXPECT_EQ(meanPlantWeight(Crop(5), -0.15, 0.15, -0.03, 0.03), 0.0); // too short a season to grow
}

TEST(Growth, GradeWeightIsThePartialMeanOfAShiftedLognormal) {
    // y = v + c is lognormal (mu, sigma); the weight of roots between v1 and v2 per plant is
    // E[(y - c); v1 + c < y < v2 + c] = e^(mu + sigma^2/2) (Phi(b - sigma) - Phi(a - sigma)) - c (Phi(b) -
    // Phi(a)), with a and b the standardised logs of the ends.
    const auto phi = [](double z) {
        return 0.5 * std::erfc(-z / std::sqrt(2.0));
    };
    GaussLegendre rule;
    for (double M : {5.0, 39.62, 120.0, 400.0}) {
        const double c = std::exp(1.2016 * std::log(M) - 2.4534);
        const double mu = 1.1455 * std::log(M) - 0.7485;
        const double sigma = std::exp(0.5067 - 0.1661 * std::log(M));
        for (int grade = 0; grade < kGrades; ++grade) {
            const Grade& g = kGradeBounds[static_cast<std::size_t>(grade)];
            const double a = (std::log(weightOfDiameter(g.lower) + c) - mu) / sigma;
            const double b = (std::log(weightOfDiameter(g.upper) + c) - mu) / sigma;
            const double exact =
                std::exp(mu + sigma * sigma / 2) * (phi(b - sigma) - phi(a - sigma)) - c * (phi(b) - phi(a));
            const double got = gradeWeightPerPlant(rule, M, grade);
            // The rule stops at a 0.1 % change; the fitted 2 pi differs from the true one by 1e-8.
            EXPECT_NEAR(got, exact, 2e-3 * exact + 1e-12) << "M " << M << " grade " << grade;
        }
    }
}

TEST(Growth, DiametersAndWeightsConvertBothWays) {
    // ln 40 = 3.688879; (3.688879 - 2.39) / 0.355 = 3.658815; e^3.658815 = 38.81 g.
    EXPECT_NEAR(weightOfDiameter(40), 38.81, 0.01);
    for (double d : {25.0, 45.0, 75.0, 300.0})
        EXPECT_NEAR(diameterOfWeight(weightOfDiameter(d)), d, 1e-9);
}

TEST(Growth, ASpacingThatLeavesNoAreaYieldsNothing) {
    // The minimiser's bracket reaches below zero; there the plant has no area and no yield.
    GaussLegendre rule;
    const Crop crop(100);
    for (double s : {0.0, -0.3})
        EXPECT_EQ(negativeGradeYield(rule, crop, -0.15, 0.15, s, 1), 0.0);
    EXPECT_EQ(negativeGradeYield(rule, crop, 0.1, 0.1, 0.03, 1), 0.0);
    EXPECT_LT(negativeGradeYield(rule, crop, -0.15, 0.15, 0.03, 1), 0.0);
}
