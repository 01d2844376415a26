#include <gtest/gtest.h>

#include "gfx/blit.h"
#include "gfx_fixture.h"

namespace tv {
namespace {

class BlitTest : public ::testing::Test {
  protected:
    void SetUp() override { set_frame_size(160, 120); }
};

// Source pixel (x, y) of the test picture: a unique value per position, fully opaque.
uint32_t src_value(int x, int y) {
    return 0xFF000000u | (uint32_t(y) << 8) | uint32_t(x);
}

struct ClipCase {
    int x, y, w, h, sx, sy;
    // Expected drawn rectangle in the frame and its source corner; w0 = 0 for nothing drawn.
    int x0, y0, w0, h0, sx0, sy0;
};

TEST_F(BlitTest, ClippingTable) {
    const ClipCase cases[] = {
        {-10, 5, 20, 10, 0, 0, 0, 5, 10, 10, 10, 0},      // left edge: the right 10 columns at x = 0
        {140, 0, 20, 4, 0, 0, 140, 0, 20, 4, 0, 0},       // ends exactly at the frame edge
        {150, 110, 20, 20, 0, 0, 150, 110, 10, 10, 0, 0}, // cut at the right and bottom edges
        {0, 0, 10, 10, 25, 0, 0, 0, 0, 0, 0, 0},          // sx beyond the picture: nothing
        {0, 0, 10, 10, 15, 0, 0, 0, 5, 10, 15, 0},        // sx + w beyond: only the part inside
        {3, 4, -1, -1, 0, 0, 3, 4, 20, 30, 0, 0},         // -1 means the picture's size
        {0, -25, 20, 30, 0, 0, 0, 0, 20, 5, 0, 25},       // top edge
        {10, 10, 20, 30, -5, -3, 15, 13, 15, 27, 0,
         0},                                      // negative source corner: only the part over the picture
        {-30, 0, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0}, // wholly left
        {160, 0, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0}, // at x = frame width
        {0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0},    // zero width
        {0, 0, 20, 30, 20, 0, 0, 0, 0, 0, 0, 0},  // sx = width
    };
    Picture pic = make_pic32(20, 30, src_value);
    for (const ClipCase& c : cases) {
        GuardedFrame f(0x11);
        gfx_blit(f.px(), c.x, c.y, c.w, c.h, &pic, c.sx, c.sy);
        ASSERT_TRUE(f.guards_intact());
        for (int y = 0; y < FRAME_HEIGHT; ++y)
            for (int x = 0; x < FRAME_WIDTH; ++x) {
                bool in = x >= c.x0 && x < c.x0 + c.w0 && y >= c.y0 && y < c.y0 + c.h0;
                uint32_t want = in ? src_value(c.sx0 + x - c.x0, c.sy0 + y - c.y0) : 0x11u;
                ASSERT_EQ(f.at(x, y), want) << "case x=" << c.x << " sx=" << c.sx << " at " << x << "," << y;
            }
    }
    gfx_pic_free(&pic);
}

TEST_F(BlitTest, ClippingNeverWritesOutsideTheFrame) {
    Picture pic = make_pic32(37, 23, src_value);
    Picture pic8 = make_pic8(37, 23, [](int x, int y) { return x + y; });
    install_coltab();
    for (int x = -60; x <= 180; x += 7)
        for (int y = -40; y <= 140; y += 9)
            for (int sx = -40; sx <= 40; sx += 13) {
                GuardedFrame f;
                gfx_blit(f.px(), x, y, 50, 50, &pic, sx, sx / 2);
                gfx_blit_add(f.px(), x, y, -1, -1, &pic, sx, 0);
                gfx_blit_add_gray8(f.px(), x, y, 45, 30, &pic8, sx, -sx, 100);
                gfx_blit_gray8(f.px(), x, y, 45, 30, &pic8, 0, sx, 100);
                gfx_blit_alpha_acc(f.px(), x, y, 45, 30, &pic, sx, 3, 1, 0, 77);
                ASSERT_TRUE(f.guards_intact()) << x << "," << y << "," << sx;
            }
    gfx_pic_free(&pic);
    gfx_pic_free(&pic8);
}

TEST_F(BlitTest, PixelRules) {
    struct Case {
        const char* name;
        uint32_t d, s;
        uint32_t want;
    };
    Picture pic{};
    gfx_pic_alloc(&pic, 1, 1);
    Picture pic8{};
    gfx_pic_alloc8(&pic8, 1, 1);
    auto run32 = [&](auto blit, uint32_t d, uint32_t s) {
        GuardedFrame f(d);
        pic.pixels32()[0] = s;
        blit(f.px());
        return f.at(0, 0);
    };
    // add: saturating per colour byte, fourth byte kept
    EXPECT_EQ(
        run32([&](uint32_t* fr) { gfx_blit_add(fr, 0, 0, 1, 1, &pic, 0, 0); }, 0x7F10F0C8u, 0xFF20207Fu),
        0x7F30FFFFu);
    // add_level: (s x level) >> 8 before adding
    EXPECT_EQ(run32([&](uint32_t* fr) { gfx_blit_add_level(fr, 0, 0, 1, 1, &pic, 0, 0, 128); }, 0x01000010u,
                    0x00FF8003u),
              0x017F4011u);
    // key 0: a fully opaque black is skipped, a transparent black is copied
    EXPECT_EQ(
        run32([&](uint32_t* fr) { gfx_blit_key(fr, 0, 0, 1, 1, &pic, 0, 0, 0); }, 0x123456u, 0xFF000000u),
        0x123456u);
    EXPECT_EQ(
        run32([&](uint32_t* fr) { gfx_blit_key(fr, 0, 0, 1, 1, &pic, 0, 0, 0); }, 0x123456u, 0x00000000u),
        0u);
    EXPECT_EQ(
        run32([&](uint32_t* fr) { gfx_blit_key(fr, 0, 0, 1, 1, &pic, 0, 0, 0xAA010203u); }, 7u, 0xFF010203u),
        7u);
    EXPECT_EQ(
        run32([&](uint32_t* fr) { gfx_blit_key(fr, 0, 0, 1, 1, &pic, 0, 0, 0x010203u); }, 7u, 0x7F010203u),
        0x7F010203u);
    auto run8 = [&](auto blit, uint32_t d, uint8_t v) {
        GuardedFrame f(d);
        pic8.pixels[0] = v;
        blit(f.px());
        return f.at(0, 0);
    };
    // add_gray8: (v x level) >> 8 into each colour byte
    EXPECT_EQ(
        run8([&](uint32_t* fr) { gfx_blit_add_gray8(fr, 0, 0, 1, 1, &pic8, 0, 0, 255); }, 0xAA0010F0u, 200),
        0xAAC7D7FFu);
    // gray8_key: grey with a cleared fourth byte, the key byte skipped
    EXPECT_EQ(
        run8([&](uint32_t* fr) { gfx_blit_gray8_key(fr, 0, 0, 1, 1, &pic8, 0, 0, 0x105); }, 0xAA000000u, 9),
        0x090909u);
    EXPECT_EQ(
        run8([&](uint32_t* fr) { gfx_blit_gray8_key(fr, 0, 0, 1, 1, &pic8, 0, 0, 0x105); }, 0xAA000000u, 5),
        0xAA000000u);
    // a picture of the wrong kind draws nothing
    EXPECT_EQ(run32([&](uint32_t* fr) { gfx_blit(fr, 0, 0, 1, 1, &pic8, 0, 0); }, 3u, 0u), 3u);
    EXPECT_EQ(run8([&](uint32_t* fr) { gfx_blit_add_gray8(fr, 0, 0, 1, 1, &pic, 0, 0, 255); }, 3u, 0), 3u);
    gfx_pic_free(&pic);
    gfx_pic_free(&pic8);
}

} // namespace
} // namespace tv
