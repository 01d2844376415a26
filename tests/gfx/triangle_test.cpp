/*
 * Draws small triangles into a TestFrame and checks filled coverage, clipping, rejected input,
 * wire outlines and colour scaling pixel by pixel. Each TestFrame sets the global frame size and
 * row table that drawing relies on, so it is made before the draw call.
 */
#include <gtest/gtest.h>

#include "base/frames.h"
#include "gfx/triangle.h"
#include "test_frame.h"

namespace tv {
namespace {

// Only screen positions are set; the rest stays zero. The face points into the object's own v, so
// a copy would still refer to the vertices of the original.
struct ScreenTri {
    Vertex3D v[3]{};
    Face3D face{};
    ScreenTri(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        v[0].sx = x0, v[0].sy = y0, v[1].sx = x1, v[1].sy = y1, v[2].sx = x2, v[2].sy = y2;
        face.p0 = &v[0], face.p1 = &v[1], face.p2 = &v[2];
    }
};

const Rgb RED{255, 0, 0};

TEST(Triangle, RowAndColumnCoverage) {
    TestFrame f;
    ScreenTri t(10, 10, 30, 10, 10, 30);
    gfx_tri_fill(f.pixels, 0, &t.face, &RED);
    // Row r holds columns 10 .. 40 - r, both edges included.
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x) {
            bool inside = y >= 10 && y <= 30 && x >= 10 && x <= 40 - y;
            ASSERT_EQ(f.at(x, y), inside ? 0xFF0000u : 0u) << x << "," << y;
        }
    // Rows 10 to 30 hold 21, 20, ... 1 pixels, and 21 * 22 / 2 = 231.
    EXPECT_EQ(f.count_not(0), 231);
}

TEST(Triangle, ClippedAndRejected) {
    TestFrame f;
    ScreenTri left(-20, 10, 40, 10, 10, 50);
    // Slot 9 is the highest one accepted; 10 and -1 are refused below.
    gfx_tri_fill(f.pixels, 9, &left.face, &RED);
    EXPECT_EQ(f.at(0, 12), 0xFF0000u);
    EXPECT_EQ(f.at(0, 9), 0u);
    TestFrame g;
    // One vertex too far out rejects the whole triangle: x = 1440 is past the limit of 1279, and y
    // = -961 below is one row past -960.
    ScreenTri far(10, 10, 9 * 160, 20, 10, 50);
    gfx_tri_fill(g.pixels, 0, &far.face, &RED);
    ScreenTri high(10, -8 * 120 - 1, 20, 20, 10, 50);
    gfx_tri_fill(g.pixels, 0, &high.face, &RED);
    ScreenTri ok(10, 10, 20, 20, 10, 50);
    gfx_tri_fill(g.pixels, 10, &ok.face, &RED); // no such slot
    gfx_tri_fill(g.pixels, -1, &ok.face, &RED);
    EXPECT_EQ(g.count_not(0), 0);
    // Up to eight frame sizes out on every side: drawn, clipped to the frame.
    TestFrame h;
    // These vertices lie exactly on the accepted limits, and the triangle covers the entire frame.
    ScreenTri big(-8 * 160, -8 * 120, 8 * 160 - 1, -8 * 120, 0, 8 * 120 - 1);
    gfx_tri_fill(h.pixels, 0, &big.face, &RED);
    EXPECT_EQ(h.count_not(0xFF0000), 0);
    EXPECT_TRUE(h.guards_intact());
    EXPECT_EQ(h.pixels[160 * 120], 0u);
}

TEST(Triangle, WiresDrawIntoTheGivenFrame) {
    TestFrame f;
    const Rgb white{255, 255, 255};
    ScreenTri t(10, 10, 60, 10, 10, 60);
    sys3d_tri_wire_color(f.pixels, &t.face, &white, 255);
    // White at level 255 comes out as 254 in each channel.
    EXPECT_EQ(f.at(30, 10), 0xFEFEFEu); // p0-p1
    EXPECT_EQ(f.at(10, 30), 0xFEFEFEu); // p0-p2
    EXPECT_NE(f.at(35, 35), 0u);        // p2-p1
    TestFrame g;
    sys3d_tri_wire_dotted(g.pixels, &t.face, 4, &white, 255);
    // With a step of 4 from column 10, column 14 gets a dot and 15 stays empty.
    EXPECT_NE(g.at(14, 10), 0u);
    EXPECT_EQ(g.at(15, 10), 0u);
    TestFrame mix;
    // sys3d_tri_wire takes no frame and draws into MIX_FRAME. The old value is put back because
    // mix is gone after the test.
    FrameSlot saved = MIX_FRAME;
    MIX_FRAME = mix.pixels;
    sys3d_tri_wire(&t.face, &white);
    MIX_FRAME = saved;
    EXPECT_EQ(mix.at(30, 10), 0xFEFEFEu);
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST(Triangle, FillAddScalesThePixels) {
    install_coltab();
    ScreenTri t(10, 10, 30, 10, 10, 30);
    const Rgb white{255, 255, 255}, black{0, 0, 0}, half{128, 255, 0};
    TestFrame f(160, 120, 0x77C86432);
    gfx_tri_fill_add(f.pixels, 1, &t.face, &white);
    EXPECT_EQ(f.at(12, 12), 0x00C86432u); // identity; the fourth byte is cleared
    EXPECT_EQ(f.at(50, 50), 0x77C86432u);
    // The colours inside are unchanged, so it is the cleared fourth byte that makes these 231
    // pixels differ.
    EXPECT_EQ(f.count_not(0x77C86432), 231);
    gfx_tri_fill_add(f.pixels, 1, &t.face, &half);
    // Factors work in halves out of 127: 128 becomes 64, so red is 200 * 64 / 127 = 100, while 255
    // becomes 127 and leaves green at 100.
    EXPECT_EQ(f.at(12, 12), uint32_t(200 * 64 / 127) << 16 | 0x6400u);
    gfx_tri_fill_add(f.pixels, 1, &t.face, &black);
    EXPECT_EQ(f.at(12, 12), 0u);
}

} // namespace
} // namespace tv
