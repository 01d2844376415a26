/*
 * Compares the packed pixel routines with their mmx_ref_ models or with the per-pixel pk_
 * functions, in each pixel form, and pins selected results to literal numbers. The PackedOps
 * fixture builds two frames that cover the byte pairs and hands fresh copies to both sides, so a
 * difference in the result or a touched source shows up. PackedForms does the same for routines
 * that take maps, offsets or rows. The anchor tests at the end hold absolute values, which catch
 * an error that packed code and model might share. The frame size is global state and has to be
 * set before a routine that works on a whole frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "gfx/packed_ops.h"
#include "gfx/packed_scalar.h"
#include "gfx/ramp_store.h"
#include "gfx_fixture.h"
#include "pixel_forms_fixture.h"

namespace tv {
namespace {

// 256 x 256 frames: pixel i holds, in each byte position, every (d, s) byte pair once.
class PackedOps : public ::testing::Test {
  protected:
    // The low byte of i drives d and the high byte drives s, so 65536 pixels run through the 256 x
    // 256 pairs. The offsets 77k and 31k give the four bytes of a pixel different pairs, which
    // exposes mixed-up byte lanes. For i = 258, byte 0 holds the pair (2, 1) and byte 1 holds (79,
    // 32). The eight extra GUARD pixels lie past the frame to reveal overruns.
    void SetUp() override {
        set_frame_size(256, 256);
        n = 65536;
        d.resize(n + 8, GUARD);
        s.resize(n + 8, GUARD);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t pd = 0, ps = 0;
            for (uint32_t k = 0; k < 4; ++k) {
                pd |= ((i + 77 * k) & 255) << (8 * k);
                ps |= (((i >> 8) + 31 * k) & 255) << (8 * k);
            }
            d[i] = pd;
            s[i] = ps;
        }
    }
    // Runs the packed member in every form and its model on copies of the same frames and compares
    // every pixel.
    void same(const char* what, const std::function<void(uint32_t*, uint32_t*)>& packed,
              const std::function<void(uint32_t*, uint32_t*)>& model) {
        // The model runs once and its result serves as the reference for each form.
        std::vector<uint32_t> b = d, sb = s;
        model(b.data(), sb.data());
        for_each_pixel_form([&](PixelForm form) {
            // Fresh copies are needed per form because the routines work in place. The loop runs
            // over a.size(), which includes the guard pixels. A failed ASSERT leaves just this
            // lambda, so the remaining forms still run.
            std::vector<uint32_t> a = d, sa = s;
            packed(a.data(), sa.data());
            for (size_t i = 0; i < a.size(); ++i)
                ASSERT_EQ(a[i], b[i]) << what << " (" << pixel_form_name(form) << ") pixel " << i
                                      << " d=" << std::hex << d[i] << " s=" << s[i];
            ASSERT_EQ(sa, sb) << what << " changed its source";
        });
    }
    uint32_t n = 0;
    std::vector<uint32_t> d, s;
};

// Both ends of the range and the neighbourhood of 128, plus 256, at which a crossfade gives
// exactly s.
const int32_t LEVELS[] = {0, 1, 2, 63, 126, 127, 128, 129, 200, 254, 255, 256};

TEST_F(PackedOps, FadesMatchTheModelOverAllBytePairs) {
    for (int32_t l : LEVELS) {
        SCOPED_TRACE(l);
        // A count of -1 stands for the whole frame.
        same(
            "crossfade", [&](uint32_t* a, uint32_t* b) { mmx_crossfade(a, b, l, -1); },
            [&](uint32_t* a, uint32_t* b) { mmx_ref_crossfade(a, b, l, -1); });
        // The crossfade works on pairs, so with 4099 the last pixel must stay as it was. The
        // add_fade and addsat_fade calls below use odd counts as well, but there the last single
        // pixel is processed.
        same(
            "crossfade odd count", [&](uint32_t* a, uint32_t* b) { mmx_crossfade(a, b, l, 4099); },
            [&](uint32_t* a, uint32_t* b) { mmx_ref_crossfade(a, b, l, 4099); });
        same(
            "crossfade_pitch", [&](uint32_t* a, uint32_t* b) { mmx_crossfade_pitch(a, b, l, 0); },
            [&](uint32_t* a, uint32_t* b) { mmx_ref_crossfade_pitch(a, b, l, 0); });
        same(
            "brighten", [&](uint32_t* a, uint32_t*) { mmx_brighten(a, l); },
            [&](uint32_t* a, uint32_t*) { mmx_ref_brighten(a, l); });
        // The fades below are compared for levels 0 to 255; 256 is for the crossfades and brighten
        // above.
        if (l > 255) continue;
        same(
            "add_fade", [&](uint32_t* a, uint32_t* b) { mmx_add_fade(a, b, l, 65533); },
            [&](uint32_t* a, uint32_t* b) { mmx_ref_add_fade(a, b, l, 65533); });
        same(
            "dif_fade", [&](uint32_t* a, uint32_t* b) { mmx_dif_fade(a, b, l); },
            [&](uint32_t* a, uint32_t* b) { mmx_ref_dif_fade(a, b, l); });
        same(
            "addsat_fade", [&](uint32_t* a, uint32_t* b) { mmx_addsat_fade(a, b, l, 65535); },
            [&](uint32_t* a, uint32_t* b) { mmx_ref_addsat_fade(a, b, l, 65535); });
        same(
            "multiply_fade", [&](uint32_t* a, uint32_t* b) { mmx_multiply_fade(a, b, l); },
            [&](uint32_t* a, uint32_t* b) { mmx_ref_multiply_fade(a, b, l); });
        same(
            "threshold", [&](uint32_t* a, uint32_t*) { mmx_threshold(a, l, 0x11223344u, 0xAABBCCDDu); },
            [&](uint32_t* a, uint32_t*) { mmx_ref_threshold(a, l, 0x11223344u, 0xAABBCCDDu); });
        same(
            "threshold_band",
            [&](uint32_t* a, uint32_t*) { mmx_threshold_band(a, l, 0x11223344u, 0xAABBCCDDu); },
            [&](uint32_t* a, uint32_t*) { mmx_ref_threshold_band(a, l, 0x11223344u, 0xAABBCCDDu); });
    }
}

TEST_F(PackedOps, CrossfadeIsTheFloorExpression) {
    for (int32_t l : LEVELS) {
        std::vector<uint32_t> a = d;
        mmx_crossfade(a.data(), s.data(), l, -1);
        for (uint32_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                int dd = pk_byte(d[i], k), ss = pk_byte(s[i], k);
                // The floor matters when s is below d. For d = 255, s = 0 and level 128 the step
                // is -127.5, which floors to -128 and gives 127, where truncation would give 128.
                int want = dd + int(std::floor((ss - dd) * l / 256.0));
                ASSERT_EQ(pk_byte(a[i], k), want) << l << " " << dd << " " << ss;
            }
    }
}

TEST_F(PackedOps, PlainMixesMatchTheModel) {
    same(
        "add", [](uint32_t* a, uint32_t* b) { mmx_add(a, b); },
        [](uint32_t* a, uint32_t* b) { mmx_ref_add(a, b); });
    same(
        "sub", [](uint32_t* a, uint32_t* b) { mmx_sub(a, b); },
        [](uint32_t* a, uint32_t* b) { mmx_ref_sub(a, b); });
    same(
        "multiply", [](uint32_t* a, uint32_t* b) { mmx_multiply(a, b); },
        [](uint32_t* a, uint32_t* b) { mmx_ref_multiply(a, b); });
    // The colours include nonzero top bytes, so the handling of the fourth byte is compared too.
    const uint32_t colours[] = {0, 0x00FFFFFFu, 0x80402010u, 0xFF7F0180u};
    for (uint32_t c : colours) {
        same(
            "tint", [&](uint32_t* a, uint32_t*) { mmx_tint(a, c); },
            [&](uint32_t* a, uint32_t*) { mmx_ref_tint(a, c); });
        same(
            "add_const", [&](uint32_t* a, uint32_t*) { mmx_add_const(a, c, 1001); },
            [&](uint32_t* a, uint32_t*) { mmx_ref_add_const(a, c, 1001); });
    }
    same(
        "gray", [](uint32_t* a, uint32_t*) { mmx_gray(a); }, [](uint32_t* a, uint32_t*) { mmx_ref_gray(a); });
    // Covers a negative factor and 40000, which does not fit a signed 16-bit lane.
    const int32_t factors[] = {0, 1, 32, 64, 100, 255, 1000, -64, 40000};
    for (int32_t f : factors)
        same(
            "saturation", [&](uint32_t* a, uint32_t*) { mmx_saturation(a, f); },
            [&](uint32_t* a, uint32_t*) { mmx_ref_saturation(a, f); });
}

TEST_F(PackedOps, MapsMatchTheModel) {
    // Both maps hold one byte per pixel and start with the same 0x5A filling, so comparing the
    // whole vectors also covers the 16 bytes past the frame.
    std::vector<uint8_t> src(n), a(n + 16, 0x5A), b(n + 16, 0x5A);
    for (uint32_t i = 0; i < n; ++i) src[i] = uint8_t(i);
    // 255, 256 and 257 straddle one step of the high byte, 70000 needs more than 16 bits, and -3
    // is negative.
    const int32_t factors[] = {0, 1, 255, 256, 257, 300, 65535, 70000, -3};
    for_each_pixel_form([&](PixelForm) {
        for (int32_t f : factors) {
            mmx_scale(a.data(), src.data(), f);
            mmx_ref_scale(b.data(), src.data(), f);
            ASSERT_EQ(a, b) << f;
        }
        mmx_luma_map(a.data(), d.data());
        mmx_ref_luma_map(b.data(), d.data());
        ASSERT_EQ(a, b);
        EXPECT_EQ(a[n], 0x5A); // exactly the frame's bytes
    });
}

TEST_F(PackedOps, MaskedAndKeyedCrossfades) {
    std::vector<uint8_t> mask(n), table(256);
    // The mask byte goes through the table before it serves as a level. With this reversed table a
    // mask value of 0 gives level 255 and a value of 255 gives level 0.
    for (uint32_t i = 0; i < n; ++i) mask[i] = uint8_t(i * 7 / 3);
    for (int v = 0; v < 256; ++v) table[v] = uint8_t(255 - v);
    same(
        "mask", [&](uint32_t* a, uint32_t* b) { mmx_crossfade_mask(a, b, mask.data(), table.data()); },
        [&](uint32_t* a, uint32_t* b) {
            for (uint32_t i = 0; i < n; ++i) a[i] = pk_crossfade_pixel(a[i], b[i], table[mask[i]]);
        });
    // The keyed crossfade reads the level from pair3 of the slot at 6 x position + (b + g + r).
    for (int slot = 0; slot < RAMP_SLOT_COUNT; ++slot)
        for (int i = 0; i < RAMP_TRIPLES; ++i) {
            // The level is stored in both 16-bit halves of the entry, and the model below reads
            // the low one. It rises by one every three entries and is shifted by 40 per slot, so a
            // wrong slot or index changes the result. Slot 5 at position 128 with a byte sum of
            // 300 reads entry 768 + 300 = 1068, and the level is (356 + 200) mod 256 = 44.
            uint32_t l = uint32_t(i / 3 + 40 * slot) % 256;
            RAMP_PAIR3[slot][i] = l | l << 16;
        }
    const int positions[] = {0, 1, 128, 255};
    for (int slot : {0, 5, 6})
        for (int pos : positions)
            same(
                "keyed", [&](uint32_t* a, uint32_t* b) { mmx_crossfade_keyed(slot, a, b, pos, 777); },
                [&](uint32_t* a, uint32_t* b) {
                    for (int i = 0; i < 777; ++i) {
                        uint32_t p = b[i];
                        // The highest entry reached is 6 x 255 + 3 x 255 = 2295, for position 255
                        // and a white pixel.
                        int32_t l = int32_t(
                            RAMP_PAIR3[slot][6 * pos + pk_byte(p, 0) + pk_byte(p, 1) + pk_byte(p, 2)] &
                            0xFFFF);
                        a[i] = pk_crossfade_pixel(a[i], p, l);
                    }
                });
}

// The lookups and row members against the model in every form: an odd frame width, maps that reach
// past the edges, and ramps over counts that leave a tail.
TEST(PackedForms, LookupsRowsAndFillsMatchTheModel) {
    set_frame_size(176, 60);
    const int64_t n = 176 * 60;
    std::vector<uint32_t> src(n), map(n);
    std::vector<int32_t> offsets(n);
    uint32_t seed = 12345;
    // The generator wraps modulo 2^32 and starts from a fixed seed, so a failure repeats with the
    // same data.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int64_t i = 0; i < n; ++i) {
        src[i] = next();
        map[i] = next();
        // Offsets are in bytes, hence the factor 4, and stay within the frame because of the
        // modulo.
        offsets[i] = int32_t(next() % uint32_t(n)) * 4;
    }
    // Output and source are both compared with what the model leaves behind. Routines that work in
    // place write to s alone, so for them the second comparison is the one that counts, while the
    // output must remain GUARD.
    auto check = [&](const char* what, auto packed, auto model) {
        std::vector<uint32_t> want(n + 8, GUARD), s2 = src;
        model(want.data(), s2.data());
        for_each_pixel_form([&](PixelForm) {
            std::vector<uint32_t> got(n + 8, GUARD), s1 = src;
            packed(got.data(), s1.data());
            ASSERT_EQ(got, want) << what;
            ASSERT_EQ(s1, s2) << what;
        });
    };
    // 300 and -7 lie outside the byte range, and the packed forms must still agree with the model
    // there.
    for (int32_t level : {0, 1, 100, 255, 256, 300, -7})
        check(
            "displace", [&](uint32_t* o, uint32_t* s) { mmx_displace(o, s, map.data(), level); },
            [&](uint32_t* o, uint32_t* s) { mmx_ref_displace(o, s, map.data(), level); });
    check(
        "remap", [&](uint32_t* o, uint32_t* s) { mmx_remap(s, o, offsets.data()); },
        [&](uint32_t* o, uint32_t* s) { mmx_ref_remap(s, o, offsets.data()); });
    // Rows follow each other at the given width, not at the frame width. Odd widths leave a tail
    // after the pairs, and an odd height changes which row comes last.
    for (int32_t width : {176, 175, 13, 2})
        for (int32_t height : {60, 7, 4}) {
            check(
                "rows_interpolate",
                [&](uint32_t* o, uint32_t* s) { mmx_rows_interpolate(s, o, width, height); },
                [&](uint32_t* o, uint32_t* s) { mmx_ref_rows_interpolate(s, o, width, height); });
            check(
                "rows_duplicate in place",
                [&](uint32_t*, uint32_t* s) { mmx_rows_duplicate(s, s, width, height); },
                [&](uint32_t*, uint32_t* s) { mmx_ref_rows_duplicate(s, s, width, height); });
        }
    for (int32_t type : {0, 1, 2})
        for (int32_t count : {1, 7, 8, 9, 100, 1001, -1}) {
            check(
                "fill_ramp", [&](uint32_t* o, uint32_t*) { mmx_fill_ramp(o, 0x80FF4010u, count, type); },
                [&](uint32_t* o, uint32_t*) { mmx_ref_fill_ramp(o, 0x80FF4010u, count, type); });
        }
    for (int32_t type : {0, 1, 2})
        for (int32_t rows : {1, 3, 60})
            check(
                "fill_rows", [&](uint32_t* o, uint32_t* s) { mmx_fill_rows(o, s, rows, type); },
                [&](uint32_t* o, uint32_t* s) { mmx_ref_fill_rows(o, s, rows, type); });
}

TEST(PackedAnchors, PartValues) {
    // Fades floor towards the lower value, so 0 to 255 at level 255 stops at 254, while 255 to 0
    // at the same level already reaches 0.
    EXPECT_EQ(pk_crossfade(0, 255, 255), 254);
    EXPECT_EQ(pk_crossfade(255, 0, 255), 0);
    EXPECT_EQ(pk_crossfade(0, 255, 128), 127);
    EXPECT_EQ(pk_crossfade(255, 0, 128), 127);
    EXPECT_EQ(pk_crossfade(17, 200, 0), 17);
    EXPECT_EQ(pk_crossfade(17, 200, 256), 200);
    // An overflowing sum folds back instead of wrapping: 511 - 451 = 60. A negative difference
    // folds to -1 - (-190) = 189. The saturating version stops at 255.
    EXPECT_EQ(pk_add_fade(200, 255, 126), 60);
    EXPECT_EQ(pk_dif_fade(10, 200, 127), 189);
    EXPECT_EQ(pk_addsat_fade(200, 200, 128), 255);
    EXPECT_EQ(pk_luma(0x00FFFFFFu), 253);
    // These match pk_crossfade between 0 and 255 at level 255, so brighten takes a full byte down
    // to 0.
    EXPECT_EQ(pk_brighten(0, 255), 254);
    EXPECT_EQ(pk_brighten(255, 255), 0);

    set_frame_size(16, 16);
    std::vector<uint32_t> f(256 + 4, 0x00FFFFFFu);
    mmx_gray(f.data());
    // White has luma 253, or 0xFD, and gray writes it to all four bytes, including the top one
    // that was 0.
    EXPECT_EQ(f[0], 0xFDFDFDFDu);
    // At level 255 black gets the first colour, and a single set bit is enough for the second. At
    // level 0 full white still gets the second colour, and one step below white gets the first.
    f[1] = 0;
    f[2] = 0x00010000u;
    f[3] = 0x00FFFFFFu;
    f[4] = 0x00FFFFFEu;
    mmx_threshold(f.data(), 255, 0xA, 0xB);
    EXPECT_EQ(f[1], 0xAu);
    EXPECT_EQ(f[2], 0xBu);
    // The first threshold call replaced these pixels with a result colour, so they are set again.
    f[3] = 0x00FFFFFFu;
    f[4] = 0x00FFFFFEu;
    mmx_threshold(f.data(), 0, 0xA, 0xB);
    EXPECT_EQ(f[3], 0xBu);
    EXPECT_EQ(f[4], 0xAu);

    std::vector<uint32_t> d200(256, 0xC8C8C8C8u), s255(256, 0xFFFFFFFFu), d10(256, 0x0A0A0A0Au),
        s200(256, 0xC8C8C8C8u);
    mmx_add_fade(d200.data(), s255.data(), 126, -1);
    EXPECT_EQ(d200[255], 0x3C3C3C3Cu); // 200 + 251 = 451 folds to 60
    mmx_dif_fade(d10.data(), s200.data(), 127);
    EXPECT_EQ(d10[255], 0xBDBDBDBDu); // 10 - 200 = -190 folds to 189

    std::vector<uint32_t> ramp(256 + 2, GUARD);
    mmx_fill_ramp(ramp.data(), 0x00FFFFFFu, 256, 1);
    EXPECT_EQ(ramp[0], 0u);
    // The ramp adds 65280 / 256 = 255 per pixel. Pixel 255 reaches 65025, whose high byte is 254,
    // and 255 x 254 >> 8 = 253, or 0xFD. Type 2 starts at 65280 instead, so its first pixel is 255
    // x 255 >> 8 = 254.
    EXPECT_EQ(ramp[255], 0x00FDFDFDu);
    EXPECT_EQ(ramp[256], GUARD);
    mmx_fill_ramp(ramp.data(), 0x00FFFFFFu, 256, 2);
    EXPECT_EQ(ramp[0], 0x00FEFEFEu);
    mmx_fill_ramp(ramp.data(), 0x123456u, 3, 0);
    EXPECT_EQ(ramp[2], 0x123456u);
    std::vector<uint32_t> before = ramp;
    mmx_fill_ramp(ramp.data(), 0x123456u, 4, 9); // other types: nothing
    mmx_fill_ramp(ramp.data(), 1, 0, 1);         // no pixels, no division by zero
    EXPECT_EQ(ramp, before);
}

TEST(PackedOps2, SinglesAndOddCounts) {
    set_frame_size(16, 16);
    std::vector<uint32_t> a(256, 0x10101010u), b(256, 0xF0F0F0F0u);
    mmx_crossfade(a.data(), b.data(), 256, 3); // pairs: the third pixel stays
    EXPECT_EQ(a[1], 0xF0F0F0F0u);
    EXPECT_EQ(a[2], 0x10101010u);
    mmx_add_fade(a.data(), b.data(), 0, 3); // singles: the third pixel is processed (level 0 keeps d)
    EXPECT_EQ(a[2], 0x10101010u);
    // Level 0 cannot show whether the pixel was visited, so a level that changes it is applied to
    // this one pixel.
    mmx_add_fade(a.data() + 2, b.data(), 64, 1);
    EXPECT_EQ(a[2], uint32_t(pk_add_fade(0x10, 0xF0, 64)) * 0x01010101u);
    // Had this call run at level 256, the pixel would have become 0xF0F0F0F0.
    mmx_crossfade(a.data(), b.data(), 256, -2); // negative counts other than -1: nothing
    EXPECT_EQ(a[2], uint32_t(pk_add_fade(0x10, 0xF0, 64)) * 0x01010101u);
}

TEST(PackedOps2, DisplaceRemapRows) {
    set_frame_size(16, 16);
    std::vector<uint32_t> src(256), dst(256, 0), map(256, 0);
    // Each source pixel holds its own index, so an output value tells which position it was read
    // from: 255 is column 15 of row 15.
    for (int i = 0; i < 256; ++i) src[i] = uint32_t(i);
    // displacement past the right and bottom edges stops at the last column and row
    for (int i = 0; i < 256; ++i) map[i] = 0x00FFFFFFu;
    mmx_displace(dst.data(), src.data(), map.data(), 255);
    EXPECT_EQ(dst[0], 255u);
    std::fill(map.begin(), map.end(),
              0x00000302u); // dx = (5 x 256 mod 65536) >> 9 = 2, dy = (3 x 256) >> 9 = 1
    mmx_displace(dst.data(), src.data(), map.data(), 256);
    EXPECT_EQ(dst[0], 16u + 2u);
    EXPECT_EQ(dst[15 * 16 + 15], 255u);

    std::vector<int32_t> offsets(256);
    // The byte offsets list the frame backwards, so the output is the source reversed.
    for (int i = 0; i < 256; ++i) offsets[i] = (255 - i) * 4;
    mmx_remap(src.data(), dst.data(), offsets.data());
    EXPECT_EQ(dst[0], 255u);
    EXPECT_EQ(dst[255], 0u);

    // rows held on the even rows; odd rows become the per-byte half sums, the last row is not written
    std::vector<uint32_t> img(4 * 6, 0x77777777u), out(4 * 6, 0x99999999u);
    for (int x = 0; x < 4; ++x) {
        img[0 * 4 + x] = 0x10101010u;
        // The halves are cut before they are added: 0x10 / 2 + 0x31 / 2 = 8 + 24 = 0x20. An
        // average that rounds up would give 0x21.
        img[2 * 4 + x] = 0x30303031u;
        img[4 * 4 + x] = 0x50505050u;
    }
    mmx_rows_interpolate(img.data(), out.data(), 4, 6);
    EXPECT_EQ(out[1 * 4], 0x20202020u);
    EXPECT_EQ(out[3 * 4 + 3], 0x40404040u);
    // Even rows are carried over to the output as they are.
    EXPECT_EQ(out[4 * 4], 0x50505050u);
    EXPECT_EQ(out[5 * 4], 0x99999999u);
    mmx_rows_interpolate(img.data(), img.data(), 4, 6); // in place
    EXPECT_EQ(img[1 * 4], 0x20202020u);
    // Here the picture lies on the odd rows, and the even rows between them are filled in. Row 0
    // has no odd row above it and keeps its content.
    std::vector<uint32_t> odd(4 * 6, 0x66666666u);
    for (int x = 0; x < 4; ++x) {
        odd[1 * 4 + x] = 0x10101010u;
        odd[3 * 4 + x] = 0x30303030u;
        odd[5 * 4 + x] = 0x50505050u;
    }
    mmx_rows_duplicate(odd.data(), odd.data(), 4, 6);
    EXPECT_EQ(odd[0], 0x66666666u);
    EXPECT_EQ(odd[2 * 4], 0x20202020u);
    EXPECT_EQ(odd[4 * 4 + 1], 0x40404040u);

    std::vector<uint32_t> row(16, 0x00FFFFFFu), rows(16 * 4, 0);
    mmx_fill_rows(rows.data(), row.data(), 4, 2);
    EXPECT_EQ(rows[0], 0x00FEFEFEu);
    // A falling ramp over 4 rows drops by 65280 / 4 = 16320 per row. Row 3 is left with 16320,
    // high byte 63, so white becomes 255 x 63 >> 8 = 62.
    EXPECT_EQ(rows[3 * 16], uint32_t((255 * ((65280 - 3 * 16320) >> 8)) >> 8) * 0x010101u);
    // Type 0 copies the row without scaling.
    mmx_fill_rows(rows.data(), row.data(), 4, 0);
    EXPECT_EQ(rows[3 * 16 + 15], 0x00FFFFFFu);
}

} // namespace
} // namespace tv
