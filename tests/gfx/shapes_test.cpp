/*
 * Draws rings, discs, rectangles and single pixels into small frames and checks exact colours,
 * symmetry and clipping. Blended shapes may touch a pixel more than once, and each touch brightens
 * it further, so the tests fix how often and in which order that happens.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/line2d.h"
#include "gfx/shapes.h"
#include "test_frame.h"

namespace tv {
namespace {

const Rgb WHITE{255, 255, 255};

TEST(Shapes, RingPoints) {
    TestFrame f;
    gfx_ring(f.pixels, 50, 50, 0, &WHITE);
    EXPECT_EQ(f.count_not(0), 1);
    EXPECT_EQ(f.at(50, 50), 0xFFFFFFu);
    TestFrame g;
    gfx_ring(g.pixels, 50, 50, 9, &WHITE);
    int32_t n = 0;
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x) {
            if (!g.at(x, y)) continue;
            ++n;
            EXPECT_NEAR(std::hypot(x - 50.0, y - 50.0), 9.0, 0.6) << x << "," << y;
            // A ring point must have its mirror images left to right, top to bottom and across the
            // diagonal.
            EXPECT_TRUE(g.at(100 - x, y) && g.at(x, 100 - y) && g.at(50 + (y - 50), 50 + (x - 50)))
                << x << "," << y;
        }
    EXPECT_GT(n, 40);
    // Clipped at the frame's corner.
    TestFrame e;
    gfx_ring(e.pixels, 0, 0, 30, &WHITE);
    gfx_circle_alpha(e.pixels, 159, 119, 40, &WHITE, 128);
    EXPECT_EQ(e.at(30, 0), 0xFFFFFFu);
    EXPECT_TRUE(e.guards_intact());
    // The first pixel past the frame, where a row or column too many would land.
    EXPECT_EQ(e.pixels[160 * 120], 0u);
}

TEST(Shapes, AlphaPixelAndRingBlendTwiceOnTheAxes) {
    TestFrame f(160, 120, 0x11C8C8C8);
    gfx_pixel_alpha(f.pixels, 3, 4, 0x00646464, 64);
    EXPECT_EQ(f.at(3, 4), 0x11AEAEAEu); // 200 x 191 / 256 + 100 x 64 / 256 = 149 + 25
    gfx_pixel_alpha(f.pixels, -1, 4, 0, 255);
    gfx_pixel_alpha(f.pixels, 160, 119, 0, 255);
    EXPECT_TRUE(f.guards_intact());
    TestFrame g;
    gfx_ring_alpha(g.pixels, 50, 50, 4, &WHITE, 128);
    // On an axis two mirrored points of the ring coincide, so the pixel is blended twice.
    EXPECT_EQ(g.at(54, 50), 0xBEBEBEu); // 127, then 127 x 127 / 256 + 127 = 190
    EXPECT_EQ(g.at(51, 54), 0x7F7F7Fu); // once
}

TEST(Shapes, DiscRowsAndDoubleDrawnSpans) {
    const int32_t cx = 60, cy = 50;
    TestFrame f;
    gfx_disc_aa(f.pixels, cx, cy, 3, &WHITE, 128);
    // The same spans drawn by hand in the disc's order: per step the rows cy +- x, then the caps.
    TestFrame g;
    struct Span {
        int32_t dy, half;
    };
    // Row 0 appears twice because cy + 0 and cy - 0 are the same row, and the rows at 2 twice
    // because step and cap meet there. Dropping the repeats would leave those rows too dark.
    const Span spans[] = {{0, 3}, {0, 3}, {3, 0}, {-3, 0}, {1, 3}, {-1, 3}, {2, 2}, {-2, 2}, {2, 2}, {-2, 2}};
    for (const Span& s : spans)
        gfx_line_aa(g.pixels, cx - s.half, cy + s.dy, cx + s.half, cy + s.dy, &WHITE, 128, 0);
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x) ASSERT_EQ(f.at(x, y), g.at(x, y)) << x << "," << y;
    for (int32_t y = cy - 3; y <= cy + 3; ++y) EXPECT_NE(f.at(cx, y), 0u) << y;
    EXPECT_EQ(f.at(cx, cy - 4), 0u);
    TestFrame none;
    gfx_disc_aa(none.pixels, cx, cy, -2, &WHITE, 255);
    EXPECT_EQ(none.count_not(0), 0);
}

TEST(Shapes, Rectangles) {
    TestFrame f;
    const Rgb c{0, 0, 9};
    gfx_rect(f.pixels, 10, 10, 20, 15, &c);
    // The horizontal sides hold columns 10 to 20, 11 pixels each; the vertical ones add rows 11 to
    // 14, so no corner counts twice.
    EXPECT_EQ(f.count_not(0), 2 * 11 + 2 * 4);
    EXPECT_EQ(f.at(20, 15), 9u);
    EXPECT_EQ(f.at(15, 12), 0u);
    TestFrame g;
    gfx_rect_aa(g.pixels, 10, 10, 20, 15, &WHITE, 255);
    // Even at alpha 255 white falls just short: 255 x 255 / 256 = 254.
    EXPECT_EQ(g.at(15, 10), 0xFEFEFEu);
    EXPECT_EQ(g.at(10, 13), 0xFEFEFEu);
    EXPECT_EQ(g.at(20, 13), 0xFEFEFEu);
}

} // namespace
} // namespace tv
