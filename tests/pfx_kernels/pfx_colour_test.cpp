/*
 * Runs the colour and difference kernels on small frames and checks the pixels against literal
 * colours or a slow model worked out beside the call. A test fills a KernelFrames, copies the
 * picture where the expectation depends on it, then calls the kernel, which overwrites the frame,
 * so the copy has to come first. Tests that read ColtabTable call install_coltab() before they do.
 * The difference tests also carry a store, a second picture that the kernel both reads and
 * rewrites.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/blend.h"
#include "gfx/gfx_fixture.h"
#include "pfx_fixture.h"
#include "pfx_kernels/pfx_colour.h"
#include "pfx_kernels/pfx_difference.h"

namespace tv::test {
namespace {

// Byte 0 is blue, 1 green and 2 red, as byte_of counts them. Arguments are not masked: a value
// above 255 would spill into the next byte.
uint32_t rgb(int r, int g, int b, int fourth = 0) {
    return uint32_t(fourth) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

TEST(PfxColour, HueTurnsColoursAlongTheWheel) {
    install_coltab();
    const uint8_t* t = ColtabTable;
    const uint32_t p = rgb(200, 90, 30, 0x5A);
    // The turn has three legs of 128 levels. On the first, red moves toward green, green toward
    // blue and blue toward red: k levels in, the old byte goes through table row 127 - k and the
    // new one through row k, so level 64 uses rows 63 and 64. Level 383 is 127 into the last leg,
    // hence rows 0 and 127. Levels outside 0..383 change nothing.
    struct Case {
        int level;
        uint32_t want;
    } cases[] = {
        {0, p},
        {128, rgb(90, 30, 200, 0x5A)},
        {256, rgb(30, 200, 90, 0x5A)},
        {-1, p},
        {384, p},
        {1000, p},
        {64, rgb(t[63 * 256 + 200] + t[64 * 256 + 90], t[63 * 256 + 90] + t[64 * 256 + 30],
                 t[63 * 256 + 30] + t[64 * 256 + 200], 0x5A)},
        {383, rgb(t[0 * 256 + 30] + t[127 * 256 + 200], t[0 * 256 + 200] + t[127 * 256 + 90],
                  t[0 * 256 + 90] + t[127 * 256 + 30], 0x5A)},
    };
    for (const Case& c : cases) {
        KernelFrames f(160, 121);
        f.fill_flat(p);
        pfx_hue_rotate(f.frame, c.level, -1);
        EXPECT_EQ(f.count_of(c.want), f.pixels()) << c.level;
    }
    // A count covers only that many pixels.
    KernelFrames f(160, 120);
    f.fill_flat(p);
    pfx_hue_rotate(f.frame, 128, 5);
    // Indices 0 to 4 change, so frame[4] below is the last turned pixel.
    EXPECT_EQ(f.count_of(p), f.pixels() - 5);
    EXPECT_EQ(f.frame[4], rgb(90, 30, 200, 0x5A));
}

TEST(PfxColour, NegaTwiceRestoresThePicture) {
    KernelFrames f(160, 121);
    f.fill_noise(1);
    const std::vector<uint32_t> src = f.copy();
    pfx_nega(f.frame);
    for (int64_t i = 0; i < f.pixels(); ++i) ASSERT_EQ(f.frame[i], src[i] ^ 0x00FFFFFFu) << i;
    pfx_nega(f.frame);
    EXPECT_EQ(f.copy(), src);
}

TEST(PfxColour, ModuloFoldsTheRampsIntoTheBytes) {
    for (int h : {120, 121}) {
        KernelFrames f(160, h);
        f.fill_noise(h);
        for (int x = 0; x < 160; ++x) f.at(x, 7) = 0x7F000000u; // black stays black
        const std::vector<uint32_t> src = f.copy();
        pfx_modulo(f.frame);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 160; ++x) {
                const int xi = x < 80 ? x : 159 - x;
                const int yi = y < h / 2 ? y : h - 1 - y;
                // X climbs from 0 to 255 toward the middle columns. The picture's byte is the
                // divisor: g = 100 under X = 255 gives 55, and a zero byte gives 0 because nothing
                // can be divided by it.
                const int X = 255 * xi / 79;
                // The middle row of an odd height has no ramp entry and takes 0.
                const int Y = (h % 2 && y == h / 2) ? 0 : 255 * yi / (h / 2 - 1);
                const uint32_t s = src[y * 160 + x];
                const int b = byte_of(s, 0), g = byte_of(s, 1), r = byte_of(s, 2);
                const uint32_t want =
                    (s & 0xFF000000u) | rgb(r ? Y * X % r : 0, g ? X % g : 0, b ? Y % b : 0);
                ASSERT_EQ(f.at(x, y), want) << x << "," << y;
            }
        for (int x = 0; x < 160; ++x) ASSERT_EQ(f.at(x, 7), 0x7F000000u);
    }
}

// The anaglyph spread, pixel by pixel and cell by cell.
std::vector<uint32_t> anaglyph_model(const std::vector<uint32_t>& src, int w, int h, int a) {
    std::vector<uint32_t> out(src.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[y * w + x];
            const int g = (byte_of(p, 0) + byte_of(p, 1) + byte_of(p, 2)) / 3;
            // With a = 30 and g = 170 the reach s is 20, so x = 50 writes blue at 30..50 and red
            // at 51..69. The right end is exclusive: s = 0 writes nothing, and column w - 1 stays
            // black. A later x overwrites an earlier one, so the left-to-right order decides which
            // grey remains.
            const int s = a * g / 255, j0 = std::max(x - s, 0), j1 = std::min(x + s, w - 1);
            for (int j = j0; j < j1; ++j) {
                uint32_t& o = out[y * w + j];
                o = j > x ? with_byte(o, 2, g) : with_byte(o, 0, g);
            }
        }
    return out;
}

TEST(PfxColour, AnaglyphSpreadsBlueLeftAndRedRight) {
    for (int level : {0, 1, 30, 255, 320}) {
        KernelFrames f(160, 121);
        f.fill_noise(level);
        // Runs of dark and bright pixels make short and long reaches meet.
        for (int x = 0; x < 160; ++x) f.at(x, 3) = (x / 9) % 2 ? 0x00FFFFFFu : 0x00101010u;
        f.dirty_scratch(2);
        const std::vector<uint32_t> src = f.copy();
        const std::vector<uint32_t> want = anaglyph_model(src, 160, 121, level);
        pfx_gray_avg(&f.frame, KernelFrames::CHANNEL, level);
        ASSERT_TRUE(f.slots_intact());
        for (int64_t i = 0; i < f.pixels(); ++i) {
            ASSERT_EQ(f.frame[i], want[i]) << level << " " << i;
            ASSERT_EQ(f.scratch2()[i],
                      uint32_t(byte_of(src[i], 0) + byte_of(src[i], 1) + byte_of(src[i], 2)) / 3);
        }
        if (level == 0) {
            EXPECT_EQ(f.count_of(0), f.pixels());
        }
    }
}

TEST(PfxColour, DifferenceShowsTheChangeFromTheStore) {
    const uint32_t v = rgb(200, 100, 40, 9);
    // Against black the difference is v itself, so type 1 doubles each byte up to 255 and type 2
    // leaves 0. Type 5 acts as type 0.
    struct Case {
        int type;
        uint32_t first, second; // against a black store, then against the same picture
    } cases[] = {
        {0, v, 0},
        {1, rgb(255, 200, 80, 18), v},
        {2, 0, v},
        {5, v, 0},
    };
    for (const Case& c : cases) {
        KernelFrames f(160, 120);
        std::vector<uint32_t> store(f.pixels(), 0);
        f.fill_flat(v);
        pfx_difference(store.data(), c.type, f.frame);
        EXPECT_EQ(f.count_of(c.first), f.pixels()) << c.type;
        EXPECT_EQ(store, std::vector<uint32_t>(f.pixels(), v));
        f.fill_flat(v);
        pfx_difference(store.data(), c.type, f.frame);
        EXPECT_EQ(f.count_of(c.second), f.pixels()) << c.type;
    }
    // Every byte on noise against a noise store.
    for (int type : {0, 1, 2}) {
        KernelFrames f(160, 121);
        f.fill_noise(type);
        PixelNoise n(50 + type);
        std::vector<uint32_t> store(f.pixels());
        for (uint32_t& s : store) s = n.next();
        const std::vector<uint32_t> src = f.copy(), old = store;
        pfx_difference(store.data(), type, f.frame);
        for (int64_t i = 0; i < f.pixels(); ++i) {
            uint32_t want = 0;
            for (int b = 0; b < 4; ++b) {
                // A byte that got darker counts as no change, which makes type 2 the smaller of
                // cur and old.
                const int cur = byte_of(src[i], b), d = std::max(cur - byte_of(old[i], b), 0);
                want = with_byte(want, b,
                                 type == 0   ? d
                                 : type == 1 ? std::min(cur + d, 255)
                                             : std::max(cur - d, 0));
            }
            ASSERT_EQ(f.frame[i], want) << type << " " << i;
        }
        EXPECT_EQ(store, src);
    }
}

TEST(PfxColour, GreyDifferenceShowsTheStore) {
    install_coltab();
    for (int type : {0, 1, 2}) {
        KernelFrames f(160, 121);
        f.fill_noise(type + 20);
        PixelNoise n(type);
        std::vector<uint32_t> store(f.pixels());
        for (uint32_t& s : store) s = n.next();
        const std::vector<uint32_t> src = f.copy(), old = store;
        // Here the frame receives the old store and the store receives the grey difference, the
        // reverse of pfx_difference.
        pfx_difference_grey(f.frame, store.data(), type);
        for (int64_t i = 0; i < f.pixels(); ++i) {
            ASSERT_EQ(f.frame[i], old[i]);
            // Byte 0 alone decides the grey. With 200 stored and 100 in the frame, g = 100 picks
            // row 178 for type 1 and row 77 for type 2; since g / 2 is at most 127, the rows stay
            // within 0..255.
            const int sb = byte_of(old[i], 0), g = std::max(sb - byte_of(src[i], 0), 0);
            const int grey = type == 0 ? g : ColtabTable[(type == 1 ? 128 + g / 2 : 127 - g / 2) * 256 + sb];
            ASSERT_EQ(store[i], rgb(grey, grey, grey)) << type << " " << i;
        }
    }
}

} // namespace
} // namespace tv::test
