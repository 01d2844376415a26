#include <gtest/gtest.h>

#include "gfx/rotate.h"
#include "test_frame.h"
#include "test_texture.h"

namespace tv {
namespace {

TEST(Rotozoom, CornersAtAngleZeroAndScaleOne) {
    TestTexture tex(100, 50,
                    [](int32_t x, int32_t y) { return 0x1000000u | uint32_t(y) << 8 | uint32_t(x); });
    TestFrame f;
    gfx_blit_rotozoom(f.pixels, 0, 80, 60, 1.0f, 0.0f, &tex.pic);
    int32_t min_x = 999, max_x = -1, min_y = 999, max_y = -1;
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            if (f.at(x, y)) {
                min_x = std::min(min_x, x), max_x = std::max(max_x, x);
                min_y = std::min(min_y, y), max_y = std::max(max_y, y);
            }
    // Corners at x 30 and 130, y 35 and 85; the bottom row is not drawn.
    EXPECT_EQ(min_x, 30);
    EXPECT_EQ(max_x, 130);
    EXPECT_EQ(min_y, 35);
    EXPECT_EQ(max_y, 84);
    EXPECT_EQ(f.at(30, 36) & 0xFF, 0u);
    EXPECT_EQ(f.at(80, 60), 0x1000000u | 25u << 8 | 48u); // u and v run 0..0.99 and 0.01..0.99
    // Turned a quarter and eight times as large, over the whole frame: clipped, nothing outside written.
    TestFrame g;
    gfx_blit_rotozoom(g.pixels, 1, 80, 60, 8.0f, 1.5707964f, &tex.pic);
    EXPECT_EQ(g.count_not(0), 160 * 120);
    EXPECT_TRUE(g.guards_intact());
    gfx_blit_rotozoom(g.pixels, 1, 80, 60, 1.0f, 0.0f, nullptr);
}

} // namespace
} // namespace tv
