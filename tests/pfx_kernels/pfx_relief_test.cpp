/*
 * Checks the emboss and contour kernels against byte-by-byte models that read an untouched copy of
 * the input. combine() serves both: it mixes the relief or the contour lines back into the picture
 * by type or mode. The emboss tests supply their own lookup table, and the contour tests rebuild
 * the lines with contour_model(). Two further contour tests need no model, as they compare the
 * kernel with itself or with black.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pfx_fixture.h"
#include "pfx_kernels/pfx_countour.h"
#include "pfx_kernels/pfx_emboss.h"

namespace tv::test {
namespace {

// Random entries make a swapped row and column, or an index off by one, show up as wrong pixels.
std::vector<uint8_t> noise_table(uint32_t seed) {
    std::vector<uint8_t> t(PFX_EMBOSS_TABLE_BYTES);
    PixelNoise n(seed);
    for (uint8_t& v : t) v = uint8_t(n.next() >> 24);
    return t;
}

// The packed combinations, byte by byte (all four bytes).
uint32_t combine(uint32_t d, uint32_t s, int type, int level) {
    uint32_t o = 0;
    for (int b = 0; b < 4; ++b) {
        const int x = byte_of(d, b), y = byte_of(s, b);
        // Level 127 gives weight 255, so going from 0 to 200 stops at 199, while from 200 to 0 the
        // shift rounds down and reaches 0. Level 64 gives weight 128, half way. Types 1 and 2
        // ignore the level. Any type but 0 and 1 subtracts here, so callers must sort out unknown
        // types first.
        int v = type == 0   ? x + (((y - x) * (level * 255 / 127)) >> 8)
                : type == 1 ? std::min(x + y, 255)
                            : std::max(x - y, 0);
        o = with_byte(o, b, v);
    }
    return o;
}

TEST(PfxRelief, EmbossLightsEachByteFromTheTable) {
    const std::vector<uint8_t> table = noise_table(1);
    struct Case {
        int type, level;
    } cases[] = {{0, 127}, {0, 64}, {1, 0}, {2, 0}, {7, 0}};
    for (int h : {120, 121})
        for (const Case& c : cases) {
            KernelFrames f(160, h);
            f.fill_noise(c.type * 7 + h);
            f.dirty_scratch(3);
            const std::vector<uint32_t> src = f.copy();
            std::vector<uint32_t> want = src;
            for (int y = 1; y < h - 1; ++y)
                for (int x = 1; x < 159; ++x) {
                    uint32_t relief = 0;
                    for (int b = 0; b < 3; ++b) {
                        const int l = byte_of(src[y * 160 + x - 1], b), r = byte_of(src[y * 160 + x + 1], b);
                        const int a = byte_of(src[(y - 1) * 160 + x], b),
                                  d = byte_of(src[(y + 1) * 160 + x], b);
                        // Differences of -255..255 become 0..510 and rows are 512 entries apart.
                        // With l = 100, r = 90, a = 50, d = 70 this reads row 235, column 265.
                        relief = with_byte(relief, b, table[(a - d + 255) * 512 + (l - r + 255)]);
                    }
                    // Type 7 combines nothing, yet its border is still mirrored below.
                    if (c.type <= 2) want[y * 160 + x] = combine(src[y * 160 + x], relief, c.type, c.level);
                }
            // The outer ring combines with a relief of 0, then takes the mirrored inner pixels.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 160; ++x)
                    if ((x == 0 || y == 0 || x == 159 || y == h - 1) && c.type <= 2)
                        want[y * 160 + x] = combine(src[y * 160 + x], 0, c.type, c.level);
            // Rows go before columns: a corner then copies a pixel that is already mirrored, so
            // want[0] ends up as the inner pixel at (1, 1).
            for (int x = 1; x < 159; ++x)
                want[x] = want[160 + x], want[(h - 1) * 160 + x] = want[(h - 2) * 160 + x];
            for (int y = 0; y < h; ++y)
                want[y * 160] = want[y * 160 + 1], want[y * 160 + 159] = want[y * 160 + 158];
            // Emboss has to leave its result in the buffer it was given, whereas the contour test
            // accepts swapped slots.
            const FrameSlot before = f.frame;
            pfx_emboss(&f.frame, KernelFrames::CHANNEL, table.data(), c.type, c.level);
            ASSERT_EQ(f.frame, before);
            for (int64_t i = 0; i < f.pixels(); ++i) ASSERT_EQ(f.frame[i], want[i]) << c.type << " " << i;
        }
}

TEST(PfxRelief, EmbossOnAFlatPictureReadsTheTableCentre) {
    std::vector<uint8_t> table(PFX_EMBOSS_TABLE_BYTES, 0);
    // A flat picture has differences of 0, which is row 255, column 255. Type 1 adds the 40 there,
    // so 0x10 becomes 0x38; a read anywhere else would add 0.
    table[255 * 512 + 255] = 40;
    KernelFrames f(160, 120);
    f.fill_flat(0x00102030u);
    pfx_emboss(&f.frame, KernelFrames::CHANNEL, table.data(), 1, 0);
    EXPECT_EQ(f.count_of(0x00384858u), f.pixels());
}

// Contours level by level, as the loops over the levels take them.
std::vector<uint32_t> contour_model(const std::vector<uint32_t>& src, int w, int h, bool rgb, int s) {
    std::vector<uint32_t> out(src.size(), 0);
    // One unbroken run from (1, 1) to (w - 2, h - 2). It passes through the side columns of the
    // rows between, where p + 1 or p - 1 lands in the neighbouring row. The step s must be
    // positive, or the level loops never end.
    for (int64_t p = w + 1; p < w + 1 + int64_t{w} * (h - 2) - 2; ++p) {
        auto sum = [&](int64_t q) { return byte_of(src[q], 0) + byte_of(src[q], 1) + byte_of(src[q], 2); };
        if (!rgb) {
            // The left neighbour and the pixel itself have no say here, while the rgb branch looks
            // at four sides.
            const int n[3] = {sum(p + 1), sum(p - w), sum(p + w)};
            for (int d = 3 * s; d < 768; d += 3 * s) {
                // Equal counts as below. With s = 16 the levels are 48, 96 and so on up to 720;
                // sums of 90, 100 and 120 straddle 96, so the pixel is kept whole, fourth byte
                // included.
                const bool above = n[0] > d && n[1] > d && n[2] > d,
                           below = n[0] <= d && n[1] <= d && n[2] <= d;
                if (!above && !below) out[p] = src[p];
            }
        } else {
            for (int b = 0; b < 3; ++b) {
                const int n[4] = {byte_of(src[p - 1], b), byte_of(src[p + 1], b), byte_of(src[p - w], b),
                                  byte_of(src[p + w], b)};
                for (int e = s; e < 256; e += s) {
                    bool above = true, below = true;
                    for (int v : n) above = above && v > e, below = below && v <= e;
                    // Each colour byte is judged alone, so a pixel may keep just its red. The
                    // fourth byte stays 0.
                    if (!above && !below) out[p] = with_byte(out[p], b, byte_of(src[p], b));
                }
            }
        }
    }
    return out;
}

TEST(PfxRelief, ContoursKeepPixelsWhoseNeighboursStraddleALevel) {
    struct Case {
        bool rgb;
        int step, mode;
    } cases[] = {{false, 16, 0}, {false, 40, 1}, {false, 255, 2},
                 {true, 16, 0},  {true, 33, 1},  {true, 200, 2}};
    for (int h : {120, 121})
        for (const Case& c : cases) {
            KernelFrames f(160, h);
            // A smooth ramp with noise on top, so that both flat runs and crossings occur.
            PixelNoise n(c.step);
            // x + y can pass 255 and carry into the next byte; the model reads the finished frame,
            // so its expectation follows.
            f.fill([&](int x, int y) { return uint32_t(x + y) * 0x010101u + (n.next() & 0x0F0F0F0Fu); });
            f.dirty_scratch(4);
            const std::vector<uint32_t> src = f.copy();
            const std::vector<uint32_t> lines = contour_model(src, 160, h, c.rgb, c.step);
            c.rgb ? pfx_countour_rgb(&f.frame, KernelFrames::CHANNEL, c.step, c.mode)
                  : pfx_countour_luma(&f.frame, KernelFrames::CHANNEL, c.step, c.mode);
            ASSERT_TRUE(f.slots_intact());
            int64_t kept = 0;
            for (int64_t i = 0; i < f.pixels(); ++i) {
                kept += lines[i] != 0;
                // Modes 1 and 2 match combine's types, adding the lines to the picture or
                // subtracting them.
                const uint32_t want = c.mode == 0 ? lines[i] : combine(src[i], lines[i], c.mode, 0);
                ASSERT_EQ(f.frame[i], want) << c.rgb << " " << c.step << " " << i;
            }
            // At step 255 the one luma level, 765, lies beyond every sum of neighbours but white.
            if (!c.rgb && c.step == 255)
                EXPECT_EQ(kept, 0);
            else
                EXPECT_GT(kept, 100) << c.rgb << " " << c.step;
        }
}

TEST(PfxRelief, ContourStepsBelowSixteenActAsSixteen) {
    for (bool rgb : {false, true}) {
        std::vector<uint32_t> at16;
        // 16 has to come first, because its result is what the other steps are compared with.
        for (int step : {16, 0, -5}) {
            KernelFrames f(160, 120);
            f.fill([](int x, int y) { return uint32_t(x * 3 + y) * 0x010203u; });
            rgb ? pfx_countour_rgb(&f.frame, KernelFrames::CHANNEL, step, 0)
                : pfx_countour_luma(&f.frame, KernelFrames::CHANNEL, step, 0);
            if (step == 16)
                at16 = f.copy();
            else
                EXPECT_EQ(f.copy(), at16) << rgb << " " << step;
        }
    }
}

TEST(PfxRelief, ContoursOfAUniformPictureAreBlack) {
    for (bool rgb : {false, true}) {
        KernelFrames f(160, 120);
        // 0x80 is itself a level at step 16, as is the sum 384, so this also checks that equal
        // neighbours do not count as a crossing.
        f.fill_flat(0x00808080u);
        f.dirty_scratch(1);
        rgb ? pfx_countour_rgb(&f.frame, KernelFrames::CHANNEL, 16, 0)
            : pfx_countour_luma(&f.frame, KernelFrames::CHANNEL, 16, 0);
        EXPECT_EQ(f.count_of(0), f.pixels()) << rgb;
    }
}

} // namespace
} // namespace tv::test
