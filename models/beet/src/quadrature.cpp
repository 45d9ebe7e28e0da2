/*
 * Gauss-Legendre nodes come from Newton iteration on the roots of the Legendre polynomial, are
 * stored per power-of-two order inside each GaussLegendre, and are scaled from [-1, 1] to the
 * interval being integrated. The settling integrate calls the fixed-order one with 2, 4, 8, ...
 * points, so an order's nodes are built the first time that order is needed.
 */
#include "quadrature.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tilma::beet {

namespace {

constexpr double kNewtonTolerance = 3E-11;
constexpr int kNewtonSteps = 100; // the roots settle in a handful of steps; this only bounds the loop

} // namespace

LegendreNodes legendreNodes(int n) {
    LegendreNodes nodes;
    if (n < 1)
        return nodes;
    const auto count = static_cast<std::size_t>(n);
    nodes.abscissas.assign(count, 0.0);
    nodes.weights.assign(count, 0.0);
    // The roots lie symmetrically about 0: find those of the upper half and mirror them.
    for (int i = 1; i <= (n + 1) / 2; ++i) {
        // Starts near the i-th largest root: n = 2, i = 1 starts at cos(0.3 pi), about 0.588, and
        // converges to about 0.577.
        double z = std::cos(std::numbers::pi * (i - 0.25) / (n + 0.5));
        double derivative = 0;
        for (int step = 0; step < kNewtonSteps; ++step) {
            // P_n(z) by the three-term recurrence, and its derivative from P_n and P_(n-1).
            double p1 = 1.0, p2 = 0.0;
            for (int j = 1; j <= n; ++j) {
                const double p3 = p2;
                p2 = p1;
                p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
            }
            derivative = n * (z * p1 - p2) / (z * z - 1.0);
            const double previous = z;
            z = previous - p1 / derivative;
            if (std::abs(z - previous) <= kNewtonTolerance)
                break;
        }
        // Uses the derivative from the last Newton step.
        const double weight = 2.0 / ((1.0 - z * z) * derivative * derivative);
        const auto low = static_cast<std::size_t>(i - 1);
        const auto high = count - static_cast<std::size_t>(i);
        nodes.abscissas[low] = -z;
        nodes.abscissas[high] = z;
        nodes.weights[low] = weight;
        nodes.weights[high] = weight;
    }
    return nodes;
}

const LegendreNodes& GaussLegendre::nodes(int n) {
    if (n < kFirstOrder || n > kLastOrder || !std::has_single_bit(static_cast<unsigned>(n)))
        throw std::invalid_argument("not an order of the doubling rule");
    // Order 2^k goes to slot k - 1, so 2 goes to slot 0 and 512 to slot 8; empty abscissas mark an
    // order not yet built.
    LegendreNodes& kept = nodes_[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(n)) - 1)];
    if (kept.abscissas.empty())
        kept = legendreNodes(n);
    return kept;
}

double GaussLegendre::integrate(const std::function<double(double)>& f, double a, double b, int n) {
    const LegendreNodes& rule = nodes(n);
    const double middle = 0.5 * (b + a);
    const double half = 0.5 * (b - a);
    double sum = 0;
    for (std::size_t i = 0; i < rule.abscissas.size(); ++i)
        sum += rule.weights[i] * f(middle + half * rule.abscissas[i]);
    return half * sum;
}

double GaussLegendre::integrate(const std::function<double(double)>& f, double a, double b, int* ordersUsed) {
    double previous = integrate(f, a, b, kFirstOrder);
    for (int n = 2 * kFirstOrder; n <= kLastOrder; n *= 2) {
        const double current = integrate(f, a, b, n);
        // Two results of exactly 0 count as settled; a NaN never compares true, so the doubling
        // then runs on to 512.
        if (std::abs(current - previous) <= kSettled * std::abs(current)) {
            if (ordersUsed)
                *ordersUsed = n;
            return current;
        }
        previous = current;
    }
    if (ordersUsed)
        *ordersUsed = kLastOrder;
    // After the loop, previous holds the 512-point result.
    return previous;
}

} // namespace tilma::beet
