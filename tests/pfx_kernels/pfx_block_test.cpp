/*
 * Checks the kernels that turn a frame into blocks: plain mosaics, interpolated blocks, cells
 * sized by brightness, and blocks that split by contrast. A test usually fills a frame, copies it,
 * runs the kernel in place and compares the result with values worked out from the copy, since the
 * kernel has overwritten its own input. The interpolated kernels and their model read the same
 * weight table, so that table is also checked against fixed numbers. Frame sizes that the blocks
 * do not divide evenly show what happens to leftover rows and columns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pfx_fixture.h"
#include "pfx_kernels/pfx_luma_pixel.h"
#include "pfx_kernels/pfx_mosaic.h"
#include "pfx_kernels/pfx_pixelate.h"

namespace tv::test {
namespace {

// Holds four tables of 16 by 16 bytes, one for each sample of a block. The weight of sample k at
// row r and column j is at k * 256 + r * 16 + j, so the last one read is byte 1023.
std::vector<uint8_t> block_weights() {
    std::vector<uint8_t> t(PFX_WEIGHTS16_BYTES);
    pfx_mosaic_weights(t.data());
    return t;
}

// Size 1 must change nothing, and size 1000 exceeds the frame, so all of it takes pixel (0, 0).
// Size 7 divides neither side and leaves cut cells at the right and bottom, which are still
// filled. With size 7, pixel (10, 20) takes pixel (7, 14).
TEST(PfxBlock, MosaicCellsTakeTheirTopLeftPixel) {
    for (int size : {1, 2, 3, 7, 16, 1000}) {
        KernelFrames f(160, 121);
        f.fill_noise(size);
        const std::vector<uint32_t> src = f.copy();
        pfx_mosaic_cells(&f.frame, size);
        for (int y = 0; y < 121; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_EQ(f.at(x, y), src[(y - y % size) * 160 + x - x % size])
                    << size << " " << x << "," << y;
    }
}

TEST(PfxBlock, PlainBlocksLeaveTheLeftoversAlone) {
    // These sizes leave spare rows, spare columns or both. A width of 168 holds 21 blocks of 8 but
    // only 10 of 16, so columns 160 to 167 stay as they were for 16. A height of 127 leaves rows
    // 120 to 126 for 8.
    const struct { int w, h; } sizes[] = {{160, 120}, {160, 127}, {168, 121}};
    for (const auto& s : sizes)
        for (int b : {8, 16}) {
            KernelFrames f(s.w, s.h);
            f.fill_noise(b);
            const std::vector<uint32_t> src = f.copy();
            b == 8 ? pfx_mosaic8(&f.frame) : pfx_mosaic16(&f.frame);
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const bool whole = x < s.w / b * b && y < s.h / b * b;
                    const uint32_t want = whole ? src[(y - y % b) * s.w + x - x % b] : src[y * s.w + x];
                    ASSERT_EQ(f.at(x, y), want) << b << " " << x << "," << y;
                }
        }
}

// The interpolating blocks, pixel by pixel: corner samples clamped to the frame's last column and row,
// or quadrant means.
std::vector<uint32_t> interpolated_model(const std::vector<uint32_t>& src, int w, int h, int b, bool means,
                                         const std::vector<uint8_t>& t) {
    // Starting from a copy keeps the source pixels wherever no whole block fits.
    std::vector<uint32_t> out = src;
    // The table is made for blocks of 16. A block of 8 uses every second row and column of it (s =
    // 2), and its quadrants are 4 pixels wide (q = 4).
    const int s = 16 / b, q = b / 2;
    auto mean = [&](int x0, int y0) {
        uint32_t m = 0;
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            for (int y = y0; y < y0 + q; ++y)
                for (int x = x0; x < x0 + q; ++x) sum += byte_of(src[y * w + x], c);
            // The division drops the fraction, as the kernel's result must match exactly.
            m = with_byte(m, c, sum / (q * q));
        }
        return m;
    };
    for (int by = 0; by + b <= h; by += b)
        for (int bx = 0; bx + b <= w; bx += b) {
            uint32_t p[4];
            if (means) {
                // The samples run top left, top right, bottom left, bottom right, the same order
                // as the weight tables.
                p[0] = mean(bx, by), p[1] = mean(bx + q, by), p[2] = mean(bx, by + q),
                p[3] = mean(bx + q, by + q);
            } else {
                // The far corners are the first pixels of the next blocks. In a frame 160 wide,
                // the block of 8 at 152 would need column 160 and gets 159.
                const int x1 = std::min(bx + b, w - 1), y1 = std::min(by + b, h - 1);
                p[0] = src[by * w + bx], p[1] = src[by * w + x1], p[2] = src[y1 * w + bx],
                p[3] = src[y1 * w + x1];
            }
            for (int r = 0; r < b; ++r)
                for (int j = 0; j < b; ++j) {
                    // The top byte comes from each pixel's own source and is not blended.
                    uint32_t o = src[(by + r) * w + bx + j] & 0xFF000000u;
                    for (int c = 0; c < 3; ++c) {
                        int v = 0;
                        // For b = 8, k = 1, r = 3 and j = 5 the index is 256 + 96 + 10 = 362. The
                        // weights at one place may add up to less than 256: at row 5, column 9
                        // they make 252, so four samples of 255 give 251.
                        for (int k = 0; k < 4; ++k) v += byte_of(p[k], c) * t[k * 256 + r * s * 16 + j * s];
                        o = with_byte(o, c, v >> 8);
                    }
                    out[(by + r) * w + bx + j] = o;
                }
        }
    return out;
}

TEST(PfxBlock, InterpolatedBlocksBlendTheirSamples) {
    const std::vector<uint8_t> t = block_weights();
    const struct {
        const char* name;
        void (*kernel)(FrameSlot*, int32_t, const uint8_t*);
        int b;
        bool means;
    } cases[] = {{"8 corners", pfx_mosaic8_corners, 8, false},
                 {"8 means", pfx_mosaic8_means, 8, true},
                 {"16 corners", pfx_mosaic16_corners, 16, false},
                 {"16 means", pfx_mosaic16_means, 16, true}};
    const struct { int w, h; } sizes[] = {{160, 120}, {160, 125}, {168, 128}};
    for (const auto& s : sizes)
        for (const auto& c : cases) {
            KernelFrames f(s.w, s.h);
            f.fill_noise(c.b + s.h);
            f.dirty_scratch(2);
            const std::vector<uint32_t> src = f.copy();
            const std::vector<uint32_t> want = interpolated_model(src, s.w, s.h, c.b, c.means, t);
            c.kernel(&f.frame, KernelFrames::CHANNEL, t.data());
            ASSERT_TRUE(f.slots_intact());
            for (int64_t i = 0; i < f.pixels(); ++i)
                ASSERT_EQ(f.frame[i], want[i]) << c.name << " " << s.h << " " << i;
        }
    // The weights, exact: each table at its corners and one inner entry.
    const struct {
        // A wrong table would mislead kernel and model alike, and the comparison above would still
        // pass. These fixed entries catch that.
        int table, r, j, want;
    } weights[] = {{0, 0, 0, 255}, {0, 15, 15, 0}, {1, 0, 15, 239}, {2, 15, 0, 239}, {3, 15, 15, 224},
                   {3, 0, 7, 0},   {0, 5, 9, 76},  {1, 5, 9, 98},   {2, 5, 9, 34},   {3, 5, 9, 44}};
    for (const auto& w : weights)
        EXPECT_EQ(t[w.table * 256 + w.r * 16 + w.j], w.want) << w.table << w.r << w.j;
}

TEST(PfxBlock, LumaPixelCellsFollowTheBrightness) {
    struct Case {
        bool rgb;
        int dark, level;
    } cases[] = {{false, 0, 255}, {false, 1, 100}, {true, 0, 40}, {true, 1, 255}};
    for (const Case& c : cases) {
        KernelFrames f(160, 121);
        f.fill_noise(c.level);
        f.dirty_scratch(1);
        const std::vector<uint32_t> src = f.copy();
        c.rgb ? pfx_luma_pixel_rgb(&f.frame, KernelFrames::CHANNEL, c.dark, c.level)
              : pfx_luma_pixel(&f.frame, KernelFrames::CHANNEL, c.dark, c.level);
        ASSERT_TRUE(f.slots_intact());
        for (int y = 0; y < 121; ++y)
            for (int x = 0; x < 160; ++x) {
                const uint32_t p = src[y * 160 + x];
                uint32_t want;
                // Gives the top left pixel of the cell that holds (x, y) in a grid of cell size e.
                // Neighbouring pixels may use different grids.
                auto from = [&](int e) { return src[(y - y % e) * 160 + x - x % e]; };
                if (c.rgb) {
                    want = p & 0xFF000000u;
                    for (int b = 0; b < 3; ++b) {
                        const int v = byte_of(p, b);
                        // Each colour byte picks its own cell size and takes only its own byte
                        // from that cell's corner. With the dark flag off, level 40 and v = 128
                        // give 40 * 127 / 255 + 1 = 20. The added 1 keeps the size from being 0,
                        // which the remainder could not take.
                        const int e = (c.dark ? c.level * v / 255 : c.level * (255 - v) / 255) + 1;
                        want = with_byte(want, b, byte_of(from(e), b));
                    }
                } else {
                    const int k = byte_of(p, 0) + byte_of(p, 1) + byte_of(p, 2);
                    // One size serves the whole pixel, top byte included. With the dark flag on,
                    // level 100 and a byte sum of 300 give 39 + 1 = 40.
                    want = from((c.dark ? c.level * k / 767 : c.level * (767 - k) / 767) + 1);
                }
                ASSERT_EQ(f.at(x, y), want) << c.rgb << c.dark << " " << x << "," << y;
            }
    }
    // Black pixels keep themselves with the dark flag, white ones with the light flag.
    for (int dark : {0, 1}) {
        KernelFrames f(160, 120);
        // Black has a sum of 0, and white has 765, where 255 * 2 / 767 is 0, so both get cell size
        // 1. The pixels of another colour between them would show through if a larger cell were
        // used.
        f.fill([dark](int x, int y) { return (x + y) % 3 ? (dark ? 0u : 0xFFFFFFu) : 0x123456u; });
        const std::vector<uint32_t> src = f.copy();
        pfx_luma_pixel(&f.frame, KernelFrames::CHANNEL, dark, 255);
        for (int64_t i = 0; i < f.pixels(); ++i)
            if (src[i] != 0x123456u) {
                ASSERT_EQ(f.frame[i], src[i]) << dark << " " << i;
            }
    }
}

TEST(PfxBlock, PixelateFillsFlatBlocksWithABrightEdge) {
    for (uint32_t v : {100u, 200u}) {
        KernelFrames f(160, 121);
        f.fill_flat(0x01000000u | v << 16 | v << 8 | v);
        pfx_pixelate_interpol(f.frame, 10);
        // The outline of a block is twice its mean, held at 255: 100 becomes 200, and 200 becomes
        // 255.
        const uint32_t e = std::min(2 * v, 255u);
        for (int y = 0; y < 121; ++y)
            for (int x = 0; x < 160; ++x) {
                // The frame is cut into 4 by 4 blocks, here 40 by 30 pixels. Row 120 lies below
                // the last whole block and keeps its value. A flat block has no contrast, so it
                // never splits at threshold 10.
                const int bx = x % 40, by = y % 30;
                uint32_t want = y >= 120 ? v : (bx == 0 || bx == 39 || by == 0 || by == 29) ? e : v;
                ASSERT_EQ(f.at(x, y), 0x01000000u | want << 16 | want << 8 | want) << x << "," << y;
            }
    }
}

TEST(PfxBlock, PixelateSplitsOnlyPastTheThreshold) {
    // At threshold 255 no block splits: every top-level block takes its means.
    KernelFrames f(160, 120);
    f.fill_noise(6);
    const std::vector<uint32_t> src = f.copy();
    pfx_pixelate_interpol(f.frame, 255);
    for (int b = 0; b < 3; ++b) {
        // Takes the block at columns 40 to 79 and rows 30 to 59, which has 1200 pixels. Pixel (50,
        // 40) lies inside it and (40, 40) on its left outline.
        int sum = 0;
        for (int y = 30; y < 60; ++y)
            for (int x = 40; x < 80; ++x) sum += byte_of(src[y * 160 + x], b);
        EXPECT_EQ(byte_of(f.at(50, 40), b), sum / 1200);
        EXPECT_EQ(byte_of(f.at(40, 40), b), std::min(2 * (sum / 1200), 255));
    }
    // Small blocks show the end of the splitting. In a block 2 wide the limit is 64 and not the
    // threshold: a contrast of 60 gives the mean 30, while 100 leaves the pixels alone. Halving
    // drops an odd last column, and a single row halves to height 0, so nothing is written.
    struct Case {
        const char* name;
        int w, h, threshold;
        std::vector<int> values; // row by row
        std::vector<int> want;
    } cases[] = {
        {"2 wide beyond 64 stays", 2, 2, 200, {0, 100, 100, 0}, {0, 100, 100, 0}},
        {"2 wide cannot split", 2, 2, 10, {0, 100, 100, 0}, {0, 100, 100, 0}},
        {"2 wide within 64 takes its mean", 2, 2, 100, {0, 60, 60, 0}, {30, 30, 30, 30}},
        {"splits into flat quarters",
         4,
         2,
         50,
         {0, 0, 200, 200, 0, 0, 200, 200},
         {0, 0, 200, 200, 0, 0, 200, 200}},
        {"odd width keeps its last column",
         5,
         2,
         5,
         {10, 20, 30, 40, 90, 10, 20, 30, 40, 90},
         {15, 15, 35, 35, 90, 15, 15, 35, 35, 90}},
        {"no pixels", 4, 0, 5, {}, {}},
        {"one row splits to nothing", 8, 1, 5, {0, 9, 0, 9, 0, 9, 0, 9}, {0, 9, 0, 9, 0, 9, 0, 9}},
    };
    for (const Case& c : cases) {
        KernelFrames g(160, 120);
        g.fill_flat(0);
        for (size_t i = 0; i < c.values.size(); ++i)
            g.at(int(i) % c.w, int(i) / c.w) = uint32_t(c.values[i] << 8);
        // The values sit in bits 8 to 15, which the pointer reaches by starting one byte into the
        // pixel. Comparing whole pixels afterwards also proves that the other three bytes stayed
        // 0.
        pfx_pixelate_block(reinterpret_cast<uint8_t*>(g.frame) + 1, c.w, c.h, c.threshold);
        for (size_t i = 0; i < c.want.size(); ++i)
            ASSERT_EQ(g.at(int(i) % c.w, int(i) / c.w), uint32_t(c.want[i] << 8)) << c.name << " " << i;
        // The pixel just right of the block must stay untouched. With no rows this is the only
        // check that runs.
        EXPECT_EQ(g.at(c.w, 0), 0u) << c.name;
    }
}

} // namespace
} // namespace tv::test
