#pragma once

#include <functional>

// Minimising a function of one variable: a bracket of the minimum found by walking downhill from
// two starting points, then Brent's method inside it (parabolic steps where they behave, golden
// sections where they do not).
namespace tilma::beet {

using Objective = std::function<double(double)>;

// Three points a, b, c with f(b) at most f(a) and f(c): b lies between a and c.
struct Bracket {
    double a = 0, b = 0, c = 0;
    double fa = 0, fb = 0, fc = 0;
};

// Walks downhill from a and b in golden-ratio steps of 1.618034, trying a parabola through the last
// three points on the way (at most 100 steps beyond the last point; 1E-20 as the smallest divisor),
// until the function rises again.
Bracket bracketMinimum(const Objective& f, double a, double b);

struct Minimum {
    double x = 0;
    double value = 0;
    int iterations = 0; // Brent steps taken; 100 when it stopped at the limit
};

// Brent's method inside the bracket, to the relative tolerance `tolerance` on x (with an absolute
// floor of 1E-10), golden sections of 0.381966, at most 100 iterations: the best point found.
Minimum brentMinimum(const Objective& f, const Bracket& bracket, double tolerance);

} // namespace tilma::beet
