/*
 * Checks picture allocation, conversion, alpha, frame drawing and scaling to the screen. A Picture
 * record passes through successive calls that change its kind, size and pixel block, so the tests
 * look at the record after refusals as well as after successes. Frame routines write through bare
 * pointers and are run on guarded frames.
 */
#include <gtest/gtest.h>

#include "base/frames.h"
#include "base/mem.h"
#include "base/slot_guard.h"
#include "gfx/scale.h"
#include "gfx_fixture.h"

namespace tv {
namespace {

TEST(PictureOps, AllocReleasesAndSetsTheRecord) {
    Picture p{};
    int64_t before = MEM_TOTAL;
    ASSERT_NE(gfx_pic_alloc(&p, 3, 2), nullptr);
    EXPECT_EQ(p.kind, PIC_32);
    // 3 x 2 pixels of four bytes make 24.
    EXPECT_EQ(MEM_TOTAL - before, 24);
    ASSERT_NE(gfx_pic_alloc8(&p, 5, 4), nullptr);
    EXPECT_EQ(p.kind, PIC_8);
    EXPECT_EQ(p.width, 5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(p.pixels[i], 0);
    // When the block cannot be had, the record still takes the new kind and size but has null
    // pixels, so callers must test the pointer.
    mem_fail_next(1);
    EXPECT_EQ(gfx_pic_alloc(&p, 7, 7), nullptr);
    EXPECT_EQ(p.pixels, nullptr);
    EXPECT_EQ(p.kind, PIC_32);
    EXPECT_EQ(p.width, 7);
    EXPECT_EQ(gfx_pic_alloc(&p, 70000, 70000), nullptr); // past what one block can hold
    EXPECT_EQ(gfx_pic_alloc(&p, -1, 3), nullptr);
    gfx_pic_free(&p);
    EXPECT_EQ(p.kind, PIC_NONE);
}

TEST(PictureOps, ConversionsAndAlpha) {
    Picture g = make_pic8(3, 2, [](int x, int y) { return 10 * x + y; });
    gfx_pic_to32(&g);
    ASSERT_EQ(g.kind, PIC_32);
    // Pixel 4 is x = 1, y = 1, so its gray is 11, repeated in three bytes with the top byte 0.
    EXPECT_EQ(g.pixels32()[4], 11u * 0x010101u);
    gfx_pic_to32(&g); // a 32-bit picture is left alone
    EXPECT_EQ(g.pixels32()[4], 11u * 0x010101u);
    gfx_pic_set_alpha(&g, 0x80);
    EXPECT_EQ(g.pixels32()[5], 0x80000000u | 21u * 0x010101u);

    Picture a = make_pic8(3, 2, [](int x, int y) { return 200 + x + 3 * y; });
    // The last argument decides ownership: 1 leaves the 8-bit picture to the caller, 0 releases it
    // once its values are copied.
    gfx_pic_alpha_from8(&g, &a, 1);
    EXPECT_EQ(g.pixels32()[5] >> 24, 205u);
    EXPECT_NE(a.pixels, nullptr);
    gfx_pic_alpha_from8(&g, &a, 0);
    EXPECT_EQ(a.pixels, nullptr);

    Picture small = make_pic8(2, 2, [](int, int) { return 1; });
    gfx_pic_alpha_from8(&g, &small, 0); // too few pixels: refused, nothing changes or is released
    EXPECT_EQ(g.pixels32()[5] >> 24, 205u);
    EXPECT_NE(small.pixels, nullptr);
    gfx_pic_free(&g);
    gfx_pic_free(&small);
}

TEST(PictureOps, FrameClearFillPixel) {
    set_frame_size(160, 120);
    GuardedFrame f(0x55);
    gfx_fill(f.px(), Rgb{1, 2, 3});
    EXPECT_EQ(f.at(159, 119), 0x010203u);
    gfx_pixel(f.px(), 159, 0, 0xABCDEFu);
    // Without a column check, x = 160 would land on pixel (0, 1), which is looked at below.
    gfx_pixel(f.px(), 160, 0, 1);
    gfx_pixel(f.px(), -1, 5, 1);
    gfx_pixel(f.px(), 3, 120, 1);
    EXPECT_EQ(f.at(159, 0), 0xABCDEFu);
    EXPECT_EQ(f.at(0, 1), 0x010203u);
    gfx_clear(f.px());
    EXPECT_EQ(f.at(159, 119), 0u);
    EXPECT_TRUE(f.guards_intact());

    GuardedFrame mix(9);
    test::SlotGuard<FrameSlot> mix_slot(MIX_FRAME, mix.px());
    // A null frame means the one in MIX_FRAME.
    gfx_clear(nullptr);
    EXPECT_EQ(mix.at(80, 60), 0u);
    EXPECT_TRUE(mix.guards_intact());
}

TEST(PictureOps, FitScreen) {
    set_frame_size(1280, 720);
    gfx_build_bilinear(BILINEAR_WEIGHTS);
    Picture p = make_pic32(400, 300, [](int, int) { return 0x646464u; });
    gfx_pic_fit_screen(&p);
    EXPECT_EQ(p.width, 1280);
    // The scale follows the width: 300 x 1280 / 400 = 960. The result is taller than the screen
    // and is not cropped.
    EXPECT_EQ(p.height, 960);
    EXPECT_EQ(p.pixels32()[0], 0x636363u);
    EXPECT_GE(p.pixels32()[959 * 1280 + 1279] & 0xFF, 0x60u);

    Picture q = make_pic32(800, 200, [](int, int) { return 0xC8C8C8u; });
    q.extra = 5;
    gfx_pic_fit_screen(&q);
    EXPECT_EQ(q.width, 1280);
    EXPECT_EQ(q.height, 720);
    EXPECT_EQ(q.extra, 0);
    // 200 rows scale by 1.6 to 320, centred in 720 with (720 - 320) / 2 = 200 black rows above and
    // below.
    EXPECT_EQ(q.pixels32()[199 * 1280 + 640], 0u);
    EXPECT_EQ(q.pixels32()[200 * 1280], 0xC7C7C7u); // both fractions 0
    // Interpolation may lose a few gray steps, hence the lower bound.
    for (int y = 200; y < 520; ++y) ASSERT_GE(q.pixels32()[y * 1280 + 640] & 0xFF, 0xC4u) << y;
    EXPECT_EQ(q.pixels32()[520 * 1280 + 640], 0u);

    Picture big = make_pic32(1280, 720, [](int x, int) { return uint32_t(x); });
    uint8_t* before = big.pixels;
    gfx_pic_fit_screen(&big);
    // A picture that already has the screen size keeps its block.
    EXPECT_EQ(big.pixels, before);
    gfx_pic_free(&p);
    gfx_pic_free(&q);
    gfx_pic_free(&big);
}

} // namespace
} // namespace tv
