/*
 * Checks the image scalers against hand-worked pixels, against guard values around the buffers,
 * and in each fast pixel form against the scalar one. The bilinear scalers blend four source
 * pixels by a table of weights, which the fixture builds before each test; the box scalers average
 * four samples without it. Most results are exact bytes, because the rounding down at each step is
 * part of what is checked. The form in use and the weight tables are global, so a test that
 * changes them affects whatever scales next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/scale.h"
#include "gfx_fixture.h"
#include "pixel_forms_fixture.h"

namespace tv {
namespace {

// Builds the tables anew before each test. EveryFormMatchesTheModel overwrites entries of
// BILINEAR_WEIGHTS, and the exact values expected elsewhere would fail on what it leaves.
class ScaleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx_build_bilinear(BILINEAR_WEIGHTS);
        gfx_build_bilinear(BILINEAR_WEIGHTS2);
    }
};

TEST_F(ScaleTest, WeightEntries) {
    struct Case {
        int i, j;
        uint8_t w[4];
    };
    // The four weights are 255 / 256 times (16 - i)(16 - j), (16 - i)j, i(16 - j) and ij, cut to
    // whole numbers. For i 4 and j 12 the first is 255 x 12 x 4 / 256 = 47.8, stored as 47, and
    // the second 255 x 12 x 12 / 256 = 143.4, stored as 143.
    const Case cases[] = {{0, 0, {255, 0, 0, 0}},
                          {0, 8, {127, 127, 0, 0}},
                          {8, 8, {63, 63, 63, 63}},
                          {15, 15, {0, 14, 14, 224}},
                          {4, 12, {47, 143, 15, 47}}};
    for (const Case& c : cases)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(BILINEAR_WEIGHTS[c.i * 64 + c.j * 4 + k], c.w[k]) << c.i << "," << c.j;
    for (int i = 0; i < 256; ++i) {
        int sum = 0;
        for (int k = 0; k < 4; ++k) sum += BILINEAR_WEIGHTS[i * 4 + k];
        // The exact weights add up to 255 and each of the four cuts loses less than 1, so a sum is
        // at least 252. A sum of 255 or less also keeps a blended channel within a byte.
        EXPECT_GE(sum, 252);
        EXPECT_LE(sum, 255);
    }
}

TEST_F(ScaleTest, UniformImageDarkensByTheWeights) {
    std::vector<uint32_t> src(3 * 3, 0xAAC8C8C8u);
    std::vector<uint32_t> dst(4 * 4, 0x5A000000u);
    // steps 2 x 65536 / 4: integer positions at even columns and rows, fraction 8 at odd ones
    gfx_scale(dst.data(), 4, 4, src.data(), 3, 3, 0, 0);
    // On a source pixel the weights sum to 255: 200 x 255 / 256 = 199, or C7. Halfway both ways
    // they sum to 4 x 63 = 252: 200 x 252 / 256 = 196, or C4. The fourth byte stays the target's
    // 5A, not the source's AA.
    EXPECT_EQ(dst[0], 0x5AC7C7C7u);
    EXPECT_EQ(dst[1 * 4 + 1], 0x5AC4C4C4u);
    gfx_scale_bilinear(dst.data(), 4, 4, src.data(), 3, 3, 0);
    for (uint32_t p : dst) EXPECT_EQ(p >> 24, 255u);
}

TEST_F(ScaleTest, CornersAndBoundsOverManySizes) {
    // Source with guard pixels after it; each corner of the target takes the source corner's value.
    const int sizes[][2] = {{2, 2}, {3, 7}, {17, 5}, {160, 120}, {5, 64}};
    const int targets[][2] = {{1, 1}, {2, 3}, {36, 27}, {200, 9}, {7, 150}};
    for (auto& s : sizes)
        for (auto& t : targets) {
            int sw = s[0], sh = s[1], pitch = sw + 3;
            // The three columns of padding and the 64 pixels at the end stay brighter than the
            // picture, whose channels reach 0x80 at most. A read past a row or past the last row
            // therefore lifts a result above the 0x80 limit checked below.
            std::vector<uint32_t> src(size_t(pitch) * sh + 64, 0xFFFFFFu);
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) src[y * pitch + x] = (y == 0 && x == 0) ? 0x808080u : 0x101010u;
            std::vector<uint32_t> dst(size_t(t[0]) * t[1] + 16, 0x77777777u);
            gfx_scale(dst.data(), t[0], t[1], src.data(), sw, sh, pitch, 0);
            // 128 x 255 / 256 is 127, and the factor 0x010101 copies it into all three channels.
            EXPECT_EQ(dst[0], 0x77000000u | (0x80u * 255 >> 8) * 0x010101u);
            for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[size_t(t[0]) * t[1] + i], 0x77777777u);
            for (int i = 1; i < t[0] * t[1]; ++i) ASSERT_LE(dst[i] & 0xFF, 0x80u);
            std::vector<uint32_t> box(size_t(t[0]) * t[1] + 16, 0x77777777u);
            gfx_scale_box2(box.data(), t[0], t[1], src.data(), sw, sh, pitch);
            for (int i = 0; i < t[0] * t[1]; ++i) ASSERT_LE(box[i] & 0xFF, 0x80u);
            for (int i = 0; i < 16; ++i) EXPECT_EQ(box[size_t(t[0]) * t[1] + i], 0x77777777u);
        }
}

// Every form against the model: varied pixels and pitches, targets up and down in size, odd widths, the
// fourth byte kept or set, and a weight table whose sums the fast forms cannot take.
TEST_F(ScaleTest, EveryFormMatchesTheModel) {
    // A fixed seed gives the same pixels on each run, so a mismatch can be repeated. The unsigned
    // product wraps at 32 bits by design of such a generator.
    uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const int sizes[][2] = {{2, 2}, {37, 11}, {160, 120}, {320, 180}};
    const int targets[][2] = {{1, 1}, {3, 5}, {36, 27}, {481, 271}, {640, 360}, {7, 150}};
    for (auto& s : sizes)
        for (auto& t : targets)
            for (bool opaque : {false, true}) {
                const int pitch = s[0] + 5, dst_pitch = t[0] + 3;
                std::vector<uint32_t> src(size_t(pitch) * s[1]);
                for (auto& p : src) p = next();
                // gfx_scale keeps the target's fourth byte, so the model and each form must start
                // from the same random target. Whole buffers are compared, so a write into the
                // three spare columns or the eight pixels at the end shows as a difference too.
                std::vector<uint32_t> start(size_t(dst_pitch) * t[1] + 8);
                for (auto& p : start) p = next();
                auto scale = [&](std::vector<uint32_t>& out) {
                    if (opaque)
                        gfx_scale_bilinear(out.data(), t[0], t[1], src.data(), s[0], s[1], pitch);
                    else
                        gfx_scale(out.data(), t[0], t[1], src.data(), s[0], s[1], pitch, dst_pitch);
                };
                std::vector<uint32_t> want = start;
                // for_each_pixel_form leaves the best form in use, so the scalar one has to be
                // chosen again on each round before the wanted pixels are made.
                pixel_form_use(FORM_SCALAR);
                scale(want);
                for_each_pixel_form([&](PixelForm) {
                    std::vector<uint32_t> got = start;
                    scale(got);
                    ASSERT_EQ(got, want)
                        << s[0] << "x" << s[1] << " -> " << t[0] << "x" << t[1] << " opaque " << opaque;
                });
            }
    // The box scaler: down and up in size, odd widths (the fast forms' tails), packed and pitched sources.
    const int box_sources[][2] = {{1, 1}, {37, 11}, {1280, 720}, {1600, 900}};
    const int box_targets[][2] = {{1, 1}, {3, 5}, {7, 150}, {481, 271}, {1283, 721}};
    for (auto& s : box_sources)
        for (auto& t : box_targets)
            for (int pad : {0, 5}) {
                const int pitch = s[0] + pad;
                std::vector<uint32_t> src(size_t(pitch) * s[1]);
                for (auto& p : src) p = next();
                std::vector<uint32_t> start(size_t(t[0]) * t[1] + 8);
                for (auto& p : start) p = next();
                auto box = [&](std::vector<uint32_t>& out) {
                    // Only gfx_scale_box2 takes a pitch; a source without padding goes through
                    // gfx_scale_box, so both entries are compared.
                    if (pad)
                        gfx_scale_box2(out.data(), t[0], t[1], src.data(), s[0], s[1], pitch);
                    else
                        gfx_scale_box(out.data(), t[0], t[1], src.data(), s[0], s[1]);
                };
                std::vector<uint32_t> want = start;
                pixel_form_use(FORM_SCALAR);
                box(want);
                for_each_pixel_form([&](PixelForm) {
                    std::vector<uint32_t> got = start;
                    box(got);
                    ASSERT_EQ(got, want) << "box " << s[0] << "x" << s[1] << " -> " << t[0] << "x" << t[1]
                                         << " pitch " << pitch;
                });
            }
    // A table with sums past 255 (a hand-made one): every form still gives the model's bytes.
    for (int e = 0; e < 256; ++e) BILINEAR_WEIGHTS[4 * e] = 200, BILINEAR_WEIGHTS[4 * e + 3] = 200;
    // With two weights of 200 each sum is now at least 400, where the built table stops at 255.
    std::vector<uint32_t> src(64 * 64);
    for (auto& p : src) p = next();
    std::vector<uint32_t> want(100 * 90, 0x11223344u);
    pixel_form_use(FORM_SCALAR);
    gfx_scale(want.data(), 100, 90, src.data(), 64, 64, 0, 0);
    for_each_pixel_form([&](PixelForm) {
        std::vector<uint32_t> got(100 * 90, 0x11223344u);
        gfx_scale(got.data(), 100, 90, src.data(), 64, 64, 0, 0);
        ASSERT_EQ(got, want);
    });
}

// A target side of zero is refused by the scalers called here. gfx_scale also refuses a source one
// pixel wide or high, since it blends neighbours, while the box scaler takes a 1 x 1 source in the
// test above.
TEST_F(ScaleTest, RefusedSizesWriteNothing) {
    std::vector<uint32_t> src(16, 0x10101u), dst(16, 9);
    gfx_scale(dst.data(), 0, 4, src.data(), 4, 4, 0, 0);
    gfx_scale(dst.data(), 4, 0, src.data(), 4, 4, 0, 0);
    gfx_scale(dst.data(), 4, 4, src.data(), 1, 4, 0, 0);
    gfx_scale(dst.data(), 4, 4, src.data(), 4, 1, 0, 0);
    gfx_scale_bilinear(dst.data(), 4, 4, src.data(), 0, 4, 0);
    gfx_scale_box(dst.data(), 4, 0, src.data(), 4, 4);
    gfx_scale_box2(dst.data(), 0, 4, src.data(), 4, 4, 4);
    for (uint32_t p : dst) EXPECT_EQ(p, 9u);
}

TEST_F(ScaleTest, BoxAveragesFourSamples) {
    // 4 x 2 source to 2 x 1: hx = 3 x 65536 / 4 gives columns (0, 0) and (1, 2); hy = 65536 / 2 rows (0, 0).
    std::vector<uint32_t> src = {0x04, 0x08, 0x10, 0x20, 0x40, 0x40, 0x40, 0x40};
    std::vector<uint32_t> dst(2, 0xEE000000u);
    gfx_scale_box(dst.data(), 2, 1, src.data(), 4, 2);
    // Each target pixel takes two samples each way. Sample columns lie 0.75 apart, at 0, 0.75, 1.5
    // and 2.25, cut to 0, 0, 1, 2, so the first pixel averages column 0 four times. Both sample
    // rows fall on row 0, and the 0x40 row is not read.
    EXPECT_EQ(dst[0], 0xEE000004u);
    EXPECT_EQ(dst[1], 0xEE000000u | ((8 + 16 + 8 + 16) >> 2));
    std::vector<uint8_t> g = {4, 8, 16, 32, 64, 64, 64, 64};
    std::vector<uint32_t> out(2, 0xEE000000u);
    gfx_scale_box_gray8(out.data(), 2, 1, g.data(), 4, 2);
    // The grey bytes equal the low bytes of the colour source, so the same average of 12 appears,
    // copied into three channels with the fourth byte kept.
    EXPECT_EQ(out[1], 0xEE0C0C0Cu);
    std::vector<uint8_t> out8(2);
    gfx_scale_box2_gray8(out8.data(), 2, 1, g.data(), 4, 2, 4);
    EXPECT_EQ(out8[1], 12);
    // 2 x 4 to 1 x 2: columns (0, 0); rows (0, 0) and (1, 2)
    std::vector<uint8_t> col = {4, 0, 8, 0, 16, 0, 64, 0};
    gfx_scale_box2_gray8(out8.data(), 1, 2, col.data(), 2, 4, 2);
    EXPECT_EQ(out8[0], 4);
    EXPECT_EQ(out8[1], (8 + 8 + 16 + 16) >> 2);
}

TEST_F(ScaleTest, PreviewFlipAndMaps) {
    set_frame_size(160, 120);
    GuardedFrame f;
    for (int x = 0; x < 160; ++x) {
        for (int y = 0; y < 60; ++y) f.px()[y * 160 + x] = 0xFF0000u;
        for (int y = 60; y < 120; ++y) f.px()[y * 160 + x] = 0x0000FFu;
    }
    Picture p{};
    gfx_preview(f.px(), 160, 120, &p, 1);
    ASSERT_EQ(p.width, 36);
    ASSERT_EQ(p.height, 27);
    // With the last argument 1 the picture is turned upside down: the blue lower half comes first.
    EXPECT_EQ(p.pixels32()[0], 0x0000FFu);
    EXPECT_EQ(p.pixels32()[26 * 36], 0xFF0000u);
    gfx_preview(f.px(), 160, 120, &p, 0);
    EXPECT_EQ(p.pixels32()[0], 0xFF0000u);

    gfx_build_preview_map();
    ASSERT_NE(PREVIEW_MAP80, nullptr);
    // Entry 971 is the last of 36 x 27 and maps to the last pixel of 80 x 60, so the far corners
    // meet. Entry 37 is column 1, row 1: steps of 79 / 35 = 2.26 and 59 / 26 = 2.27 are cut to 2.
    EXPECT_EQ(PREVIEW_MAP80[971], 59 * 80 + 79);
    EXPECT_EQ(PREVIEW_MAP80[36 + 1], 2 * 80 + 2);
    Picture s80 = make_pic32(80, 60, [](int x, int y) { return uint32_t(y * 80 + x); });
    gfx_preview_fast(&p, &s80);
    EXPECT_EQ(p.pixels32()[971], uint32_t(59 * 80 + 79));

    std::vector<uint32_t> t80(80 * 60);
    for (int i = 0; i < 160 * 120; ++i) f.px()[i] = uint32_t(i);
    gfx_thumb_80x60(t80.data(), f.px());
    // Each frame pixel holds its own index, so the value names the pixel taken: (79, 59) comes
    // from (158, 118), every second column and row.
    EXPECT_EQ(t80[61 * 0 + 80 * 59 + 79], uint32_t(59 * 2 * 160 + 79 * 2));

    set_frame_size(1280, 720);
    std::vector<uint8_t> map(1280 * 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) map[y * 1280 + x] = uint8_t((x % 40 == 0 && y % 30 == 0) ? 1 : 0);
    std::vector<uint8_t> t32(32 * 24);
    gfx_thumb_32x24(map.data(), t32.data());
    // A cell is 1280 / 32 = 40 by 720 / 24 = 30 pixels and only its first pixel is 1, so a sample
    // even one pixel off would read 0.
    for (uint8_t v : t32) EXPECT_EQ(v, 1);
    gfx_pic_free(&p);
    gfx_pic_free(&s80);
}

TEST_F(ScaleTest, Upscale320) {
    std::vector<uint32_t> src(320 * 240);
    // stored bottom-up: stored row n is image row 239 - n
    for (int n = 0; n < 240; ++n)
        for (int j = 0; j < 320; ++j)
            src[n * 320 + j] = 0xFF000000u | (uint32_t(239 - n) << 8) | uint32_t(j & 0x7E);
    std::vector<uint32_t> dst(640 * 480, 0x11000000u);
    gfx_upscale_320(dst.data(), src.data());
    EXPECT_EQ(dst[0], 0xFF000000u);           // image row 0, column 0
    EXPECT_EQ(dst[2 * 640 + 4], 0xFF000102u); // image row 1, column 2
    // Each half is cut before the two are added: blue 2 gives 1 + 1 = 2, but green 1 gives 0 + 0 =
    // 0.
    EXPECT_EQ(dst[2 * 640 + 5], 0x11000002u); // halves of columns 2 and 3, fourth byte left
    EXPECT_EQ(dst[638], 0xFF00003Eu);
    // The last column has no right neighbour to blend with and repeats column 638, fourth byte
    // included. 319 & 0x7E is 0x3E.
    EXPECT_EQ(dst[639], 0xFF00003Eu);
    EXPECT_EQ(dst[1 * 640 + 0] & 0xFFFFFF, ((0u >> 1) + (1u >> 1)) << 8);
    EXPECT_EQ(dst[3 * 640 + 0] & 0xFFFFFF, ((1u >> 1) + (2u >> 1)) << 8);
    // The last row likewise has no row below it and repeats the one above.
    for (int c = 0; c < 640; ++c) EXPECT_EQ(dst[479 * 640 + c], dst[478 * 640 + c]);
}

} // namespace
} // namespace tv
