/*
 * Checks the blend table and the blits that read it. The generated rows are tested for their
 * arithmetic, single pixels drawn through BlendBlit are compared with values from blend3, and
 * whole clipped pictures drawn in each pixel form are compared with the scalar one. The blits and
 * blend3 share the global ColtabTable, so a table has to be installed before either is used. The
 * frame size has to be set before a GuardedFrame is built, which takes its own size from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/blend.h"
#include "gfx_fixture.h"
#include "pixel_forms_fixture.h"

namespace tv {
namespace {

// Row 0 gives 0, row 127 hands the byte back, and row 255 scales it by 255 / 127 with a stop at
// 255: 100 becomes 200, while 128 would give 257 and becomes 255.
TEST(Blend, GeneratedTableHasTheBlendProperties) {
    std::vector<uint8_t> t(COLTAB_BYTES);
    gfx_make_coltab(t.data());
    gfx_coltab_mirror(t.data());
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(t[v], 0);
        ASSERT_EQ(t[127 * 256 + v], v);
        ASSERT_EQ(t[255 * 256 + v], v * 255 / 127 > 255 ? 255 : v * 255 / 127);
    }
    // A source byte through row h plus the largest backdrop byte through row 127 - h has to fit in
    // a byte, or their sum would wrap.
    for (int h = 0; h < 128; ++h)
        for (int s = 0; s < 256; ++s) ASSERT_LE(t[h * 256 + s] + t[(127 - h) * 256 + 255], 255);
    for (int k = 0; k < 128; ++k)
        for (int v = 0; v < 256; ++v) ASSERT_EQ(t[(256 + k) * 256 + v], t[(127 - k) * 256 + v]);
}

class BlendBlit : public ::testing::Test {
  protected:
    void SetUp() override {
        set_frame_size(160, 120);
        // The table is global and EveryFormMatchesTheModel alters an entry of it, so it is
        // installed anew for each test.
        install_coltab();
        gfx_pic_alloc(&pic, 1, 1);
        gfx_pic_alloc8(&pic8, 1, 1);
    }
    void TearDown() override {
        gfx_pic_free(&pic);
        gfx_pic_free(&pic8);
    }
    uint32_t alpha(bool acc, uint32_t d, uint32_t s, uint8_t mode, uint32_t tint, uint8_t level) {
        GuardedFrame f(d);
        pic.pixels32()[0] = s;
        (acc ? gfx_blit_alpha_acc : gfx_blit_alpha)(f.px(), 0, 0, 1, 1, &pic, 0, 0, mode, tint, level);
        return f.at(0, 0);
    }
    uint32_t gray(uint32_t d, uint8_t v, int level) {
        GuardedFrame f(d);
        pic8.pixels[0] = v;
        gfx_blit_gray8(f.px(), 0, 0, 1, 1, &pic8, 0, 0, level);
        return f.at(0, 0);
    }
    Picture pic{}, pic8{};
};

uint8_t blend(int h, uint8_t s, uint8_t d) {
    return gfx_blend(ColtabTable, h, s, d);
}

// The colour bytes are blended one by one and the top byte comes out 0, so the callers OR in the
// frame alpha they expect.
uint32_t blend3(int h, uint32_t s, uint32_t d) {
    return (uint32_t{blend(h, uint8_t(s >> 16), uint8_t(d >> 16))} << 16) |
           (uint32_t{blend(h, uint8_t(s >> 8), uint8_t(d >> 8))} << 8) | blend(h, uint8_t(s), uint8_t(d));
}

TEST_F(BlendBlit, Gray8) {
    EXPECT_EQ(gray(0xAA123456u, 77, 255), 77u * 0x010101u);
    // Below 255 the row is level >> 1 and the frame's fourth byte stays, while the copy at 255
    // clears it. 254 gives row 127, the identity, and nothing of the frame's colour is left: 77 is
    // 0x4D.
    EXPECT_EQ(gray(0xAA123456u, 77, 254), 0xAA000000u | blend3(127, 77u * 0x010101u, 0x123456u));
    EXPECT_EQ(gray(0xAA123456u, 77, 254), 0xAA4D4D4Du);
    EXPECT_EQ(gray(0xAA123456u, 200, 100), 0xAA000000u | blend3(50, 200u * 0x010101u, 0x123456u));
    EXPECT_EQ(gray(0xAA123456u, 200, 0), 0xAA123456u);
}

TEST_F(BlendBlit, AlphaCases) {
    const uint32_t d = 0xB4405060u;
    // mode 0 copies all four bytes
    EXPECT_EQ(alpha(false, d, 0x33A0B0C0u, 0, 0, 255), 0x33A0B0C0u);
    // alpha 0 leaves the frame as it was, alpha 255 copies the colour (frame alpha kept)
    EXPECT_EQ(alpha(false, d, 0x00A0B0C0u, 1, 0, 255), d);
    EXPECT_EQ(alpha(false, d, 0xFFA0B0C0u, 1, 0, 255), 0xB4A0B0C0u);
    // other levels: h = (a x level) >> 9
    EXPECT_EQ(alpha(false, d, 0xC8A0B0C0u, 1, 0, 128), 0xB4000000u | blend3((200 * 128) >> 9, 0xA0B0C0u, d));
    // tint: the source scaled by the tint bytes, h = a >> 1, the level ignored
    uint32_t tinted = ((0xA0u * 0x80u / 256) << 16) | ((0xB0u * 0x40u / 256) << 8) | (0xC0u * 0xFFu / 256);
    // The tinted source is 0x502CBF, and a = 200 gives h = 100. The untinted rule would give (200
    // * 3) >> 9 = 1, so a level that leaked in would show.
    EXPECT_EQ(alpha(false, d, 0xC8A0B0C0u, 1, 0x8040FFu, 3), 0xB4000000u | blend3(100, tinted, d));
    EXPECT_EQ(alpha(true, d, 0xC8A0B0C0u, 1, 0x8040FFu, 3), 0xB4000000u | blend3(100, tinted, d));
}

TEST_F(BlendBlit, AlphaAccumulates) {
    // level 128, source alpha 200 over frame alpha 180: 180 + 100 is clamped to 255
    EXPECT_EQ(alpha(true, 0xB4000000u, 0xC8000000u, 1, 0, 128) >> 24, 255u);
    // level 255: d_a + a x 255 / 256
    EXPECT_EQ(alpha(true, 0x10000000u, 0x64000000u, 1, 0, 255) >> 24, 0x10u + 100 * 255 / 256);
    EXPECT_EQ(alpha(true, 0x10000000u, 0x64000000u, 1, 0, 50) >> 24, 0x10u + 100 * 50 / 256);
    EXPECT_EQ(alpha(false, 0x10000000u, 0x64000000u, 1, 0, 50) >> 24, 0x10u);
}

TEST_F(BlendBlit, NoPixelsDrawsNothing) {
    // The picture has a kind and a size but null pixels, and -1 asks for its full size, so the
    // blit must notice the null pointer before it reads.
    Picture empty{};
    empty.kind = PIC_32;
    empty.width = 4;
    empty.height = 4;
    GuardedFrame f(5);
    gfx_blit_alpha(f.px(), 0, 0, -1, -1, &empty, 0, 0, 0, 0, 255);
    EXPECT_EQ(f.at(0, 0), 5u);
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// The blend blits in every form against the model: pictures and frames of varied bytes, every level
// class, the tinted blend and the accumulating one, clipped rows with tails; a table other than the
// content tool's takes the model in every form.
TEST_F(BlendBlit, EveryFormMatchesTheModel) {
    uint32_t seed = 3;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    Picture pic32{}, pic8{};
    gfx_pic_alloc(&pic32, 100, 70);
    gfx_pic_alloc8(&pic8, 100, 70);
    for (int i = 0; i < 100 * 70; ++i) {
        pic32.pixels32()[i] = next();
        pic8.pixels[i] = uint8_t(next() >> 24);
    }
    std::vector<uint32_t> start(160 * 120);
    for (auto& p : start) p = next();
    struct Blit {
        int kind; // 0 alpha, 1 alpha accumulating, 2 grey
        uint32_t tint;
        int32_t level;
    };
    const Blit blits[] = {{0, 0, 255}, {0, 0, 0}, {0, 0, 1}, {0, 0, 130}, {0, 0x80FF4020u, 77}, {1, 0, 255},
                          {1, 0, 99},  {2, 0, 0}, {2, 0, 1}, {2, 0, 254}, {2, 0, 131}};
    // After clipping the rows are 93, 90 and 89 pixels wide, none a multiple of 4, which leaves a
    // tail for a form that works on groups.
    auto draw = [&](const Blit& b, uint32_t* frame) {
        if (b.kind == 2)
            gfx_blit_gray8(frame, 3, -5, 93, 80, &pic8, 0, 0, b.level);
        else if (b.kind == 1)
            gfx_blit_alpha_acc(frame, 70, 10, -1, -1, &pic32, 0, 0, 1, b.tint, uint8_t(b.level));
        else
            gfx_blit_alpha(frame, -11, 60, -1, -1, &pic32, 0, 0, 1, b.tint, uint8_t(b.level));
    };
    // The generated table must come first, since the second round changes it in place.
    for (bool standard : {true, false}) {
        if (!standard) {
            // Row 40 is stored again as row 256 + 87, so the mirror is rebuilt after the change;
            // otherwise the two copies would disagree.
            ColtabTable[40 * 256 + 200] ^= 1; // no longer the content tool's table
            gfx_coltab_mirror(ColtabTable);
        }
        for (const Blit& b : blits) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << b.kind << " level " << b.level << " standard " << standard);
            std::vector<uint32_t> want = start;
            pixel_form_use(FORM_SCALAR);
            draw(b, want.data());
            for_each_pixel_form([&](PixelForm) {
                std::vector<uint32_t> got = start;
                draw(b, got.data());
                ASSERT_EQ(got, want);
            });
        }
    }
    gfx_pic_free(&pic32);
    gfx_pic_free(&pic8);
}

} // namespace
} // namespace tv
