// Brightness as height, on coordinate-coded frames (x | y << 16: no byte reaches 255 at 160 x 120, so at
// level 1 every height is 0) and on single bright pixels.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/gfx_fixture.h"
#include "pfx_fixture.h"
#include "pfx_kernels/pfx_vertical3d.h"

namespace tv::test {
namespace {

constexpr int C = KernelFrames::CHANNEL;
constexpr int W = 160, H = 120;
using Kernel = void (*)(FrameSlot*, int32_t, int32_t);

uint32_t coded(int32_t x, int32_t y) {
    return uint32_t(x) | uint32_t(y) << 16;
}

TEST(PfxVertical3d, HeightsOfZeroKeepLinesMoveWiresAndTurnAlfa) {
    install_coltab();
    struct Case {
        const char* name;
        Kernel kernel;
        uint32_t (*want)(int32_t x, int32_t y);
        uint32_t mask; // the bytes compared
    } cases[] = {
        // The luma kernels keep the whole pixel, the rgb wires clear the fourth byte, the alfa bars write 0.
        {"line_luma", pfx_vertical3d_line_luma,
         [](int32_t x, int32_t y) { return coded(x, y) | 0x7F000000u; }, 0xFFFFFFFFu},
        {"line_rgb", pfx_vertical3d_line_rgb, coded, 0x00FFFFFFu},
        // Rows 4, 8, 12, ... land one row higher; row 0 would land above the frame.
        {"wire_luma", pfx_vertical3d_wire_luma,
         [](int32_t x, int32_t y) {
             return (y + 1) % 4 == 0 && y + 1 < H ? coded(x, y + 1) | 0x7F000000u : 0u;
         },
         0xFFFFFFFFu},
        {"wire_rgb", pfx_vertical3d_wire_rgb,
         [](int32_t x, int32_t y) { return (y + 1) % 4 == 0 && y + 1 < H ? coded(x, y + 1) : 0u; },
         0xFFFFFFFFu},
        {"alfa_luma", pfx_vertical3d_alfa_luma, [](int32_t x, int32_t y) { return coded(x, H - 1 - y); },
         0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        KernelFrames f(W, H);
        f.fill([](int32_t x, int32_t y) { return coded(x, y) | 0x7F000000u; });
        f.dirty_scratch(3);
        c.kernel(&f.frame, C, 1);
        ASSERT_TRUE(f.slots_intact());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                ASSERT_EQ(f.at(x, y) & c.mask, c.want(x, y) & c.mask) << c.name << " at " << x << "," << y;
            }
    }
}

// One white pixel of height level on black: a bar of level + 1 rows ending at its row, a wire level + 1
// rows higher, and upside down a bar fading over the level + 2 rows that end at its row.
TEST(PfxVertical3d, ABrightPixelRisesByTheLevel) {
    install_coltab();
    constexpr int X = 50, Y = 80, L = 30;
    struct Case {
        const char* name;
        Kernel kernel;
        int from, to; // rows of column X that are not black
    } cases[] = {{"line_luma", pfx_vertical3d_line_luma, Y - L, Y},
                 {"line_rgb", pfx_vertical3d_line_rgb, Y - L, Y},
                 {"wire_luma", pfx_vertical3d_wire_luma, Y - 1 - L, Y - 1 - L},
                 {"wire_rgb", pfx_vertical3d_wire_rgb, Y - 1 - L, Y - 1 - L},
                 {"alfa_luma", pfx_vertical3d_alfa_luma, H - 2 - Y - L, H - 1 - Y}};
    for (const Case& c : cases) {
        KernelFrames f(W, H);
        f.fill_flat(0);
        f.at(X, Y) = 0x00FFFFFFu;
        f.dirty_scratch(5);
        c.kernel(&f.frame, C, L);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t p = f.at(x, y) & 0x00FFFFFFu;
                if (x != X || y < c.from || y > c.to) {
                    ASSERT_EQ(p, 0u) << c.name << " at " << x << "," << y;
                } else if (c.kernel != pfx_vertical3d_alfa_luma) {
                    ASSERT_EQ(p, 0x00FFFFFFu) << c.name << " at " << y;
                }
            }
        if (c.kernel == pfx_vertical3d_alfa_luma) {
            // Full at the pixel's own row, fading towards the top of the bar.
            EXPECT_EQ(f.at(X, H - 1 - Y) & 0xFF, 0xFFu);
            EXPECT_LT(f.at(X, H - 2 - Y - L) & 0xFF, f.at(X, H - 1 - Y - L / 2) & 0xFF);
            EXPECT_GT(f.at(X, H - 2 - Y - L) & 0xFF, 0u);
        }
    }
}

// Bars and wires never reach past the frame, at any level and on the brightest picture.
TEST(PfxVertical3d, AnyLevelStaysInsideExactFrames) {
    install_coltab();
    const Kernel kernels[] = {pfx_vertical3d_line_luma, pfx_vertical3d_line_rgb, pfx_vertical3d_wire_luma,
                              pfx_vertical3d_wire_rgb, pfx_vertical3d_alfa_luma};
    for (int h : {120, 121})
        for (Kernel k : kernels)
            for (int level : {255, 1000, -7, 0}) {
                KernelFrames f(W, h);
                f.fill_noise(uint32_t(level + h));
                f.at(3, 0) = f.at(4, h - 1) = 0xFFFFFFFFu;
                k(&f.frame, C, level);
                ASSERT_TRUE(f.slots_intact());
            }
}

} // namespace
} // namespace tv::test
