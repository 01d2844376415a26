#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "gfx/line2d.h"
#include "gfx/line_forms.h"
#include "gfx/pixel_forms_fixture.h"
#include "test_frame.h"

namespace tv {
namespace {

TEST(Line2d, ClippingTable) {
    TestFrame f; // 160 x 120
    struct Case {
        int32_t x0, y0, x1, y1;
        int32_t result;
        int32_t cx0, cy0, cx1, cy1;
    } cases[] = {
        {-20, 10, -5, 50, -1, 0, 0, 0, 0},     // wholly left
        {10, 130, 10, 200, -1, 0, 0, 0, 0},    // wholly below
        {-10, 10, 10, 10, 0, 0, 10, 10, 10},   // starts at x = 0
        {5, 6, 7, 8, 0, 5, 6, 7, 8},           // inside: unchanged
        {-10, 50, 200, 50, 0, 0, 50, 159, 50}, // both ends clipped
        {-10, -10, 20, 20, 0, 0, 0, 20, 20},   // through the corner
        {80, 60, 80, 500, 0, 80, 60, 80, 119}, // off the bottom
        // Leaves through the right edge although its end lies beyond the bottom too: y = 89 (89.5).
        {100, 60, 300, 160, 0, 100, 60, 159, 89},
        {100, 60, 200, 300, 0, 100, 60, 124, 119}, // the bottom edge after the right one
        // Passing outside the top-left corner: the clamps pull both ends onto the corner.
        {-10, 5, 5, -10, 0, 0, 0, 0, 0},
        {INT_MIN, 10, INT_MAX, 10, 0, 0, 10, 159, 10},
    };
    for (const Case& c : cases) {
        int32_t x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        ASSERT_EQ(gfx_clip_line(&x0, &y0, &x1, &y1), c.result) << c.x0 << "," << c.y0;
        if (c.result != 0) continue;
        EXPECT_EQ(x0, c.cx0) << c.x0 << "," << c.y0;
        EXPECT_EQ(y0, c.cy0) << c.x0 << "," << c.y0;
        EXPECT_EQ(x1, c.cx1) << c.x0 << "," << c.y0;
        EXPECT_EQ(y1, c.cy1) << c.x0 << "," << c.y0;
    }
    EXPECT_EQ(gfx_outcode(-1, -1), OUT_LEFT | OUT_TOP);
    EXPECT_EQ(gfx_outcode(160, 120), OUT_RIGHT | OUT_BOTTOM);
    EXPECT_EQ(gfx_outcode(159, 119), 0);
}

TEST(Line2d, SolidAndDottedLines) {
    TestFrame f;
    const Rgb c{1, 2, 3};
    EXPECT_EQ(gfx_line(f.pixels, -20, 10, -5, 50, &c), -1);
    EXPECT_EQ(f.count_not(0), 0);
    EXPECT_EQ(gfx_line(f.pixels, 5, 5, 5, 5, &c), 0);
    EXPECT_EQ(f.at(5, 5), 0x010203u);
    EXPECT_EQ(f.count_not(0), 1);
    // x-major, half a row per column, both ends drawn.
    TestFrame g;
    EXPECT_EQ(gfx_line(g.pixels, 10, 0, 0, 5, &c), -32768);
    for (int32_t x = 0; x <= 10; ++x) EXPECT_EQ(g.at(x, (5 * 65536 - 32768 * x) >> 16), 0x010203u) << x;
    EXPECT_EQ(g.count_not(0), 11);
    // Dotted: every fourth column; a step below 1 counts as 1.
    TestFrame h;
    gfx_line_dotted(h.pixels, 0, 3, 20, 3, 4, &c);
    EXPECT_EQ(h.count_not(0), 6);
    EXPECT_EQ(h.at(8, 3), 0x010203u);
    EXPECT_EQ(h.at(9, 3), 0u);
    gfx_line_dotted(h.pixels, 0, 7, 0, 30, 0, &c);
    EXPECT_EQ(h.at(0, 30), 0x010203u);
    // Lines along the last column and row stay inside.
    TestFrame e;
    gfx_line(e.pixels, 159, -50, 159, 500, &c);
    gfx_line(e.pixels, -50, 119, 500, 119, &c);
    gfx_line_dotted(e.pixels, 500, 500, -500, -500, 3, &c);
    EXPECT_TRUE(e.guards_intact());
    EXPECT_EQ(e.pixels[160 * 120], 0u);
}

TEST(Line2d, AntialiasedRules) {
    const Rgb c{200, 100, 0}, white{255, 255, 255}, black{0, 0, 0};
    struct Probe {
        int32_t x, y;
        uint32_t expected;
    };
    struct Case {
        const char* what;
        uint32_t fill;
        int32_t x0, y0, x1, y1;
        Rgb colour;
        uint8_t alpha, skip;
        std::vector<Probe> probes;
    } cases[] = {
        // Alpha 255, fraction 0: colour x 65535 >> 16 on the line; the row below keeps old x 65535 >> 16.
        {"opaque horizontal",
         0x12808080,
         10,
         10,
         20,
         10,
         c,
         255,
         0,
         {{10, 10, 0x12C76300},
          {20, 10, 0x12C76300},
          {15, 11, 0x127F7F7F},
          {15, 9, 0x12808080},
          {21, 10, 0x12808080}}},
        // Alpha 0 still touches: 255 becomes 254 whatever the colour.
        {"alpha 0 white", 0xFFFFFF, 10, 10, 20, 10, white, 0, 0, {{12, 10, 0xFEFEFE}}},
        {"alpha 0 black", 0xFFFFFF, 10, 10, 20, 10, black, 0, 0, {{12, 10, 0xFEFEFE}}},
        {"skip first", 0, 10, 10, 20, 10, white, 255, 1, {{10, 10, 0}, {11, 10, 0xFEFEFE}}},
        // Half a row down: both pixels of the step get half the colour.
        {"half fraction", 0, 10, 10, 20, 15, white, 255, 0, {{11, 10, 0x7F7F7F}, {11, 11, 0x7F7F7F}}},
        // y-major pairs a pixel with its right neighbour.
        {"vertical", 0, 30, 10, 30, 20, white, 255, 0, {{30, 15, 0xFEFEFE}, {31, 15, 0}}},
    };
    for (const Case& k : cases) {
        TestFrame f(160, 120, k.fill);
        EXPECT_EQ(gfx_line_aa(f.pixels, k.x0, k.y0, k.x1, k.y1, &k.colour, k.alpha, k.skip), 0) << k.what;
        for (const Probe& p : k.probes)
            EXPECT_EQ(f.at(p.x, p.y), p.expected) << k.what << " " << p.x << "," << p.y;
    }
    TestFrame g;
    EXPECT_EQ(gfx_line_aa(g.pixels, -30, 10, -1, 20, &white, 255, 0), -1);
    EXPECT_EQ(g.count_not(0), 0);
}

TEST(Line2d, AntialiasedDottedAndEdges) {
    const Rgb white{255, 255, 255};
    TestFrame f;
    gfx_line_aa_dotted(f.pixels, 10, 10, 30, 10, 5, &white, 255, 0);
    for (int32_t x = 10; x <= 30; ++x) EXPECT_EQ(f.at(x, 10) != 0, (x - 10) % 5 == 0) << x;
    TestFrame g;
    gfx_line_aa_dotted(g.pixels, 10, 10, 30, 10, 5, &white, 255, 1);
    EXPECT_EQ(g.at(10, 10), 0u);
    EXPECT_NE(g.at(11, 10), 0u);
    EXPECT_NE(g.at(16, 10), 0u);
    // The last column and row are pulled in by one so that the pair stays inside.
    TestFrame e(160, 120, 0xFFFFFF);
    gfx_line_aa(e.pixels, 159, -50, 159, 500, &white, 255, 0);
    gfx_line_aa(e.pixels, -50, 119, 500, 119, &white, 255, 0);
    gfx_line_aa_dotted(e.pixels, 500, -500, -500, 500, 0, &white, 255, 0);
    EXPECT_EQ(e.at(158, 50), 0xFEFEFEu);
    EXPECT_EQ(e.at(50, 118), 0xFEFEFEu);
    EXPECT_TRUE(e.guards_intact());
    EXPECT_EQ(e.pixels[160 * 120], 0xFFFFFFu);
}

// The antialiased line in every form against the model, drawn one over the other on one frame so that
// each line blends over what the ones before it left: the short lines inside the frame that the fast
// form draws straight (extents up to 16 either way, ends on the last-but-one row and column, single
// points, diagonals), the lines just past its reach (extent 17, ends on the last row or column, ends
// outside), long and clipped lines, at opacities 0 to 255, with and without their first point.
TEST(Line2d, EveryFormMatchesTheModel) {
    constexpr int32_t W = 64, H = 48;
    struct Line {
        int32_t x0, y0, x1, y1;
    };
    std::vector<Line> lines = {
        {0, 0, 0, 0},
        {W - 2, H - 2, W - 2, H - 2},
        {W - 1, H - 1, W - 1, H - 1},
        {0, 0, 16, 0},
        {0, 0, 17, 0},
        {0, 0, 0, 16},
        {0, 0, 0, 17},
        {20, 20, 4, 4},
        {4, 20, 20, 4},
        {W - 18, 3, W - 2, 9},
        {W - 17, 3, W - 1, 9},
        {5, H - 18, 11, H - 2},
        {5, H - 17, 11, H - 1},
        {30, 30, 46, 15},
        {30, 30, 14, 45},
        {-1, 10, 10, 12},
        {10, -1, 12, 10},
        {-40, -5, W + 40, H + 5},
        {3, 3, 60, 44},
        {-20, 10, -1, 30},
    };
    uint32_t seed = 5;
    auto next = [&](int32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return int32_t((seed >> 8) % uint32_t(n));
    };
    for (int32_t i = 0; i < 3000; ++i) {
        const int32_t x0 = next(W + 8) - 4, y0 = next(H + 8) - 4, reach = i % 10 == 0 ? 80 : 18;
        lines.push_back({x0, y0, x0 + next(2 * reach + 1) - reach, y0 + next(2 * reach + 1) - reach});
    }
    const uint8_t alphas[] = {0, 1, 127, 128, 200, 254, 255};
    // Colours with a fourth byte, which no form reads.
    auto draw = [&](const LineForms& forms, TestFrame& f, std::vector<int32_t>& results) {
        uint32_t colour = 77;
        for (size_t i = 0; i < lines.size(); ++i) {
            colour = colour * 1664525u + 1013904223u;
            const Line& l = lines[i];
            results.push_back(
                forms.aa(f.pixels, l.x0, l.y0, l.x1, l.y1, colour, alphas[i % 7], uint8_t(i / 7 % 2)));
        }
    };
    auto start = [&](TestFrame& f) {
        uint32_t fill = 3;
        for (int32_t k = 0; k < W * (H + 1); ++k) f.pixels[k] = fill = fill * 1664525u + 1013904223u;
    };
    TestFrame want(W, H);
    start(want);
    std::vector<int32_t> want_results;
    draw(LINE_SCALAR, want, want_results);
    for_each_pixel_form([&](PixelForm) {
        TestFrame got(W, H);
        start(got);
        std::vector<int32_t> got_results;
        draw(line_forms(), got, got_results);
        EXPECT_EQ(got_results, want_results);
        EXPECT_TRUE(got.guards_intact());
        for (int32_t k = 0; k < W * (H + 1); ++k)
            ASSERT_EQ(got.pixels[k], want.pixels[k]) << "pixel " << k % W << "," << k / W;
    });
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST(Line2d, BlendedLineLevels) {
    install_coltab();
    const Rgb c{254, 127, 0};
    struct Case {
        int32_t level;
        uint32_t expected; // over 0x33646464
    } cases[] = {
        {127, 0x33FE7F00},
        {0, 0x33646464},
        {-5, 0x33646464},
        {128, 0x33FE7F00},
        {1000, 0x33FE7F00},
        {64, 0x33 << 24 | (254 * 64 / 127 + 100 * 63 / 127) << 16 | (127 * 64 / 127 + 100 * 63 / 127) << 8 |
                 (100 * 63 / 127)},
    };
    for (const Case& k : cases) {
        TestFrame f(160, 120, 0x33646464);
        gfx_line_add(f.pixels, 10, 20, 40, 35, &c, k.level);
        EXPECT_EQ(f.at(10, 20), k.expected) << k.level;
        EXPECT_EQ(f.at(40, 35), k.expected) << k.level;
        EXPECT_EQ(f.count_not(0x33646464), k.expected == 0x33646464 ? 0 : 31) << k.level;
    }
}

} // namespace
} // namespace tv
