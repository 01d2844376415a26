/*
 * Calls the mixer's picture stages one by one on small frames and compares them with worked
 * values: the colour tables, the blurs and the time distortion. Blur and colour go from MIX_FRAME
 * to OUTPUT_FRAME, and mixer_blur_keep then holds a picture for the next blur. The time distortion
 * works on OUTPUT_FRAME and a ring of earlier outputs. Both carry state from frame to frame, so
 * the fixture and the tests reset the started flags and the ring index where a fresh start is
 * needed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/random.h"
#include "gfx/picture_ops.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_blur.h"
#include "mixer/mixer_colour.h"
#include "mixer/mixer_fixture.h"
#include "mixer/mixer_tdistort.h"
#include "pfx_kernels/pfx_blur.h"

namespace tv::test {
namespace {

class MixerStages : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        BLUR_STARTED = TDISTORT_STARTED = TDISTORT_INDEX = 0;
        // No amount or map index is -1, so the first distorted frame cannot take the map of an
        // earlier test for its own.
        TDISTORT_LAST_AMOUNT = TDISTORT_LAST_MAP = -1;
        rand_seed(7);
    }
    static void random_fill(uint32_t* f) {
        for (int64_t i = 0; i < frame_pixels(); ++i)
            f[i] = static_cast<uint32_t>(rand_next()) << 17 ^ static_cast<uint32_t>(rand_next());
    }
    static uint32_t bgr(uint32_t p) { return p & 0x00FFFFFFu; }
};

TEST_F(MixerStages, FixedTablesHoldTheirAnchors) {
    const struct {
        int i;
        uint8_t r, g, b;
    } hues[] = {{0, 255, 0, 0},   {16, 255, 93, 0}, {41, 255, 255, 0},  {42, 251, 255, 0},
                {84, 1, 255, 0},  {85, 0, 255, 1},  {130, 0, 255, 254}, {131, 0, 253, 255},
                {171, 0, 1, 255}, {172, 2, 0, 255}, {218, 255, 0, 254}, {255, 255, 0, 4}};
    for (const auto& h : hues) {
        EXPECT_EQ(HUE_WHEEL[h.i][0], h.r) << h.i;
        EXPECT_EQ(HUE_WHEEL[h.i][1], h.g) << h.i;
        EXPECT_EQ(HUE_WHEEL[h.i][2], h.b) << h.i;
    }
    for (int i = 0; i < 256; ++i) {
        int mid = 0;
        // Counts the channels strictly between 0 and 255. On a fully saturated wheel at least two
        // of the three sit at an end, so more than one in between means a wrong entry.
        for (int c = 0; c < 3; ++c) mid += HUE_WHEEL[i][c] > 0 && HUE_WHEEL[i][c] < 255;
        EXPECT_LE(mid, 1) << i;
        if (i) EXPECT_GE(BRIGHTNESS_CURVE_UP[i], BRIGHTNESS_CURVE_UP[i - 1]);
        if (i) EXPECT_GE(BRIGHTNESS_CURVE_DOWN[i], BRIGHTNESS_CURVE_DOWN[i - 1]);
    }
    EXPECT_EQ(BRIGHTNESS_CURVE_UP[128], 206);
    EXPECT_EQ(BRIGHTNESS_CURVE_UP[241], 255);
    EXPECT_EQ(BRIGHTNESS_CURVE_DOWN[52], 0);
    EXPECT_EQ(BRIGHTNESS_CURVE_DOWN[160], 93);
    EXPECT_EQ(BRIGHTNESS_CURVE_DOWN[255], 255);
}

TEST_F(MixerStages, ColourStageIdentityAndFourthByte) {
    // 63 and 64 are both neutral, which gives the brightness control a middle two steps wide.
    for (int b : {63, 64}) {
        MIXER.brightness = b;
        MIXER.contrast = MIXER.colorize = 0;
        MIXER.key_down = MIXER.key_up = 0;
        random_fill(MIX_FRAME);
        // The mark in the top byte shows that the colour stage writes three bytes of a pixel and
        // leaves the fourth as it finds it in the output.
        fill(OUTPUT_FRAME, 0xAB000000u);
        mixer_color();
        for (int64_t i = 0; i < frame_pixels(); ++i) {
            ASSERT_EQ(bgr(OUTPUT_FRAME[i]), bgr(MIX_FRAME[i])) << b;
            ASSERT_EQ(OUTPUT_FRAME[i] >> 24, 0xABu);
        }
    }
}

TEST_F(MixerStages, ColourTablesContrastKeyAndGrey) {
    MIXER.brightness = 64;
    MIXER.colorize = 0;
    // Full contrast turns the table into a threshold: 126 and 127 already fall to 0 while the top
    // entry stays 255.
    MIXER.contrast = 127;
    MIXER.key_down = MIXER.key_up = 0;
    mixer_color_tables();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(MIXER.color_lut[c][126], 0);
        EXPECT_EQ(MIXER.color_lut[c][127], 0);
        EXPECT_EQ(MIXER.color_lut[c][255], 255);
    }
    // Key 100..101 in hue 0 (red): the range painted, 15 soft entries on each side.
    MIXER.contrast = 0;
    MIXER.key_color = 0;
    MIXER.key_down = 100;
    MIXER.key_up = 100;
    mixer_color_tables();
    // Equal bounds mean no key at all, not a key one entry wide, so entry 100 keeps its value
    // until the upper bound moves to 101.
    EXPECT_EQ(MIXER.color_lut[2][100], 100);
    MIXER.key_up = 101;
    mixer_color_tables();
    // A reference, not a copy, so the checks further down see the tables that later calls rebuild.
    // Index 0 is blue, 1 green and 2 red, the byte order of a pixel.
    const uint8_t(&lut)[3][256] = MIXER.color_lut;
    EXPECT_EQ(lut[2][100], 255);
    EXPECT_EQ(lut[1][101], 0);
    EXPECT_EQ(lut[0][100], 0);
    // The paint's weight falls by 1/17 per entry, from 16/17 beside the key to 2/17 at the
    // fifteenth. For red, 99 becomes 99 + 146 = 245; for green, 102 becomes 6, 85 becomes 75 and
    // 116 becomes 103. Entries 84 and 117 lie just outside and stay.
    EXPECT_EQ(lut[2][99], 99 + (255 - 99) * 16 / 17);
    EXPECT_EQ(lut[1][102], 102 - 102 * 16 / 17);
    EXPECT_EQ(lut[1][85], 85 - 85 * 2 / 17);
    EXPECT_EQ(lut[1][84], 84);
    EXPECT_EQ(lut[1][116], 116 - 116 * 2 / 17);
    EXPECT_EQ(lut[1][117], 117);
    // Grey maps through the tables before the key.
    MIXER.key_down = MIXER.key_up = 0;
    MIXER.gray = 1;
    // Red 30, green 20 and blue 10 have the mean 20, which is the 0x14 expected in the three
    // channels.
    fill(MIX_FRAME, 0x001E140Au);
    mixer_color();
    EXPECT_TRUE(all(OUTPUT_FRAME, 0x00141414u));
    // Colorize fully with hue 0: blue and green go to 0, red stays.
    MIXER.gray = 0;
    MIXER.colorize = 127;
    mixer_color_tables();
    EXPECT_EQ(lut[0][200], 0);
    EXPECT_EQ(lut[1][200], 0);
    EXPECT_EQ(lut[2][200], 200);
    MIXER.key_level_clear = 1;
    mixer_color_tables();
    EXPECT_EQ(lut[2][200], 0);
}

// At 127 the kept picture has the whole weight. Frame 0 has nothing kept and starts from the mix,
// so that first colour must survive while later frames bring other mixes.
TEST_F(MixerStages, MotionBlurAt127Freezes) {
    MIXER.blur = 127;
    fill(MIX_FRAME, 0x00405060u);
    for (int frame = 0; frame < 4; ++frame) {
        if (frame) fill(MIX_FRAME, 0x00102030u * static_cast<uint32_t>(frame));
        // The order matters: the blur reads what the previous pass kept, the colour stage writes
        // the output, and only then is the picture for the next pass kept.
        mixer_stage_blur("motion");
        mixer_color();
        mixer_blur_keep();
        EXPECT_TRUE(all(OUTPUT_FRAME, 0x00405060u)) << frame;
    }
    // Amount 0 stops the blur; the next one starts from a fresh copy of the mix.
    MIXER.blur = 0;
    mixer_stage_blur("motion");
    EXPECT_EQ(BLUR_STARTED, 0);
    MIXER.blur = 127;
    fill(MIX_FRAME, 0x00010203u);
    mixer_stage_blur("motion");
    EXPECT_TRUE(all(MIX_FRAME, 0x00010203u));
}

TEST_F(MixerStages, FeedbackBlursStayUniformAndSweep) {
    // The table ends at a row without an apply function. A mode's index field must equal its
    // position, which is also what the search by name returns.
    for (int mode = 0; BLUR_MODES[mode].apply; ++mode) {
        EXPECT_EQ(mixer_blur_find(BLUR_MODES[mode].name), mode);
        EXPECT_EQ(BLUR_MODES[mode].index, mode);
        BLUR_STARTED = 0;
        // Steps of 21 from 1 land exactly on 127, so both ends of the amount are run.
        for (int a = 1; a <= 127; a += 21) {
            MIXER.blur = a;
            random_fill(MIX_FRAME);
            mixer_stage_blur(BLUR_MODES[mode].name);
            mixer_color();
            mixer_blur_keep();
        }
    }
    // A uniform picture kept and shown again stays itself under the box blurs.
    for (const char* name : {"horizontal", "vertical", "gausian"}) {
        MIXER.blur = 9;
        fill(MIX_FRAME, 0x00336699u);
        mixer_stage_blur(name);
        for (int64_t i = 0; i < frame_pixels(); ++i) ASSERT_EQ(bgr(MIX_FRAME[i]), 0x00336699u) << name;
    }
    EXPECT_EQ(mixer_blur_find("nothing"), -1);
}

TEST_F(MixerStages, BoxBlursMatchAReference) {
    const int64_t w = FRAME_WIDTH;
    for (int s : {1, 2, 7, 255}) {
        random_fill(MIX_FRAME);
        // The blur writes in place, so the reference sums need a copy of the picture from before.
        std::vector<uint32_t> src(MIX_FRAME, MIX_FRAME + frame_pixels());
        pfx_blur_h(&MIX_FRAME, s, 0);
        // The window is held to two less than the width, and h is the part left of the pixel. A
        // size of 7 gives h = 3 and averages x - 3 to x + 3; a size of 2 gives h = 1 and averages
        // x - 1 and x.
        const int fs = std::min(s, FRAME_WIDTH - 2), h = fs / 2;
        for (int64_t y = 0; y < FRAME_HEIGHT; y += 17)
            for (int x = h; x <= FRAME_WIDTH - fs - 1 + h; ++x) {
                uint32_t out = 0;
                for (int c = 0; c < 24; c += 8) {
                    uint32_t sum = 0;
                    for (int k = 0; k < fs; ++k) sum += (src[y * w + x - h + k] >> c) & 255;
                    out |= (sum / fs) << c;
                }
                if (x < FRAME_WIDTH - h - 1) ASSERT_EQ(bgr(MIX_FRAME[y * w + x]), out) << s << " " << x;
            }
        if (s == 1)
            for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
                // A window of 1 changes nothing inside the row, but the last pixel still takes the
                // value of its left neighbour.
                ASSERT_EQ(MIX_FRAME[y * w + w - 1], MIX_FRAME[y * w + w - 2]);
                ASSERT_EQ(bgr(MIX_FRAME[y * w + 3]), bgr(src[y * w + 3]));
            }
        pfx_blur_v(&MIX_FRAME, s, 1);
        pfx_blur_hv(&MIX_FRAME, s, 2);
    }
}

// Frame n is filled with grey n, so the level left after frame 20 names the frame it came from.
// For type 2 the map value is shifted down by 4: 0 gives the frame before, 19, and 255 gives 15
// steps more, 4.
TEST_F(MixerStages, TimeDistortionPicksOlderFrames) {
    struct Case {
        int32_t type;
        uint8_t map;
        uint32_t expected; // grey level after frames 1..20
    } cases[] = {{2, 0, 19}, {2, 255, 4}, {1, 250, 14}, {1, 0, 19}};
    for (const Case& c : cases) {
        TDISTORT_STARTED = TDISTORT_INDEX = 0;
        MIXER.time_distort_type = c.type;
        MIXER.time_distort = 50;
        MIXER.time_distort_map = 0;
        for (uint32_t n = 1; n <= 20; ++n) {
            // Recording the amount and map as already used keeps the stage from building its own
            // map over the one written here. It is repeated for each frame, ahead of the call.
            TDISTORT_LAST_AMOUNT = 50;
            TDISTORT_LAST_MAP = 0;
            std::memset(TDISTORT_MAP, c.map, static_cast<size_t>(frame_pixels()));
            fill(OUTPUT_FRAME, n * 0x010101u);
            mixer_stage_tdistort();
        }
        EXPECT_TRUE(all(OUTPUT_FRAME, c.expected * 0x010101u)) << c.type << " " << int(c.map);
    }
    // Off, then on again: the ring refills with the current output.
    MIXER.time_distort_type = 0;
    mixer_stage_tdistort();
    EXPECT_EQ(TDISTORT_STARTED, 0);
    MIXER.time_distort_type = 2;
    TDISTORT_LAST_AMOUNT = 50;
    // The map asks for the oldest entry, so a ring that still held frames of the run before would
    // show one of them instead of 0x777777.
    std::memset(TDISTORT_MAP, 255, static_cast<size_t>(frame_pixels()));
    fill(OUTPUT_FRAME, 0x00777777u);
    mixer_stage_tdistort();
    EXPECT_TRUE(all(OUTPUT_FRAME, 0x00777777u));
    // The frame's own luminance as map, and a fader map without any map loaded: no fault.
    MIXER.time_distort_type = 3;
    // A look back reaches 16 frames at most here, so 20 frames take the ring past its depth.
    for (int i = 0; i < 20; ++i) {
        random_fill(OUTPUT_FRAME);
        mixer_stage_tdistort();
    }
    MIXER.time_distort_type = 1;
    MIXER.time_distort_map = 5;
    random_fill(OUTPUT_FRAME);
    mixer_stage_tdistort();
}

// The map built from the amount over a fader map of one level: the whole 0..255 range of the variable
// reaches older frames (map min(255, level x 2 x amount >> 8)); only the generator's sum stops at 127.
TEST_F(MixerStages, TimeDistortionMapFollowsTheWholeAmount) {
    // A level of 128 makes the formula give the amount itself: 128 * 2 * 200 >> 8 = 200. The
    // expected frame can then be read straight from the amount in the table.
    FADERS.map_count = 1;
    std::memset(gfx_pic_alloc8(&FADERS.maps[0].map, FRAME_WIDTH, FRAME_HEIGHT), 128,
                static_cast<size_t>(frame_pixels()));
    struct Case {
        int32_t amount, gen, gen_out;
        uint32_t expected; // grey level after frames 1..20: frame 20 - (k + 1), k = map >> 4
    } cases[] = {
        {64, 0, 0, 15},     // map 64: k 4
        {127, 0, 0, 12},    // map 127: k 7
        {200, 0, 0, 7},     // map 200: k 12
        {255, 0, 0, 4},     // map 255: k 15
        {200, 1, 10, 12},   // 210 with the generator, kept to 127
        {100, 1, -120, 20}, // kept to 0: the frame stays as it is
    };
    MIXER.time_distort_type = 2;
    MIXER.time_distort_map = 0;
    for (const Case& c : cases) {
        TDISTORT_STARTED = TDISTORT_INDEX = 0;
        MIXER.time_distort = c.amount;
        // The generator's output is added to the amount when it is on. 200 + 10 is cut to 127,
        // hence frame 12 as in the plain 127 case; 100 - 120 is raised to 0, which skips the
        // distortion and leaves frame 20.
        MIXER.time_distort_gen = c.gen;
        MIXER.gen.out_y = c.gen_out;
        for (uint32_t n = 1; n <= 20; ++n) {
            fill(OUTPUT_FRAME, n * 0x010101u);
            mixer_stage_tdistort();
        }
        EXPECT_TRUE(all(OUTPUT_FRAME, c.expected * 0x010101u)) << c.amount << " " << c.gen_out;
    }
    gfx_pic_free(&FADERS.maps[0].map);
    FADERS.map_count = 0;
}

} // namespace
} // namespace tv::test
