/*
 * Checks the triangulation behind pfx_vectorize by its geometry instead of by stored results.
 * Point sets are sorted by y, copied into tri.points and passed to pfx_tri_insert, whose triangles
 * hold indices into that array; expect_delaunay then verifies them with its own double arithmetic.
 * Further tests cover the disc and super triangle helpers, the jitter table, failing allocations
 * and the end of the edge room. Flat and banded pictures then go through pfx_vectorize, which
 * takes its samples from the jitter that pfx_tri_init has filled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "base/log.h"
#include "base/mem.h"
#include "base/random.h"
#include "pfx_fixture.h"
#include "pfx_kernels/pfx_triangulation.h"
#include "pfx_kernels/pfx_vectorize.h"

namespace tv::test {
namespace {

// Twice the signed area of the triangle: the sign tells on which side of the line a-b the point c
// lies, and 0 means all three are in line. (0,0), (4,0), (0,4) give 16.
double cross(const PfxPoint& a, const PfxPoint& b, const PfxPoint& c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

struct Shape {
    PfxPoint p[3];
    float x0, x1, y0, y1; // bounding box
};

Shape shape(const PfxPoint& a, const PfxPoint& b, const PfxPoint& c) {
    return {{a, b, c},
            std::min({a.x, b.x, c.x}),
            std::max({a.x, b.x, c.x}),
            std::min({a.y, b.y, c.y}),
            std::max({a.y, b.y, c.y})};
}

// True when the interiors of two triangles meet: no edge of either separates them.
bool overlap(const Shape& s, const Shape& t) {
    // Only y is compared here because the sweep in expect_delaunay already pairs triangles whose x
    // ranges meet. Using >= lets triangles that merely touch count as apart.
    if (s.y0 >= t.y1 || t.y0 >= s.y1) return false;
    // For two convex shapes it is enough to try the edges of both as separating lines, so a and b
    // swap roles in the second round.
    const Shape* pair[2] = {&s, &t};
    for (int k = 0; k < 2; ++k) {
        const PfxPoint* a = pair[k]->p;
        const PfxPoint* b = pair[1 - k]->p;
        // Flips the sign for triangles of the other winding, so that the inside of a is positive
        // either way.
        const double orient = cross(a[0], a[1], a[2]) > 0 ? 1 : -1;
        for (int e = 0; e < 3; ++e) {
            const PfxPoint &p = a[e], &q = a[(e + 1) % 3];
            bool all_out = true;
            // The small tolerance keeps corners on a shared edge, where cross is 0 up to rounding,
            // counted as outside.
            for (int v = 0; v < 3; ++v) all_out = all_out && orient * cross(p, q, b[v]) <= 1e-6;
            if (all_out) return false;
        }
    }
    return true;
}

// Checks a triangulation of points 0..n-1: every corner is one of them, no two triangles overlap, no point
// lies inside the disc of a triangle it is not a corner of, and (when asked) every point is used.
void expect_delaunay(const PfxTriangulation& tri, int n, int count, bool all_used, const char* name) {
    std::set<int> used;
    std::vector<Shape> shapes;
    // Points in order of x, so that each disc looks only at the points of its own columns.
    std::vector<int> by_x(n);
    for (int i = 0; i < n; ++i) by_x[i] = i;
    std::sort(by_x.begin(), by_x.end(), [&](int a, int b) { return tri.points[a].x < tri.points[b].x; });
    for (int j = 0; j < count; ++j) {
        const PfxTriangle& t = tri.triangles[j];
        for (int p : {t.p1, t.p2, t.p3}) {
            ASSERT_GE(p, 0) << name;
            ASSERT_LT(p, n) << name;
            used.insert(p);
        }
        const PfxPoint a = tri.points[t.p1], b = tri.points[t.p2], c = tri.points[t.p3];
        // Triangles without area stay out of the overlap check, because their winding and so their
        // inside is undefined.
        if (std::fabs(cross(a, b, c)) > 1e-9) shapes.push_back(shape(a, b, c));
        // d is four times the signed area and the divisor of the centre below. Under 1, an area
        // below 0.25, rounding could swamp the centre, so such slivers skip the disc check.
        const double d = 2 * cross(a, b, c);
        if (std::fabs(d) < 1) continue;
        // b2 and c2 are the squared lengths of a-b and a-c; (ux, uy) is equally far from all three
        // corners. For (0,0), (4,0), (0,4): d = 32, b2 = c2 = 16, the centre is (2,2) and r2 is 8.
        const double b2 = (double(b.x) - a.x) * (b.x - a.x) + (double(b.y) - a.y) * (b.y - a.y);
        const double c2 = (double(c.x) - a.x) * (c.x - a.x) + (double(c.y) - a.y) * (c.y - a.y);
        const double ux = a.x + ((double(c.y) - a.y) * b2 - (double(b.y) - a.y) * c2) / d;
        const double uy = a.y + ((double(b.x) - a.x) * c2 - (double(c.x) - a.x) * b2) / d;
        const double r2 = (ux - a.x) * (ux - a.x) + (uy - a.y) * (uy - a.y), r = std::sqrt(r2);
        auto first = std::lower_bound(by_x.begin(), by_x.end(), ux - r,
                                      [&](int i, double x) { return tri.points[i].x < x; });
        for (auto it = first; it != by_x.end() && tri.points[*it].x <= ux + r; ++it) {
            const int i = *it;
            if (i == t.p1 || i == t.p2 || i == t.p3) continue;
            const double dx = tri.points[i].x - ux, dy = tri.points[i].y - uy;
            // Points on the circle itself are allowed, as when the four corners of a rectangle
            // share one. With r2 = 8 only a squared distance below 7.9992 fails.
            if (dx * dx + dy * dy < r2 * (1 - 1e-4)) {
                FAIL() << name << ": point " << i << " inside the disc of triangle " << j;
            }
        }
    }
    // Sweep in order of the left edge: only triangles whose x ranges meet are compared.
    std::sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.x0 < b.x0; });
    // Once a left edge reaches shapes[i].x1, all later ones lie at least as far right, so the
    // inner loop can stop. The indices in the message are positions in this sorted list, not
    // triangle numbers.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t k = i + 1; k < shapes.size() && shapes[k].x0 < shapes[i].x1; ++k)
            if (overlap(shapes[i], shapes[k])) {
                FAIL() << name << ": triangles " << i << " and " << k << " overlap";
            }
    if (all_used) {
        EXPECT_EQ(int(used.size()), n) << name;
    }
}

// Sorts the points by y and triangulates them.
int triangulate(PfxTriangulation& tri, std::vector<PfxPoint> pts) {
    std::sort(pts.begin(), pts.end(),
              [](const PfxPoint& a, const PfxPoint& b) { return pfx_tri_compare(a, b) < 0; });
    std::copy(pts.begin(), pts.end(), tri.points);
    return pfx_tri_insert(&tri, int(pts.size()));
}

struct PfxTriangulationSets : ::testing::Test {
    PfxTriangulation tri{};
    void SetUp() override {
        rand_seed(5);
        ASSERT_EQ(pfx_tri_init(&tri, 400, 0, 0, 319, 239), 1);
    }
    void TearDown() override { pfx_tri_release(&tri); }
};

TEST_F(PfxTriangulationSets, FixedPointSetsGiveDelaunayTriangles) {
    std::vector<PfxPoint> scattered;
    PixelNoise noise(17);
    std::set<std::pair<int, int>> seen;
    // A repeated place would be merged into one vertex and leave an index unused, so duplicates
    // are dropped to keep all_used valid.
    while (scattered.size() < 150) {
        const int x = 20 + int(noise.next() % 280), y = 20 + int(noise.next() % 200);
        if (seen.insert({x, y}).second) scattered.push_back({float(x), float(y)});
    }
    std::vector<PfxPoint> grid;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 6; ++j)
            grid.push_back({float(30 + 35 * i + (i * j) % 5), float(25 + 33 * j + (i + 2 * j) % 7)});
    std::vector<PfxPoint> line_and_apex;
    // Twelve points on one line give no triangle by themselves; only with the apex can each be a
    // corner.
    for (int i = 0; i < 12; ++i) line_and_apex.push_back({float(40 + 20 * i), 150});
    line_and_apex.push_back({165, 60});
    const struct {
        const char* name;
        const std::vector<PfxPoint>* pts;
        bool all_used;
    } sets[] = {
        {"scattered", &scattered, true}, {"grid", &grid, true}, {"line and apex", &line_and_apex, true}};
    for (const auto& s : sets) {
        const int count = triangulate(tri, *s.pts);
        EXPECT_GT(count, 0) << s.name;
        expect_delaunay(tri, int(s.pts->size()), count, s.all_used, s.name);
    }
}

TEST_F(PfxTriangulationSets, CollinearAndRepeatedPointsDoNotBreakIt) {
    std::vector<PfxPoint> row, diagonal, repeated;
    for (int i = 0; i < 30; ++i) row.push_back({float(10 + 10 * i), 120});
    for (int i = 0; i < 30; ++i) diagonal.push_back({float(10 + 7 * i), float(5 + 7 * i)});
    // Two rows of ten places, each place taken twice.
    for (int i = 0; i < 40; ++i) repeated.push_back({float(50 + (i % 10) * 20), float(60 + (i / 20) * 50)});
    // Points on one line span no triangle.
    for (const auto* pts : {&row, &diagonal}) {
        EXPECT_EQ(triangulate(tri, *pts), 0);
    }
    // A repeated place is a single vertex: the two rows give the 18 triangles of 20 points, all used.
    const int count = triangulate(tri, repeated);
    // Two rows of ten places form nine cells, each cut into two triangles.
    EXPECT_EQ(count, 18);
    // all_used is false because 40 indices share 20 places; the count of places below checks the
    // coverage instead.
    expect_delaunay(tri, 40, count, false, "repeated");
    std::set<std::pair<float, float>> places;
    for (int j = 0; j < count; ++j)
        for (int p : {tri.triangles[j].p1, tri.triangles[j].p2, tri.triangles[j].p3})
            places.insert({tri.points[p].x, tri.points[p].y});
    EXPECT_EQ(places.size(), 20u);
}

TEST(PfxTriangulation, InsertionStopsWhereTheRoomEnds) {
    // Ten points on an arc of one circle and then its centre: the centre lies inside the discs of more
    // triangles than the edge room of eleven points can take apart.
    PfxTriangulation tri{};
    ASSERT_EQ(pfx_tri_init(&tri, 11, 0, 0, 319, 239), 1);
    std::vector<PfxPoint> pts;
    for (int i = 0; i < 10; ++i) {
        // The angles run from 0.45 radians before -pi/2 to 0.45 after it, so the arc has y below
        // 200, and the centre sorts last and gets index 10.
        const double a = -M_PI / 2 + (i - 4.5) / 10;
        pts.push_back({float(160 + 150 * std::cos(a)), float(200 + 150 * std::sin(a))});
    }
    pts.push_back({160, 200});
    std::sort(pts.begin(), pts.end(),
              [](const PfxPoint& a, const PfxPoint& b) { return pfx_tri_compare(a, b) < 0; });
    const int64_t before = log_calls();
    for (int pass = 0; pass < 2; ++pass) {
        std::copy(pts.begin(), pts.end(), tri.points);
        const int count = pfx_tri_insert(&tri, 11);
        ASSERT_GT(count, 0);
        // Index 10 must not appear: the centre is left out while the arc points stay triangulated.
        for (int j = 0; j < count; ++j)
            for (int p : {tri.triangles[j].p1, tri.triangles[j].p2, tri.triangles[j].p3}) ASSERT_LT(p, 10);
    }
    EXPECT_EQ(log_calls(), before + 1);
    pfx_tri_release(&tri);
}

TEST(PfxTriangulation, DiscsAndTheSuperTriangle) {
    // r2 is the squared radius. In the second case the right angle is at (10,10), so the centre is
    // the middle of the opposite side, (15,15), and r2 = 25 + 25 = 50.
    struct Case {
        PfxPoint a, b, c;
        float cx, cy, r2;
    } cases[] = {
        {{0, 0}, {4, 0}, {0, 4}, 2, 2, 8},
        {{10, 10}, {10, 20}, {20, 10}, 15, 15, 50},
        {{3, 3}, {6, 6}, {9, 9}, 3, 3, 0},             // collinear: the first corner, radius 0
        {{0, 0}, {1000, 0}, {2000, 0.0004f}, 0, 0, 0}, // almost collinear
    };
    for (const Case& c : cases) {
        float cx, cy, r2;
        pfx_tri_disc(c.a, c.b, c.c, &cx, &cy, &r2);
        EXPECT_FLOAT_EQ(cx, c.cx);
        EXPECT_FLOAT_EQ(cy, c.cy);
        EXPECT_FLOAT_EQ(r2, c.r2);
    }
    PfxTriangulation tri{};
    // The box is 321 wide and 241 high around (159.5, 119.5); the corners lie twice the longer
    // side, 642, to the left and right, and one longer side, 321, up or down.
    pfx_tri_super_triangle(&tri, -1, -1, 320, 240);
    EXPECT_FLOAT_EQ(tri.super_triangle[0].x, 159.5f - 642);
    EXPECT_FLOAT_EQ(tri.super_triangle[0].y, 119.5f - 321);
    EXPECT_FLOAT_EQ(tri.super_triangle[1].x, 159.5f);
    EXPECT_FLOAT_EQ(tri.super_triangle[1].y, 119.5f + 321);
    EXPECT_FLOAT_EQ(tri.super_triangle[2].x, 159.5f + 642);
    EXPECT_EQ(pfx_tri_compare({5, 1}, {0, 2}), -1);
    EXPECT_EQ(pfx_tri_compare({5, 2}, {0, 2}), 0);
    EXPECT_EQ(pfx_tri_compare({5, 3}, {0, 2}), 1);
}

TEST(PfxTriangulation, InitFillsTheJitterTableOrFailsCleanly) {
    PfxTriangulation tri{};
    rand_seed(9);
    ASSERT_EQ(pfx_tri_init(&tri, 1000, 0, 0, 159, 119), 1);
    EXPECT_EQ(tri.capacity, 1000);
    EXPECT_EQ(tri.jitter_pos, 0);
    int on_border = 0;
    for (int i = 0; i < PFX_JITTER_POINTS; ++i) {
        const PfxPoint p = tri.jitter[i];
        ASSERT_GE(p.x, 0);
        ASSERT_LE(p.x, 159);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.y, 119);
        ASSERT_EQ(p.x, std::floor(p.x));
        on_border += p.x == 0 || p.x == 159 || p.y == 0 || p.y == 119;
    }
    // The margins of 40 pile about 60 % of the points up on the border at this size.
    EXPECT_GT(on_border, 800);
    // The first PFX_JITTER_RUN points are repeated behind the table, so a run that starts near its
    // end can be read on without wrapping.
    for (int i = 0; i < PFX_JITTER_RUN; ++i) {
        ASSERT_EQ(tri.jitter[PFX_JITTER_POINTS + i].x, tri.jitter[i].x);
        ASSERT_EQ(tri.jitter[PFX_JITTER_POINTS + i].y, tri.jitter[i].y);
    }
    pfx_tri_release(&tri);
    EXPECT_EQ(tri.capacity, 0);
    EXPECT_EQ(tri.points, nullptr);
    // An allocation that fails releases what the others took (the leak checker sees the rest).
    for (int fails : {1, 4}) {
        mem_fail_next(fails);
        EXPECT_EQ(pfx_tri_init(&tri, 1000, 0, 0, 159, 119), 0);
        EXPECT_EQ(tri.capacity, 0);
        EXPECT_EQ(tri.points, nullptr);
        EXPECT_EQ(tri.triangles, nullptr);
        EXPECT_EQ(tri.complete, nullptr);
        EXPECT_EQ(tri.edges, nullptr);
    }
    mem_fail_next(0);
    RESOURCE_ERROR = 0;
    for (int n : {0, -3, 1025}) EXPECT_EQ(pfx_tri_init(&tri, n, 0, 0, 159, 119), 0) << n;
    EXPECT_EQ(tri.capacity, 0);
}

struct PfxVectorize : ::testing::Test {
    PfxTriangulation tri{};
    void SetUp() override {
        rand_seed(3);
        ASSERT_EQ(pfx_tri_init(&tri, 1000, 0, 0, 159, 119), 1);
    }
    void TearDown() override { pfx_tri_release(&tri); }
    double area() const {
        double sum = 0;
        for (int j = 0; j < tri.triangle_count; ++j) {
            const PfxTriangle& t = tri.triangles[j];
            sum += std::fabs(cross(tri.points[t.p1], tri.points[t.p2], tri.points[t.p3])) / 2;
        }
        return sum;
    }
};

TEST_F(PfxVectorize, FlatPictureKeepsTheTriangulationAndTheSampleDrifts) {
    KernelFrames f(160, 120);
    f.fill_flat(0x00445566u);
    for (int render = 0; render < 12; ++render) {
        const int pos = tri.jitter_pos;
        pfx_vectorize(&tri, f.frame, 160, 120, 1000);
        // The position advances by an eighth of the point count, 1000 / 8 = 125. It is reduced
        // before the step, so the stored value can pass the end of the table until the next call.
        EXPECT_EQ(tri.jitter_pos, pos % PFX_JITTER_POINTS + 125);
        EXPECT_EQ(tri.point_count, 1000);
        ASSERT_GT(tri.triangle_count, 100);
        for (int j = 0; j < tri.triangle_count; ++j) ASSERT_EQ(tri.triangles[j].colour, 0x00445566);
        // Samples have whole coordinates and may repeat, so an index can go without a triangle.
        expect_delaunay(tri, 1000, tri.triangle_count, false, "flat");
    }
}

TEST_F(PfxVectorize, SplitTrianglesCoverTheSameAreaInTheirCornersColours) {
    KernelFrames f(160, 120);
    f.fill_flat(0x00112233u);
    pfx_vectorize(&tri, f.frame, 160, 120, 600);
    const int base = tri.triangle_count;
    const double base_area = area();
    for (int bands : {2, 3}) {
        // Rewinding the jitter gives the same 600 samples as the flat render, so base and
        // base_area stay comparable.
        tri.jitter_pos = 0;
        // Integer division sets the bands: with two, x = 79 gives 0x00100000 and x = 80 gives
        // 0x00200000.
        f.fill([bands](int x, int) { return uint32_t(0x00100000u * (1 + x * bands / 160)); });
        pfx_vectorize(&tri, f.frame, 160, 120, 600);
        EXPECT_EQ(tri.jitter_pos, 75);
        EXPECT_GT(tri.triangle_count, base) << bands;
        EXPECT_NEAR(area(), base_area, base_area * 1e-5) << bands;
        EXPECT_LE(tri.point_count, 600 + 4 * base);
        if (bands == 2) {
            // Two colours never split a triangle into seven: each one added two points and two triangles,
            // and every triangle has a sample corner of its own colour.
            EXPECT_EQ(tri.point_count - 600, tri.triangle_count - base);
            for (int j = 0; j < tri.triangle_count; ++j) {
                const PfxTriangle& t = tri.triangles[j];
                // Indices below 600 are the samples; points added by splitting come after them and
                // do not count as a corner of the triangle's own colour.
                bool own = false;
                for (int p : {t.p1, t.p2, t.p3})
                    own = own ||
                          (p < 600 && uint32_t(t.colour) == f.at(int(tri.points[p].x), int(tri.points[p].y)));
                ASSERT_TRUE(own) << j;
            }
        }
    }
}

TEST(PfxTriangulation, ReleasedOrEmptyTriangulationDrawsNothing) {
    PfxTriangulation tri{};
    KernelFrames f(160, 120);
    // pfx_tri_init has not run, so the capacity is 0 and points is null; both calls must return
    // without a triangle although they ask for 500 and 10 points.
    pfx_vectorize(&tri, f.frame, 160, 120, 500);
    EXPECT_EQ(tri.triangle_count, 0);
    EXPECT_EQ(pfx_tri_insert(&tri, 10), 0);
}

} // namespace
} // namespace tv::test
