/*
 * Checks the sampling of Bezier curves and the binomial coefficients; each test builds the
 * factorial table first, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/log.h"
#include "gfx/bezier.h"
#include "gfx/dots.h"

namespace tv {
namespace {

TEST(Bezier, BinomialFromTheFactorialTable) {
    gfx_build_factorials();
    EXPECT_DOUBLE_EQ(gfx_binomial(4, 2), 6.0);
    EXPECT_DOUBLE_EQ(gfx_binomial(32, 16), 601080390.0);
    // Row 33 is past the table: the result is 0 and exactly one log call is counted.
    int64_t lines = log_calls();
    EXPECT_EQ(gfx_binomial(33, 1), 0.0);
    EXPECT_EQ(log_calls(), lines + 1);
}

TEST(Bezier, SamplesIncludeBothEnds) {
    gfx_build_factorials();
    const BezierPoint p[3] = {{0, 0}, {10, 20}, {30, 4}};
    BezierPoint out[3];
    gfx_bezier(3, p, 3, out);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[0].y, 0);
    // The middle of three samples is t = 1/2, with weights 1/4, 1/2, 1/4: x = 12.5, y = 11.
    EXPECT_DOUBLE_EQ(out[1].x, 0.0 / 4 + 10.0 / 2 + 30.0 / 4);
    EXPECT_DOUBLE_EQ(out[1].y, 0.0 / 4 + 20.0 / 2 + 4.0 / 4);
    EXPECT_EQ(out[2].x, 30);
    EXPECT_EQ(out[2].y, 4);
    // Many samples: the last is exactly the last control point.
    std::vector<BezierPoint> many(1001);
    gfx_bezier(3, p, 1001, many.data());
    EXPECT_EQ(many.back().x, 30);
    EXPECT_EQ(many.back().y, 4);
}

TEST(Bezier, TooManyControlPointsAreRefused) {
    gfx_build_factorials();
    std::vector<BezierPoint> p(34, BezierPoint{1, 1});
    // The 7s show whether a refused call wrote any x.
    BezierPoint out[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
    gfx_bezier(34, p.data(), 4, out);
    for (const BezierPoint& q : out) EXPECT_EQ(q.x, 7);
    // 33 points make degree 32, the last row gfx_binomial accepts.
    gfx_bezier(33, p.data(), 4, out); // the largest that fits: all weights sum to 1
    for (const BezierPoint& q : out) EXPECT_NEAR(q.x, 1.0, 1e-9);
    gfx_bezier(3, p.data(), 0, out);
}

} // namespace
} // namespace tv
