// The ten-way blend of the picture pairs, through alfapic's blend mode: picture 2 drawn into the
// row's frame, picture 1 into the other, and the two blended as each kernel defines its pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "alfapic_fixture.h"
#include "gfx/blend.h"
#include "gfx/packed_scalar.h"
#include "gfx/ramp_store.h"

namespace tv::test {
namespace {

constexpr uint32_t A = 0xC86432; // picture 1: red 200, green 100, blue 50
constexpr uint32_t B = 0x40A0F0; // picture 2: red 64, green 160, blue 240 (b + g + r = 464)

int32_t sum3(uint32_t p) {
    return int32_t(p & 255) + int32_t((p >> 8) & 255) + int32_t((p >> 16) & 255);
}

template <class Op> uint32_t per_byte(uint32_t d, uint32_t s, Op op) {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) out |= uint32_t(op(pk_byte(d, i), pk_byte(s, i))) << (8 * i);
    return out;
}

// The pixel kernel k gives for picture 1's pixel d and picture 2's pixel s at level L; the ramp
// slot is the row's, as the blend left it.
uint32_t expected(int k, uint32_t d, uint32_t s, int32_t L) {
    switch (k) {
    case 0: return pk_crossfade_pixel(d, s, L) & 0xFFFFFF;
    case 1: return pk_crossfade_pixel(d, s, int32_t(RAMP_PAIR3[0][6 * L + sum3(s)] & 0xFFFF)) & 0xFFFFFF;
    case 2: {
        const int32_t h = RAMP_ROW3[0][6 * L + sum3(s)] / 256;
        return per_byte(d, s, [&](int32_t dv, int32_t sv) {
            return gfx_blend(ColtabTable, h, uint8_t(sv), uint8_t(dv));
        });
    }
    case 3: return per_byte(d, s, [&](int32_t dv, int32_t sv) { return pk_multiply_fade(dv, sv, L); });
    case 4: return per_byte(d, s, [&](int32_t dv, int32_t sv) { return pk_add_fade(dv, sv, L); });
    case 5: return per_byte(d, s, [&](int32_t dv, int32_t sv) { return pk_addsat_fade(dv, sv, L); });
    case 6: return per_byte(d, s, [&](int32_t dv, int32_t sv) { return pk_dif_fade(dv, sv, L); });
    case 7: return d; // a solid frame displaced is itself
    case 8: return sum3(s) > 765 - 3 * L ? s : d;
    case 9: return sum3(s) < 765 - 3 * (255 - L) ? s : d;
    }
    return 0;
}

class AlfapicBlend : public AlfapicTest {
  protected:
    void SetUp() override {
        open({{"a.tga", tga_solid(ALFA_W, ALFA_H, A)}, {"b.tga", tga_solid(ALFA_W, ALFA_H, B)}});
        parse("pic1,alfapic\\a.tga");
        parse("pic2,alfapic\\b.tga");
        parse("blend_mode,1");
    }
};

TEST_F(AlfapicBlend, EachKernelGivesItsPixelAtLevelsOneHalfAndNearlyFull) {
    for (int k = 0; k < 10; ++k)
        for (int32_t L : {1, 128, 254}) {
            parse("blend," + std::to_string(k));
            parse("level," + std::to_string(L));
            harness_render(&h, 0);
            const uint32_t want = expected(k, A, B, L);
            EXPECT_EQ(pixel(0, 0), want) << "blend " << k << " level " << L;
            EXPECT_EQ(pixel(ALFA_W - 1, ALFA_H - 1), want) << "blend " << k << " level " << L;
            EXPECT_EQ(pixel(77, 61), want) << "blend " << k << " level " << L;
        }
}

TEST_F(AlfapicBlend, LevelsZeroAndFullBlendNothing) {
    for (int k : {0, 5, 8}) {
        parse("blend," + std::to_string(k));
        for (const char* level : {"level,0", "level,255"}) {
            parse(level);
            harness_render(&h, 0);
            EXPECT_EQ(pixel(10, 10), A) << k << " " << level;
        }
    }
    // Without the blend mode picture 1 lies over picture 2 in one frame.
    parse("blend_mode,0");
    parse("level,128");
    harness_render(&h, 0);
    EXPECT_EQ(pixel(10, 10), A);
}

// Kernel 7 displaces picture 1 by the second frame's bytes and leaves the result in the shown
// frame; above level 126 it fades the displaced frame back toward picture 1.
TEST_F(AlfapicTest, TheDisplacedFrameOfKernelSevenIsTheOneShown) {
    constexpr uint32_t MAP = 0x0A141E; // red 10, green 20, blue 30: dx from b + g, dy from g + r
    open({{"grad.tga", tga_file(ALFA_W, ALFA_H, 24, 3)}, {"map.tga", tga_solid(ALFA_W, ALFA_H, MAP)}});
    parse("pic1,alfapic\\grad.tga");
    parse("pic2,alfapic\\map.tga");
    parse("blend_mode,1");
    parse("blend,7");
    auto source = [](int32_t x, int32_t y) {
        return test_pixel(x < ALFA_W - 1 ? x : ALFA_W - 1, y < ALFA_H - 1 ? y : ALFA_H - 1, 3) & 0xFFFFFF;
    };
    for (int32_t L : {100, 200}) {
        parse("level," + std::to_string(L));
        harness_render(&h, 0);
        const int32_t d = L <= 126 ? L : 255 - L;
        const int32_t dx = ((30 + 20) * d & 0xFFFF) >> 9, dy = ((20 + 10) * d & 0xFFFF) >> 9;
        ASSERT_GT(dx, 0);
        for (int32_t y : {0, 50, ALFA_H - 1})
            for (int32_t x : {0, 33, ALFA_W - 1}) {
                uint32_t want = source(x + dx, y + dy);
                if (L > 126) want = pk_crossfade_pixel(want, source(x, y), 2 * L - 256) & 0xFFFFFF;
                EXPECT_EQ(pixel(x, y), want) << L << " at " << x << "," << y;
            }
    }
}

} // namespace
} // namespace tv::test
