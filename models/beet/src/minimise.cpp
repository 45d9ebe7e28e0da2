#include "minimise.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tilma::beet {

namespace {

constexpr double kGolden = 1.618034;     // the golden ratio, each downhill step's growth
constexpr double kParabolaLimit = 100.0; // how far beyond the last point a parabolic step may reach
constexpr double kTiny = 1E-20;          // the smallest divisor of a parabolic step
constexpr double kGoldenSection = 0.381966;
constexpr double kAbsoluteTolerance = 1E-10;
constexpr int kMaxIterations = 100;

// |magnitude| with the sign of `sign` (a sign of 0 counts as positive).
double withSign(double magnitude, double sign) {
    return sign >= 0 ? std::abs(magnitude) : -std::abs(magnitude);
}

} // namespace

Bracket bracketMinimum(const Objective& f, double a, double b) {
    Bracket r{a, b, 0, f(a), f(b), 0};
    if (r.fb > r.fa) {
        // b is the lower of the two, so that the walk from a through b goes downhill.
        std::swap(r.a, r.b);
        std::swap(r.fa, r.fb);
    }
    r.c = r.b + kGolden * (r.b - r.a);
    r.fc = f(r.c);
    while (r.fb > r.fc) {
        // The minimum of the parabola through a, b and c.
        const double ra = (r.b - r.a) * (r.fb - r.fc);
        const double qc = (r.b - r.c) * (r.fb - r.fa);
        double u = r.b - ((r.b - r.c) * qc - (r.b - r.a) * ra) /
                             (2.0 * withSign(std::max(std::abs(qc - ra), kTiny), qc - ra));
        const double limit = r.b + kParabolaLimit * (r.c - r.b);
        double fu = 0;
        if ((r.b - u) * (u - r.c) > 0.0) {
            // Between b and c: done when it is a minimum of the three.
            fu = f(u);
            if (fu < r.fc) {
                r.a = r.b;
                r.fa = r.fb;
                r.b = u;
                r.fb = fu;
                return r;
            }
            if (fu > r.fb) {
                r.c = u;
                r.fc = fu;
                return r;
            }
            u = r.c + kGolden * (r.c - r.b);
            fu = f(u);
        } else if ((r.c - u) * (u - limit) > 0.0) {
            // Beyond c but within the limit.
            fu = f(u);
            if (fu < r.fc) {
                r.b = r.c;
                r.c = u;
                u = r.c + kGolden * (r.c - r.b);
                r.fb = r.fc;
                r.fc = fu;
                fu = f(u);
            }
        } else if ((u - limit) * (limit - r.c) >= 0.0) {
            u = limit;
            fu = f(u);
        } else {
            u = r.c + kGolden * (r.c - r.b);
            fu = f(u);
        }
        r.a = r.b;
        r.b = r.c;
        r.c = u;
        r.fa = r.fb;
        r.fb = r.fc;
        r.fc = fu;
    }
    return r;
}

Minimum brentMinimum(const Objective& f, const Bracket& bracket, double tolerance) {
    double a = std::min(bracket.a, bracket.c);
    double b = std::max(bracket.a, bracket.c);
    double x = bracket.b, w = x, v = x;
    double fx = f(x), fw = fx, fv = fx;
    double d = 0.0, e = 0.0; // the last step and the one before it
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const double middle = 0.5 * (a + b);
        const double tol1 = tolerance * std::abs(x) + kAbsoluteTolerance;
        const double tol2 = 2.0 * tol1;
        if (std::abs(x - middle) <= tol2 - 0.5 * (b - a))
            return {x, fx, iteration};
        bool golden = true;
        if (std::abs(e) > tol1) {
            // Try a parabola through x, w and v.
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0)
                p = -p;
            q = std::abs(q);
            const double before = e;
            e = d;
            // Taken only when it falls inside the bracket and moves less than half the step before last.
            if (!(std::abs(p) >= std::abs(0.5 * q * before) || p <= q * (a - x) || p >= q * (b - x))) {
                golden = false;
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2)
                    d = withSign(tol1, middle - x);
            }
        }
        if (golden) {
            e = x >= middle ? a - x : b - x;
            d = kGoldenSection * e;
        }
        const double u = std::abs(d) >= tol1 ? x + d : x + withSign(tol1, d);
        const double fu = f(u);
        if (fu <= fx) {
            (u >= x ? a : b) = x;
            v = w;
            w = x;
            x = u;
            fv = fw;
            fw = fx;
            fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w;
                w = u;
                fv = fw;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return {x, fx, kMaxIterations};
}

} // namespace tilma::beet
