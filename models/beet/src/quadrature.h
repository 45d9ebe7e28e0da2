#pragma once

#include <array>
#include <functional>
#include <vector>

// Gauss-Legendre quadrature: the abscissas are the roots of the Legendre polynomial of the order,
// found by Newton iteration; the order doubles until the integral settles.
namespace tilma::beet {

// The abscissas and weights of one order on [-1, 1], in ascending order of abscissa.
struct LegendreNodes {
    std::vector<double> abscissas;
    std::vector<double> weights;
};

// The nodes of order n (n >= 1), each root refined until a Newton step moves it by at most 3E-11.
LegendreNodes legendreNodes(int n);

// The orders the doubling rule uses: 2, 4, 8, ... 512, their nodes computed once per object. A
// prediction keeps one for all its integrals.
class GaussLegendre {
public:
    static constexpr int kFirstOrder = 2;
    static constexpr int kLastOrder = 512;
    static constexpr double kSettled = 0.001; // a change below 0.1 % of the value ends the doubling

    // The integral of f from a to b with n points (n one of the doubling orders).
    double integrate(const std::function<double(double)>& f, double a, double b, int n);

    // The integral with 2, 4, 8, ... points until the result changes by less than 0.1 % of its value
    // (a result that stays exactly the same has settled too), or the result with 512 points.
    // `ordersUsed`, when given, receives the order of the result.
    double integrate(const std::function<double(double)>& f, double a, double b, int* ordersUsed = nullptr);

private:
    const LegendreNodes& nodes(int n);
    static constexpr int kOrders = 9; // 2 ... 512
    std::array<LegendreNodes, kOrders> nodes_;
};

} // namespace tilma::beet
