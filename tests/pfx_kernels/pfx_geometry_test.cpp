// The pixel-moving kernels on coordinate-coded frames: every pixel names its source (x | y << 16).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/gfx_fixture.h"
#include "pfx_fixture.h"
#include "pfx_kernels/pfx_geometry.h"
#include "pfx_kernels/pfx_scroll_wrap.h"
#include "pfx_kernels/pfx_textured.h"
#include "posteffects/pfx_effect_call.h"

namespace tv::test {
namespace {

constexpr int C = KernelFrames::CHANNEL;

uint32_t coded(int32_t x, int32_t y) {
    return uint32_t(x) | uint32_t(y) << 16;
}

int32_t mod(int32_t a, int32_t m) {
    return ((a % m) + m) % m;
}

const std::pair<int, int> SIZES[] = {{160, 120}, {640, 480}, {1280, 720}};

TEST(PfxGeometry, ScrollWrapTakesColumnMinusXAndRowPlusY) {
    for (auto [w, h] : SIZES) {
        KernelFrames f(w, h);
        f.fill(coded);
        const std::vector<uint32_t> src = f.copy();
        for (auto [x, y] : {std::pair{0, 0}, {5, 7}, {w - 1, h - 1}, {w / 2, 1}}) {
            std::vector<uint32_t> out(src.size(), 0xDEADu);
            pfx_scroll_wrap(out.data(), src.data(), x, y);
            for (int32_t j = 0; j < h; ++j)
                for (int32_t i = 0; i < w; ++i)
                    ASSERT_EQ(out[size_t(j) * w + i], coded(mod(i - x, w), mod(j + y, h)))
                        << w << "x" << h << " scroll " << x << "," << y << " at " << i << "," << j;
        }
    }
}

TEST(PfxGeometry, StretchRectSamplesTheRectangleIn16_16Steps) {
    struct Case {
        int x0, y0, x1, y1;
    } cases[] = {{0, 0, 159, 119}, {10, 20, 89, 79}, {40, 30, 119, 89}, {-50, -9, 400, 300}};
    for (const Case& c : cases) {
        KernelFrames f(160, 120);
        f.fill(coded);
        f.dirty_scratch(1);
        pfx_stretch_rect(&f.frame, C, c.x0, c.y0, c.x1, c.y1);
        ASSERT_TRUE(f.slots_intact());
        // A rectangle reaching past the frame is cut to it.
        const int x0 = std::max(c.x0, 0), y0 = std::max(c.y0, 0), x1 = std::min(c.x1, 159),
                  y1 = std::min(c.y1, 119);
        const int64_t rs = (int64_t(y1 - y0 + 1) << 16) / 120, cs = (int64_t(x1 - x0 + 1) << 16) / 160;
        for (int i = 0; i < 120; ++i)
            for (int j = 0; j < 160; ++j)
                ASSERT_EQ(f.at(j, i), coded(int((int64_t(x0) << 16) + j * cs) >> 16,
                                            int((int64_t(y0) << 16) + i * rs) >> 16))
                    << c.x0 << "," << c.y0 << " at " << j << "," << i;
    }
}

// One colour byte of a row, the others untouched.
TEST(PfxGeometry, RowRotateAndChannelShiftMoveOneByteOfARow) {
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    const int32_t w = 160;
    std::vector<uint32_t> src(w), dst(w);
    for (int32_t k = 0; k < w; ++k) src[k] = uint32_t(k) * 0x01010101u;
    struct Case {
        bool rotate;
        int32_t n;
        int32_t from; // source of byte k is k + from, or none outside 0..w-1 (a 0)
    } cases[] = {{true, 0, 0},         {true, 1, 1},           {true, w, 0},      {true, -1, w - 1},
                 {true, 3 * w + 2, 2}, {true, -w - 5, w - 5},  {false, 0, 0},     {false, 1, 1},
                 {false, -1, -1},      {false, w / 2, -w / 2}, {false, w + 3, 3}, {false, w - 2, -2}};
    for (const Case& c : cases)
        for (int byte = 0; byte < 3; ++byte) {
            std::fill(dst.begin(), dst.end(), 0xA5A5A5A5u);
            const auto* s = reinterpret_cast<const uint8_t*>(src.data()) + byte;
            auto* d = reinterpret_cast<uint8_t*>(dst.data()) + byte;
            if (c.rotate)
                pfx_row_rotate(s, d, c.n);
            else
                pfx_row_channel_shift(s, d, c.n);
            for (int32_t k = 0; k < w; ++k) {
                int32_t from = k + c.from;
                int32_t want = c.rotate ? mod(from, w) : (from >= 0 && from < w ? from : -1);
                ASSERT_EQ(byte_of(dst[k], byte), want < 0 ? 0 : want)
                    << (c.rotate ? "rotate " : "shift ") << c.n << " byte " << byte << " at " << k;
                for (int other = 0; other < 4; ++other)
                    if (other != byte) ASSERT_EQ(byte_of(dst[k], other), 0xA5);
            }
        }
}

TEST(PfxGeometry, TileBlendsOnlyTheEdgesItIsGiven) {
    for (auto [w, h] : {std::pair{160, 120}, std::pair{160, 121}}) {
        for (int n : {1, 8, 255, 1000}) {
            KernelFrames f(w, h);
            f.fill_noise(uint32_t(n));
            const std::vector<uint32_t> src = f.copy();
            pfx_tile(f.frame, n);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool edge = x < n || x >= w - n || y < n || y >= h - n;
                    if (!edge) ASSERT_EQ(f.at(x, y), src[size_t(y) * w + x]) << n;
                    // The fourth byte stays.
                    ASSERT_EQ(f.at(x, y) >> 24, src[size_t(y) * w + x] >> 24);
                }
        }
        // The outermost pixels take the opposite edge's value, losing up to 1/256 (255/256 of it).
        KernelFrames f(w, h);
        f.fill([](int32_t x, int32_t) { return x == 0 ? 0x00C8C8C8u : 0x00101010u; });
        pfx_tile(f.frame, 1);
        EXPECT_EQ(f.at(159, 60), 0x00C7C7C7u);
        EXPECT_EQ(f.at(80, 60), 0x00101010u);
    }
    KernelFrames f(160, 120);
    f.fill_flat(0x00FFFFFFu);
    pfx_tile(f.frame, 0);
    EXPECT_EQ(f.count_of(0x00FFFFFFu), f.pixels());
}

// With the angles at 0 the plane shows the texture as a centred rectangle W x scale wide, moved left and
// up by the offsets.
TEST(PfxGeometry, FlatPlaneIsACentredRectangle) {
    struct Case {
        float scale;
        int32_t ox, oy;
    } cases[] = {{0.5f, 0, 0}, {0.25f, 10, -6}};
    for (const Case& c : cases) {
        KernelFrames f(160, 120);
        std::vector<uint32_t> tex(160 * 120, 0x00FFFFFFu);
        Picture texture = pfx_frame_picture(tex.data());
        f.fill_flat(0);
        pfx_plane3d(f.frame, C, &texture, 0, 0, 0, c.scale, c.ox, c.oy);
        // Half width 160 x scale / 2 around x = 80; half height 160 x scale x 24 / 64 around y = 60.
        const int hw = int(80 * c.scale), hh = int(160 * c.scale * 24 / 64);
        const int cx = 80 - c.ox, cy = 60 - c.oy;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                const int dx = std::abs(x - cx), dy = std::abs(y - cy);
                if (dx < hw - 1 && dy < hh - 1) ASSERT_EQ(f.at(x, y), 0x00FFFFFFu) << x << "," << y;
                if (dx > hw + 1 || dy > hh + 1) ASSERT_EQ(f.at(x, y), 0u) << x << "," << y;
            }
    }
}

// Type "v1" at rotation 0: neighbouring cell columns mirror each other about their common edge, and each
// row of cells repeats the one above it.
TEST(PfxGeometry, KaleidoColumnsMirrorAndRowsRepeat) {
    const int32_t size = 64, half = size / 2, hs = int32_t(0.866 * half), w = 640, h = 480;
    KernelFrames f(w, h);
    std::vector<uint32_t> tex(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex[size_t(y) * w + x] = coded(x, y);
    Picture texture = pfx_frame_picture(tex.data());
    f.fill_flat(0xFFFFFFFFu);
    pfx_kaleido_v1(f.frame, C, &texture, size, 0, 0, 0);
    EXPECT_EQ(f.count_of(0xFFFFFFFFu), 0);
    // The cells' edges: columns start at trunc(W/2 - 2h - s k) with k = 1 + (W/2 - h) / s, every 2h.
    const double k = 1 + double(w / 2 - half) / size;
    const int32_t x0 = int32_t(w / 2 - 2.0 * half - size * k);
    // Texels within two of each other count as the same: the triangles sample at their own fractions.
    auto near = [](uint32_t a, uint32_t b) {
        return std::abs(int(a & 0xFFFF) - int(b & 0xFFFF)) <= 2 && std::abs(int(a >> 16) - int(b >> 16)) <= 2;
    };
    int64_t mirrored = 0, repeated = 0, total = 0;
    for (int y = 2 * hs; y < h - 2 * hs; ++y)
        for (int x = 2 * half; x < w - 2 * half; ++x) {
            const int edge = x0 + half + 2 * half * int((x - x0 - half) / (2 * half));
            const int e = x - edge;
            ++total;
            mirrored += near(f.at(x, y), f.at(edge - e - 1, y));
            repeated += near(f.at(x, y), f.at(x, y + 2 * hs));
        }
    EXPECT_GT(mirrored, total * 9 / 10);
    EXPECT_GT(repeated, total * 9 / 10);
}

// Sizes and positions that put most triangles outside the frame, for both types and any rotation.
TEST(PfxGeometry, TexturedKernelsStayInsideExactFrames) {
    for (auto [w, h] : {std::pair{160, 120}, std::pair{160, 121}}) {
        KernelFrames f(w, h);
        std::vector<uint32_t> tex(size_t(w) * h, 0x123456u);
        Picture texture = pfx_frame_picture(tex.data());
        for (int32_t size : {-5, 0, 32, 121, 5000})
            for (int32_t rot : {0, 33, -64}) {
                pfx_kaleido_v1(f.frame, C, &texture, size, 64, -64, rot);
                pfx_kaleido_v2(f.frame, C, &texture, size, -64, 64, rot);
            }
        for (float a : {0.0f, 1.5f, -1.57f, 3.0f})
            for (float scale : {0.0f, 1.0f, 4.0f, -2.0f})
                pfx_plane3d(f.frame, C, &texture, a, -a, a / 2, scale, 320, -320);
        EXPECT_TRUE(f.slots_intact());
    }
}

} // namespace
} // namespace tv::test
