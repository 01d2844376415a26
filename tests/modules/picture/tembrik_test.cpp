// tembrik: the step sizes, the black margins of the canvas, one blend per zoom step (also with two
// rows rendering at once), the restart from the loaded picture, and the checks of that picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "modules/picture/tembrik/tembrik.h"
#include "source_fixture.h"

namespace tv::test {
namespace {

constexpr int32_t W = 320, H = 180;

uint64_t checksum(const Picture& p) {
    uint64_t sum = 0;
    const uint32_t* px = p.pixels32();
    for (int64_t i = 0; i < int64_t{p.width} * p.height; ++i) sum = sum * 1099511628211ull + px[i];
    return sum;
}

class Tembrik : public SourceTest {
  protected:
    // A picture without black pixels, so that every black canvas pixel is a margin.
    void write_picture(int32_t w = W, int32_t hgt = H, int32_t bits = 32) {
        write_file("dat/tembrik/substr02.tga", tga_of(w, hgt, bits, [](int32_t x, int32_t y) {
                       return 0xFF000000u | uint32_t(40 + x % 200) << 16 | uint32_t(40 + y % 200) << 8 | 99u;
                   }));
    }
    void tick(int32_t row, int32_t n) { harness_tick(&h, row, n); }
};

TEST_F(Tembrik, EachStepShrinksTheBufferByOneThousandAndTwentyFourth) {
    const struct {
        int32_t step, width, height, w, hgt;
    } cases[] = {{0, 1280, 720, 1280, 720},
                 {127, 1280, 720, 1121, 630},
                 {1, 1280, 720, 1278, 719},
                 {2, 1280, 720, 1277, 718},
                 {64, 320, 180, 300, 168}};
    for (const auto& c : cases) {
        int32_t w = 0, hgt = 0;
        tembrik_step_size(c.step, c.width, c.height, &w, &hgt);
        EXPECT_EQ(w, c.w) << c.step;
        EXPECT_EQ(hgt, c.hgt) << c.step;
    }
}

// Around the scaled buffer the canvas is black, also where the margins on two sides differ by a pixel.
TEST_F(Tembrik, TheCanvasIsBlackAroundTheScaledBufferAtEveryStep) {
    write_picture();
    ASSERT_TRUE(open("tembrik", W, H));
    harness_attach(&h, 0);
    for (int32_t step : {0, 1, 2, 3, 5, 64, 101, 127}) {
        std::memcpy(TEMBRIK.feedback.pixels, TEMBRIK.base.pixels, size_t(W) * H * 4);
        st<TembrikState>(0)->zoom = float(step) + 0.5f;
        harness_render(&h, 0);
        int32_t w, hgt;
        tembrik_step_size(step, W, H, &w, &hgt);
        const int32_t k = (W - w) / 2, m = (H - hgt) / 2;
        const uint32_t* c = TEMBRIK.canvas.pixels32();
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const bool inside = x >= k && x < k + w && y >= m && y < m + hgt;
                ASSERT_EQ((c[y * W + x] & 0xFFFFFF) != 0, inside) << step << " " << x << " " << y;
            }
    }
}

TEST_F(Tembrik, TheBufferBlendsOncePerWholeStep) {
    write_picture();
    ASSERT_TRUE(open("tembrik", W, H));
    harness_attach(&h, 0);
    const uint64_t loaded = checksum(TEMBRIK.feedback);
    EXPECT_EQ(loaded, checksum(TEMBRIK.base));
    // The first render (step 0) blends the buffer with a full-size copy of itself, and shows it unblended.
    harness_render(&h, 0);
    EXPECT_EQ(std::memcmp(harness_frame(&h, 0), TEMBRIK.base.pixels, size_t(W) * H * 4), 0);
    uint64_t after = checksum(TEMBRIK.feedback);
    for (int32_t n = 0; n < 3; ++n) {
        tick(0, 1); // 0.2 a tick: still step 0
        harness_render(&h, 0);
        EXPECT_EQ(checksum(TEMBRIK.feedback), after);
        EXPECT_EQ(std::memcmp(harness_frame(&h, 0), TEMBRIK.feedback.pixels, size_t(W) * H * 4), 0);
    }
    tick(0, 5); // step 1
    harness_render(&h, 0);
    EXPECT_NE(checksum(TEMBRIK.feedback), after);
}

// Two rows at a new step: the second to render only copies what the first blended, so the buffer is
// what one row alone makes of it.
TEST_F(Tembrik, TwoRowsRenderingAtOnceBlendOnce) {
    write_picture();
    uint64_t alone = 0;
    for (int32_t rows : {1, 2}) {
        ASSERT_TRUE(open("tembrik", W, H));
        for (int32_t r = 0; r < rows; ++r) harness_attach(&h, r);
        for (int32_t frame = 0; frame < 6; ++frame) {
            for (int32_t r = 0; r < rows; ++r) st<TembrikState>(r)->zoom = float(frame * 3);
            harness_render_rows(&h, rows == 1 ? 1u : 3u, 3);
        }
        if (rows == 1)
            alone = checksum(TEMBRIK.feedback);
        else
            EXPECT_EQ(checksum(TEMBRIK.feedback), alone);
        harness_close(&h);
    }
}

TEST_F(Tembrik, TheSixtyFourthTickOfTenStartsAgainFromThePicture) {
    write_picture();
    ASSERT_TRUE(open("tembrik", W, H));
    harness_attach(&h, 0);
    for (int32_t n = 1; n <= 63; ++n) {
        tick(0, 10);
        harness_render(&h, 0);
    }
    EXPECT_FLOAT_EQ(st<TembrikState>(0)->zoom, 126.0f);
    EXPECT_NE(checksum(TEMBRIK.feedback), checksum(TEMBRIK.base));
    tick(0, 10);
    EXPECT_FLOAT_EQ(st<TembrikState>(0)->zoom, 0.0f);
    EXPECT_EQ(checksum(TEMBRIK.feedback), checksum(TEMBRIK.base));
}

// The picture is fitted to the frame whatever its size; a missing or 8-bit picture fails the init.
TEST_F(Tembrik, InitFitsThePictureToTheFrameAndRefusesWhatItCannotShow) {
    write_picture(1280, 720);
    ASSERT_TRUE(open("tembrik", W, H));
    EXPECT_EQ(TEMBRIK.base.width, W);
    EXPECT_EQ(TEMBRIK.base.height, H);
    harness_attach(&h, 0);
    harness_render(&h, 0);
    EXPECT_EQ(lit(0), int64_t{W} * H);
    harness_close(&h);
    write_picture(W, H, 8);
    EXPECT_FALSE(open("tembrik", W, H));
    std::remove("dat/tembrik/substr02.tga");
    EXPECT_FALSE(open("tembrik", W, H));
}

} // namespace
} // namespace tv::test
