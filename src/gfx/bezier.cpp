/*
 * Samples a curve by summing, for each parameter, the control points times their Bernstein
 * weights, built from tabled factorials and repeated multiplication.
 */
#include "gfx/bezier.h"

#include "base/log.h"
#include "gfx/dots.h"

namespace tv {

namespace {

double factorial(int32_t n) {
    if (n < 0 || n >= FACTORIAL_COUNT) {
        log("under fac!");
        return 0.0;
    }
    return FACTORIALS[n];
}

// x to a whole power k >= 0, by multiplication (0 to the power 0 is 1).
double power(double x, int32_t k) {
    double r = 1.0;
    for (; k > 0; --k) r *= x;
    return r;
}

} // namespace

double gfx_binomial(int32_t n, int32_t k) {
    double a = factorial(n), b = factorial(n - k), c = factorial(k);
    return a / (b * c);
}

void gfx_bezier(int32_t n, const BezierPoint* points, int32_t m, BezierPoint* out) {
    if (m <= 0) return;
    // The highest factorial needed is (n - 1)!, so n equal to FACTORIAL_COUNT still fits.
    if (n > FACTORIAL_COUNT) {
        log("ERROR (gfx_bezier) >> %d control points, at most %d", n, FACTORIAL_COUNT);
        return;
    }
    const double step = 1.0 / (m - 1);
    double t = 0.0;
    for (int32_t s = 0; s < m; ++s, t += step) {
        // Repeated adding gathers rounding error; this snap makes the curve end exactly on the
        // last control point.
        if (1.0 - t < 0.000005) t = 1.0;
        BezierPoint p{0.0, 0.0};
        for (int32_t i = 0; i < n; ++i) {
            // With 3 points, i = 1 and t = 0.5 the weight is 2 * 0.5 * 0.5 = 0.5.
            double w = gfx_binomial(n - 1, i) * power(t, i) * power(1.0 - t, n - 1 - i);
            p.x += points[i].x * w;
            p.y += points[i].y * w;
        }
        out[s] = p;
    }
}

} // namespace tv
