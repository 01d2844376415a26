// The tiled rotozoom against a plain model of its mapping: each pixel's 16.16 position computed on
// its own from the start and the two steps, wrapped into the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "posteffects/pfx_rotozoom_tiled.h"

namespace tv {
namespace {

struct FrameSize {
    FrameSize(int32_t w, int32_t h) : old_w(FRAME_WIDTH), old_h(FRAME_HEIGHT) {
        FRAME_WIDTH = w;
        FRAME_HEIGHT = h;
    }
    ~FrameSize() {
        FRAME_WIDTH = old_w;
        FRAME_HEIGHT = old_h;
    }
    int32_t old_w, old_h;
};

// Every pixel of the picture its own: blue x, green y, red both high bits.
Picture labelled(int32_t w, int32_t h) {
    Picture p{};
    gfx_pic_alloc(&p, w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.pixels32()[y * w + x] =
                uint32_t((x >> 8) | (y >> 8) << 4) << 16 | uint32_t(y & 255) << 8 | (x & 255);
    return p;
}

int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t positive_mod(int64_t a, int64_t b) {
    const int64_t r = a % b;
    return r < 0 ? r + b : r;
}

// The picture pixel the frame's pixel (x, y) shows.
uint32_t model(const Picture& p, int32_t a, int32_t b, double angle, double zoom, int32_t x, int32_t y) {
    const int64_t c = util_float_to_int(std::cos(angle) * zoom * 65536.0);
    const int64_t s = util_float_to_int(std::sin(angle) * zoom * 65536.0);
    const int64_t du_row = c, dv_row = -s, du_col = s, dv_col = c;
    const int64_t u = int64_t{p.width / 2} * 65536 - a * (du_row + du_col) + x * du_row + y * du_col;
    const int64_t v = int64_t{p.height / 2} * 65536 - b * (dv_row + dv_col) + x * dv_row + y * dv_col;
    const int64_t px = positive_mod(floor_div(u, 65536), p.width),
                  py = positive_mod(floor_div(v, 65536), p.height);
    return p.pixels32()[py * p.width + px];
}

TEST(PfxRotozoomTiled, AngleZeroAndZoomOneTileThePictureUprightAtItsOwnSize) {
    FrameSize size(160, 120);
    Picture p = labelled(48, 30);
    std::vector<uint32_t> frame(160 * 121, 0);
    pfx_rotozoom_tiled(frame.data(), &p, 0, 0, 0.0, 1.0);
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            ASSERT_EQ(frame[y * 160 + x], p.pixels32()[((y + 15) % 30) * 48 + (x + 24) % 48])
                << x << "," << y;
    // The offsets move the start back by one step of each kind per unit.
    pfx_rotozoom_tiled(frame.data(), &p, 5, 7, 0.0, 1.0);
    EXPECT_EQ(frame[0], p.pixels32()[((15 - 7 + 30) % 30) * 48 + (24 - 5)]);
    gfx_pic_free(&p);
}

TEST(PfxRotozoomTiled, AQuarterTurnRunsRowsDownThePictureAndColumnsAlongIt) {
    FrameSize size(160, 120);
    Picture p = labelled(64, 40);
    std::vector<uint32_t> frame(160 * 121, 0);
    pfx_rotozoom_tiled(frame.data(), &p, 0, 0, M_PI / 2, 1.0);
    // Along a row the picture's rows go up; down a column its columns go right.
    for (int32_t y = 0; y < 120; y += 7)
        for (int32_t x = 0; x < 160; x += 5) {
            const int32_t u = (32 + y) % 64, v = ((20 - x) % 40 + 40) % 40;
            ASSERT_EQ(frame[y * 160 + x], p.pixels32()[v * 64 + u]) << x << "," << y;
        }
    gfx_pic_free(&p);
}

// Angles, zooms (down to below a pixel a step, up to many pictures a step, and mirrored), offsets
// and picture sizes that are no powers of two: every pixel as the model says, and nothing read
// outside the picture (AddressSanitizer in CI).
TEST(PfxRotozoomTiled, EveryPixelFollowsTheMappingOverAnglesZoomsAndSizes) {
    FrameSize size(160, 120);
    // (40000 x 2 takes the walk in 64 bits.)
    const int32_t sizes[][2] = {{1, 1}, {3, 200}, {37, 19}, {64, 64}, {256, 128}, {301, 7}, {40000, 2}};
    const double angles[] = {0.0, 0.3, M_PI / 2, 2.0, -1.1, M_PI, 7.5};
    const double zooms[] = {1.0, 0.25, 2.5, 40.0, -1.5, 1e-4};
    const int32_t offsets[][2] = {{0, 0}, {17, -9}, {-400, 1000}, {2000000000, -2000000000}};
    std::vector<uint32_t> frame(160 * 121);
    for (const auto& sz : sizes) {
        Picture p = labelled(sz[0], sz[1]);
        for (double angle : angles)
            for (double zoom : zooms)
                for (const auto& off : offsets) {
                    pfx_rotozoom_tiled(frame.data(), &p, off[0], off[1], angle, zoom);
                    for (int32_t y = 0; y < 120; y += 11)
                        for (int32_t x = 0; x < 160; x += 13)
                            ASSERT_EQ(frame[y * 160 + x], model(p, off[0], off[1], angle, zoom, x, y))
                                << sz[0] << "x" << sz[1] << " angle " << angle << " zoom " << zoom << " at "
                                << x << "," << y;
                    ASSERT_EQ(frame[159 + 119 * 160], model(p, off[0], off[1], angle, zoom, 159, 119));
                }
        gfx_pic_free(&p);
    }
}

TEST(PfxRotozoomTiled, APictureThatIsNotThirtyTwoBitDrawsNothing) {
    FrameSize size(160, 120);
    std::vector<uint32_t> frame(160 * 121, 0x123456u);
    Picture grey{};
    gfx_pic_alloc8(&grey, 16, 16);
    Picture empty{};
    for (const Picture* p : {static_cast<const Picture*>(&grey), static_cast<const Picture*>(&empty),
                             static_cast<const Picture*>(nullptr)})
        pfx_rotozoom_tiled(frame.data(), p, 0, 0, 0.5, 1.0);
    for (size_t i = 0; i < 160 * 120; ++i) ASSERT_EQ(frame[i], 0x123456u);
    gfx_pic_free(&grey);
}

} // namespace
} // namespace tv
