/*
 * Checks the last step on the finished picture, mixer_output_post, which works in place on
 * OUTPUT_FRAME: wrapping shifts, the shader picture, the master level and the blanked rows. The
 * fixture fills the output with values that tell their own position, so a moved pixel shows where
 * it came from. A separate test draws the monoscope into frames it allocates itself, in sizes
 * other than the picture's.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/picture_ops.h"
#include "mixer/mixer_fixture.h"
#include "mixer/mixer_output.h"

namespace tv::test {
namespace {

// The value is unique to its position while x stays below 1000, so a wrong row cannot pass for a
// wrong column.
uint32_t pattern(int32_t x, int32_t y) {
    return static_cast<uint32_t>(y * 1000 + x);
}

class OutputStage : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        fill_pattern();
    }
    static void fill_pattern() {
        for (int32_t y = 0; y < FRAME_HEIGHT; ++y)
            for (int32_t x = 0; x < FRAME_WIDTH; ++x) OUTPUT_FRAME[y * FRAME_WIDTH + x] = pattern(x, y);
    }
    void TearDown() override {
        OUTPUT_SHIFT_X = OUTPUT_SHIFT_Y = 0;
        gfx_pic_free(&OUTPUT_SHADER);
        MixerTest::TearDown();
    }
    static uint32_t at(int32_t x, int32_t y) { return OUTPUT_FRAME[y * FRAME_WIDTH + x]; }
};

// A positive x shift moves the picture right, a positive y shift moves it up. With a shift of 7,
// column 0 shows column FRAME_WIDTH - 7; with a y shift of 10, row 0 shows row 10.
TEST_F(OutputStage, ShiftsWrapAround) {
    struct Case {
        int32_t sx, sy;
    } cases[] = {{0, 10}, {7, 0}, {3, 119}, {159, 1}};
    for (const Case& c : cases) {
        fill_pattern();
        OUTPUT_SHIFT_X = c.sx;
        OUTPUT_SHIFT_Y = c.sy;
        mixer_output_post();
        for (int32_t y : {0, 5, 119})
            for (int32_t x : {0, 6, 159})
                EXPECT_EQ(at(x, y),
                          pattern((x - c.sx + FRAME_WIDTH) % FRAME_WIDTH, (y + c.sy) % FRAME_HEIGHT))
                    << c.sx << "," << c.sy << " at " << x << "," << y;
    }
}

TEST_F(OutputStage, ShadeLevelsAndBlanking) {
    fill(OUTPUT_FRAME, 0x00C86432);
    gfx_pic_alloc(&OUTPUT_SHADER, FRAME_WIDTH, FRAME_HEIGHT);
    for (int64_t i = 0; i < frame_pixels(); ++i) OUTPUT_SHADER.pixels32()[i] = 0x00808080;
    mixer_output_post();
    // 200, 100 and 50 become 100, 50 and 25. The fourth byte is masked out because the test sets
    // no rule for it.
    EXPECT_EQ(OUTPUT_FRAME[0] & 0xFFFFFF, 0x00643219u); // each channel x 128 / 256
    gfx_pic_free(&OUTPUT_SHADER);

    fill(OUTPUT_FRAME, 0x00C86432);
    MIXER.master_levels = 255;
    mixer_output_post();
    EXPECT_EQ(OUTPUT_FRAME[0], 0x00C86432u);
    MIXER.master_levels = 0;
    mixer_output_post();
    EXPECT_EQ(OUTPUT_FRAME[0] & 0xFFFFFF, 0u);

    MIXER.master_levels = 255;
    fill(OUTPUT_FRAME, 0xFFFFFFFF);
    MIXER.scanline_on = 1;
    MIXER.scanline_top = 10;
    MIXER.scanline_bottom = 20;
    mixer_output_post();
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y)
        EXPECT_EQ(at(3, y), y < 10 || y >= 100 ? 0u : 0xFFFFFFFFu) << y;
}

TEST_F(OutputStage, ShaderOfAnotherSizeIsNotUsed) {
    fill(OUTPUT_FRAME, 0x00C86432);
    // A shader smaller than the frame would be read past its end if it were indexed by frame
    // pixels, so a size that differs leaves the picture as it was.
    gfx_pic_alloc(&OUTPUT_SHADER, 16, 16);
    mixer_output_post();
    EXPECT_EQ(OUTPUT_FRAME[0], 0x00C86432u);
}

} // namespace
} // namespace tv::test

namespace tv::test {
namespace {

// The monoscope on frames larger than its picture (scaled) and of the picture's width but taller.
TEST(Monoscope, DrawsInsideFramesOfOtherSizes) {
    for (auto [w, h] : {std::pair{656, 496}, std::pair{640, 720}, std::pair{160, 480}}) {
        FRAME_WIDTH = w;
        FRAME_HEIGHT = h;
        // The size must be set before the frames are allocated, and they are freed at the end of
        // the pass, before the next size replaces it.
        engine_alloc_frames();
        for (int64_t i = 0; i < int64_t{w} * h; ++i) MIX_FRAME[i] = 0x00FFFFFF;
        mixer_draw_monoscope();
        EXPECT_EQ(MIX_FRAME[int64_t{w} * h - 1], 0u) << w << "x" << h;
        EXPECT_EQ(MIX_FRAME[int64_t{h - 1} * w], 0u) << w << "x" << h;
        engine_free_frames();
    }
}

} // namespace
} // namespace tv::test
