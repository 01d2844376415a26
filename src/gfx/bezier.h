// Binomial coefficients from the factorial table, and Bezier curves sampled with Bernstein weights.
#pragma once

#include <cstdint>

namespace tv {

struct BezierPoint {
    double x, y;
};

// n! / ((n - k)! k!); a factorial outside the table logs "under fac!" and counts as 0.
double gfx_binomial(int32_t n, int32_t k);
// Fills m points of the curve of the n control points (degree n - 1) at evenly spaced parameters
// from 0 to 1 inclusive. Curves of more control points than the factorial table holds are refused.
void gfx_bezier(int32_t n, const BezierPoint* points, int32_t m, BezierPoint* out);

} // namespace tv
