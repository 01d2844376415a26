/*
 * Checks two families of blurs against plain models: those that average a fixed set of neighbours,
 * and those whose reach follows the brightness or the local contrast of each pixel. The kernels
 * work in place, so the models read a copy taken before the call. One table of cases drives both
 * neighbourhood tests, and the border fill is a separate step that has to follow the kernel. The
 * radius models share one rule for samples that would leave the frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pfx_fixture.h"
#include "pfx_kernels/pfx_blur_neighbour.h"
#include "pfx_kernels/pfx_blur_radius.h"

namespace tv::test {
namespace {

// An offset from the pixel being computed. Listing an offset twice gives that neighbour double
// weight.
struct Sample {
    int dx, dy;
};

// The sum of the samples is shifted right by shift, so a case needs exactly 2 to the power of
// shift samples. The margin is the ring left out of the comparison with the model. It must be at
// least the longest offset, or the model would read outside the frame. The border is the width
// given to the border fill afterwards.
struct NeighbourCase {
    const char* name;
    void (*kernel)(FrameSlot*, int32_t);
    std::vector<Sample> samples;
    int shift, margin, border;
};

// No list holds (0, 0), so a pixel never counts towards its own result. Repeats carry the weights:
// size4 lists (0, 1) three times, which makes 3/16.
const std::vector<NeighbourCase>& neighbour_cases() {
    static const std::vector<NeighbourCase> cases = {
        {"size1", pfx_blur_size1, {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}, 2, 1, 1},
        {"blur3", pfx_blur3, {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}, 3, 1, 1},
        {"size3",
         pfx_blur_size3,
         {{-2, 0}, {2, 0}, {0, 1}, {0, 2}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1}},
         3,
         2,
         2},
        {"size4",
         pfx_blur_size4,
         {{-1, 0},
          {1, 0},
          {0, 1},
          {0, 1},
          {-1, 1},
          {1, 1},
          {-1, 1},
          {1, 1},
          {-2, 0},
          {2, 0},
          {0, 1},
          {0, 2},
          {-2, 1},
          {2, 1},
          {-2, 2},
          {2, 2}},
         4,
         2,
         2},
        {"size5",
         pfx_blur_size5,
         {{0, 1},
          {1, 1},
          {2, 1},
          {3, 1},
          {3, 0},
          {3, 1},
          {2, 2},
          {-3, 1},
          {0, 3},
          {-1, 3},
          {-2, 3},
          {1, 3},
          {-3, 0},
          {-3, 1},
          {-2, 1},
          {-1, 1}},
         4,
         3,
         3},
        {"size6",
         pfx_blur_size6,
         {{-1, 0}, {1, 0},  {0, 1},  {0, 1},  {-1, 1}, {1, 1},  {-1, 1}, {1, 1}, {-2, 0}, {2, 0}, {0, 1},
          {0, 2},  {-2, 1}, {2, 1},  {-2, 2}, {2, 2},  {-3, 1}, {-1, 1}, {1, 1}, {3, 1},  {3, 1}, {3, 1},
          {-3, 1}, {-3, 1}, {-1, 3}, {-3, 3}, {3, 3},  {1, 3},  {0, 1},  {4, 0}, {0, 4},  {-4, 0}},
         5,
         4,
         4},
    };
    return cases;
}

// The border fill step by step: the rows first, then the column mirrors of every row.
void border_model(std::vector<uint32_t>& f, int w, int h, int n) {
    // With n = 2, row 0 takes row 3 and row 1 takes row 2, and at the bottom row h - 1 takes h -
    // 4. Only columns n to w - 1 - n are written here, which leaves the corners to the column
    // pass.
    for (int i = 0; i < n; ++i)
        for (int x = n; x <= w - 1 - n; ++x) {
            f[i * w + x] = f[(2 * n - 1 - i) * w + x];
            f[(h - 1 - i) * w + x] = f[(h - 2 * n + i) * w + x];
        }
    // Widths outside 1 to 4 get no column pass, so n = 5 mirrors the rows only and n = 0 changes
    // nothing.
    if (n < 1 || n > 4) return;
    // Covers every row, the ones just filled too. This is why the column pass must come second:
    // the corners copy pixels that the row pass wrote.
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < n; ++k) {
            // With n = 2, column 1 takes column 2 and column 0 takes column 3.
            f[y * w + n - 1 - k] = f[y * w + n + k];
            f[y * w + w - n + k] = f[y * w + w - 1 - n - k];
        }
}

TEST(PfxBlur, NeighbourhoodBlursSumTheirSamples) {
    for (int h : {120, 121}) {
        for (const NeighbourCase& c : neighbour_cases()) {
            KernelFrames f(160, h);
            f.fill_noise(3);
            f.dirty_scratch(4);
            const std::vector<uint32_t> src = f.copy();
            c.kernel(&f.frame, KernelFrames::CHANNEL);
            ASSERT_TRUE(f.slots_intact());
            // Guards the case table itself: with another number of samples the shift would not
            // give an average.
            ASSERT_EQ(c.samples.size(), size_t(1) << c.shift) << c.name;
            // Starts from the kernel's output, so the margin is taken as the kernel left it and
            // only the inner pixels are judged. In every case the border is as wide as the margin,
            // so the fill then replaces that ring.
            std::vector<uint32_t> want(f.frame, f.frame + f.pixels());
            for (int y = c.margin; y < h - c.margin; ++y)
                for (int x = c.margin; x < 160 - c.margin; ++x) {
                    uint32_t out = 0;
                    // All four bytes are averaged, the top one included.
                    for (int b = 0; b < 4; ++b) {
                        int sum = 0;
                        for (const Sample& s : c.samples) sum += byte_of(src[(y + s.dy) * 160 + x + s.dx], b);
                        out = with_byte(out, b, std::min(sum >> c.shift, 255));
                    }
                    want[y * 160 + x] = out;
                }
            for (int64_t i = 0; i < f.pixels(); ++i) ASSERT_EQ(f.frame[i], want[i]) << c.name << " " << i;
            // Kernel and model agree on the whole frame by now, so a difference after this point
            // comes from the border fill.
            pfx_blur_fill_border(f.frame, c.border);
            border_model(want, 160, h, c.border);
            for (int64_t i = 0; i < f.pixels(); ++i)
                ASSERT_EQ(f.frame[i], want[i]) << c.name << " border " << i;
        }
    }
}

// With 2 to the power of shift equal samples, the shift undoes the sum without rounding, so a flat
// colour must come back exactly. Any change points to a wrong sample count or to a read of
// something other than the source.
TEST(PfxBlur, UniformFrameSurvivesEveryNeighbourhoodBlur) {
    for (const NeighbourCase& c : neighbour_cases()) {
        KernelFrames f(160, 120);
        f.fill_flat(0x80336699u);
        f.dirty_scratch(9);
        c.kernel(&f.frame, KernelFrames::CHANNEL);
        pfx_blur_fill_border(f.frame, c.border);
        for (int64_t i = 0; i < f.pixels(); ++i) ASSERT_EQ(f.frame[i], 0x80336699u) << c.name << " " << i;
    }
}

TEST(PfxBlur, BorderFillMirrorsTheEdges) {
    for (int n : {0, 1, 2, 3, 4, 5}) {
        KernelFrames f(160, 121);
        // Each pixel holds its own row and column, so a wrong value in a failure tells where it
        // was copied from.
        f.fill([](int x, int y) { return uint32_t(y << 16 | x); });
        std::vector<uint32_t> want = f.copy();
        pfx_blur_fill_border(f.frame, n);
        border_model(want, 160, 121, n);
        for (int64_t i = 0; i < f.pixels(); ++i) ASSERT_EQ(f.frame[i], want[i]) << n << " " << i;
    }
    // Corners come from the filled rows: at n = 2 pixel (0, 0) is pixel (3, 3).
    KernelFrames f(160, 120);
    f.fill([](int x, int y) { return uint32_t(y << 16 | x); });
    pfx_blur_fill_border(f.frame, 2);
    EXPECT_EQ(f.at(0, 0), uint32_t(3 << 16 | 3));
    // The far corner goes the same way: column 159 takes column 156, whose row 119 was filled from
    // row 116.
    EXPECT_EQ(f.at(159, 119), uint32_t(116 << 16 | 156));
}

// The radius blurs written out sample by sample.
struct Offsets {
    // Distances to the left, right, up and down, none of them negative. The models apply the sign
    // when they read a sample.
    int l, r, u, d;
};
// A side that would leave the frame drops to 0 and is not shortened to the edge. At x = 5 with a
// radius of 8 the left distance is 0 and the right one stays 8. The sides are decided apart from
// each other, so the diagonal samples stay inside too.
Offsets bounded(int x, int y, int rad, int w, int h) {
    return {x - rad < 0 ? 0 : rad, x + rad >= w ? 0 : rad, y - rad < 0 ? 0 : rad, y + rad >= h ? 0 : rad};
}

std::vector<uint32_t> luma_blur_model(const std::vector<uint32_t>& src, int w, int h, bool rgb, int dark,
                                      int level) {
    std::vector<uint32_t> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[y * w + x];
            uint32_t o = p & 0xFF000000u;
            // Each sample is divided by 8 before the sum. Eight samples of at most 31 make at most
            // 248, which fits a byte, but the low three bits of each are lost.
            auto at = [&](int dx, int dy, int b) { return byte_of(src[(y + dy) * w + x + dx], b) / 8; };
            for (int b = 0; b < 3; ++b) {
                int rad;
                if (rgb) {
                    const int v = byte_of(p, b);
                    // In the rgb form each colour byte has its own radius. With dark set, brighter
                    // bytes reach further, and otherwise darker ones do.
                    rad = dark ? level * v / 255 : level * (255 - v) / 255;
                } else {
                    const int k = byte_of(p, 0) + byte_of(p, 1) + byte_of(p, 2);
                    // The three bytes of a pixel share this radius. With dark set, level 90 and a
                    // byte sum of 300 give 90 * 300 / 767 = 35.
                    rad = dark ? level * k / 767 : level * (767 - k) / 767;
                }
                const Offsets o4 = bounded(x, y, rad, w, h);
                int sum;
                // The two forms differ in one sample: the rgb form counts the upper left twice and
                // has no lower left one. Both add up eight samples.
                if (rgb)
                    sum = at(-o4.l, 0, b) + at(o4.r, 0, b) + at(0, -o4.u, b) + at(o4.r, -o4.u, b) +
                          at(-o4.l, -o4.u, b) + at(-o4.l, -o4.u, b) + at(0, o4.d, b) + at(o4.r, o4.d, b);
                else
                    sum = at(-o4.l, 0, b) + at(o4.r, 0, b) + at(0, -o4.u, b) + at(-o4.l, -o4.u, b) +
                          at(o4.r, -o4.u, b) + at(0, o4.d, b) + at(-o4.l, o4.d, b) + at(o4.r, o4.d, b);
                o = with_byte(o, b, sum);
            }
            out[y * w + x] = o;
        }
    return out;
}

std::vector<uint32_t> emboss_blur_model(const std::vector<uint32_t>& src, int w, int h, int level) {
    // The copy supplies the outer ring, which the loops skip because the gradients need a
    // neighbour on every side.
    std::vector<uint32_t> out = src;
    // Turns a difference of either sign into a length of 0 or more. A negative one counts one
    // less: at level 255, 100 gives 100 but -100 gives 99, and -1 gives 0.
    auto grad = [level](int g) { return g >= 0 ? level * g / 255 : level * (-g - 1) / 255; };
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            uint32_t o = src[y * w + x] & 0xFF000000u;
            auto at = [&](int dx, int dy, int b) { return byte_of(src[(y + dy) * w + x + dx], b) / 8; };
            for (int b = 0; b < 3; ++b) {
                const int across = byte_of(src[y * w + x - 1], b) - byte_of(src[y * w + x + 1], b);
                const int down = byte_of(src[(y - 1) * w + x], b) - byte_of(src[(y + 1) * w + x], b);
                // The two halves are rounded down apart: lengths 3 and 3 give 1 + 1 = 2, not 3.
                // The radius is therefore at most 127 + 127 = 254.
                const Offsets o4 = bounded(x, y, grad(across) / 2 + grad(down) / 2, w, h);
                // Seven places are read, and the upper left one counts twice to make eight.
                o = with_byte(o, b,
                              at(-o4.l, 0, b) + at(o4.r, 0, b) + at(0, -o4.u, b) + 2 * at(-o4.l, -o4.u, b) +
                                  at(o4.r, -o4.u, b) + at(0, o4.d, b) + at(o4.r, o4.d, b));
            }
            out[y * w + x] = o;
        }
    return out;
}

TEST(PfxBlur, RadiusBlursTakeTheirEightSamples) {
    struct Case {
        int kind; // 0 luma, 1 luma rgb, 2 emboss
        // The emboss cases do not use dark. At emboss level 1 a length is at most 1, and its half
        // is 0, so the radius is 0 everywhere and only the rounding remains.
        int dark, level;
    } cases[] = {{0, 0, 255}, {0, 1, 90}, {1, 0, 37}, {1, 1, 255}, {2, 0, 255}, {2, 0, 60}, {2, 0, 1}};
    for (int h : {120, 123}) {
        for (const Case& c : cases) {
            KernelFrames f(160, h);
            f.fill_noise(11 + c.level);
            // Black and white patches exercise the radius ends.
            for (int y = 40; y < 60; ++y)
                for (int x = 0; x < 30; ++x) f.at(x, y) = x < 15 ? 0x7F000000u : 0x01FFFFFFu;
            f.dirty_scratch(5);
            const std::vector<uint32_t> src = f.copy();
            // The expected frame comes from src and not from the frame, which the kernel
            // overwrites.
            std::vector<uint32_t> want;
            if (c.kind == 2) {
                want = emboss_blur_model(src, 160, h, c.level);
                pfx_emboss_blur(&f.frame, KernelFrames::CHANNEL, c.level);
            } else {
                want = luma_blur_model(src, 160, h, c.kind == 1, c.dark, c.level);
                if (c.kind == 1)
                    pfx_luma_blur_rgb(&f.frame, KernelFrames::CHANNEL, c.dark, c.level);
                else
                    pfx_luma_blur(&f.frame, KernelFrames::CHANNEL, c.dark, c.level);
            }
            ASSERT_TRUE(f.slots_intact());
            for (int64_t i = 0; i < f.pixels(); ++i)
                ASSERT_EQ(f.frame[i], want[i]) << c.kind << " " << c.dark << " " << c.level << " at " << i;
        }
    }
}

// The colours are chosen so that the radius comes out as 0 and all eight samples are the pixel
// itself. Each byte then becomes 8 * (v / 8): 255 turns into 248 (0xF8), 0x65 into 0x60 and 0x9F
// into 0x98, while 0xC8 is a multiple of 8 and stays. The top byte is kept.
TEST(PfxBlur, RadiusZeroRoundsBytesDownToEights) {
    struct Case {
        const char* name;
        uint32_t flat;
        int kind, dark;
        // The expected colour, which for the emboss case holds only inside the outer ring.
        uint32_t inner;
    } cases[] = {
        {"luma dark on black", 0x12000000u, 0, 1, 0x12000000u},
        {"luma light on white", 0x00FFFFFFu, 0, 0, 0x00F8F8F8u},
        {"rgb light on white", 0x00FFFFFFu, 1, 0, 0x00F8F8F8u},
        {"rgb dark on black", 0x00000000u, 1, 1, 0x00000000u},
        {"emboss on flat", 0x44C8659Fu, 2, 0, 0x44C86098u},
    };
    for (const Case& c : cases) {
        KernelFrames f(160, 120);
        f.fill_flat(c.flat);
        f.dirty_scratch(8);
        if (c.kind == 0) pfx_luma_blur(&f.frame, KernelFrames::CHANNEL, c.dark, 255);
        if (c.kind == 1) pfx_luma_blur_rgb(&f.frame, KernelFrames::CHANNEL, c.dark, 255);
        if (c.kind == 2) pfx_emboss_blur(&f.frame, KernelFrames::CHANNEL, 255);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                // EMBOSS BLUR leaves its outer ring as the source had it.
                const bool ring = c.kind == 2 && (x == 0 || y == 0 || x == 159 || y == 119);
                ASSERT_EQ(f.at(x, y), ring ? c.flat : c.inner) << c.name << " " << x << "," << y;
            }
    }
}

} // namespace
} // namespace tv::test
