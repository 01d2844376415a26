#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/slot_guard.h"
#include "mixer/mixer_fixture.h"

namespace tv::test {
namespace {

// What one fader shows of its two inputs.
uint32_t fader_model(uint32_t a, uint32_t b, int32_t v) {
    if (v == 0) return a;
    if (v == 255) return b;
    return cross_pixel(a, b, v);
}

class ComposeRouting : public MixerTest, public testing::WithParamInterface<int> {};

// Every combination of the fader ends and a middle position, in each layout, with no render workers
// and with three: the same output, the one the faders' model gives.
TEST_P(ComposeRouting, OutputFollowsTheFadersWithAndWithoutWorkers) {
    MIXER_LAYOUT = static_cast<uint8_t>(GetParam());
    const int32_t positions[3] = {0, 128, 255};
    for (int32_t f1 : positions)
        for (int32_t f2 : positions)
            for (int32_t f3 : positions) {
                FADER_POS[0] = f1;
                FADER_POS[1] = f2;
                FADER_POS[2] = f3;
                const uint32_t mix1 = fader_model(colour(0), colour(1), f1);
                const uint32_t mix2 = fader_model(mix1, colour(2), f2);
                const uint32_t out = fader_model(mix2, colour(3), f3);
                std::vector<uint32_t> first;
                for (int workers : {0, 3}) {
                    for (auto& m : FAKES) m.calls.clear();
                    run_frame(workers);
                    SCOPED_TRACE(testing::Message() << "faders " << f1 << "," << f2 << "," << f3 << " layout "
                                                    << int(MIXER_LAYOUT) << " workers " << workers);
                    EXPECT_TRUE(all(OUTPUT_FRAME, out)) << std::hex << OUTPUT_FRAME[0] << " " << out;
                    for (int k = 0; k < 4; ++k) EXPECT_LE(renders(k), 1) << "channel " << k;
                    if (MIXER_LAYOUT == LAYOUT_FADER1 && f2 != 255) EXPECT_TRUE(all(LAYOUT_COPY_FRAME, mix1));
                    if (MIXER_LAYOUT == LAYOUT_FADER2 && f3 != 255) {
                        EXPECT_TRUE(all(LAYOUT_COPY_FRAME, f2 == 255 ? colour(2) : mix2));
                    }
                    if (workers == 0)
                        first.assign(OUTPUT_FRAME, OUTPUT_FRAME + frame_pixels());
                    else
                        EXPECT_EQ(0, std::memcmp(first.data(), OUTPUT_FRAME, first.size() * 4));
                }
            }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ComposeRouting, testing::Values(0, 5, 6, 7));

TEST_F(MixerTest, ComposeWithoutWorkersRendersOnlyWhatItShows) {
    struct Case {
        int32_t f1, f2, f3;
        uint8_t layout;
        int expected[4];
    } cases[] = {
        {0, 0, 0, 0, {1, 0, 0, 0}},   {128, 0, 0, 0, {1, 1, 0, 0}}, {255, 0, 0, 0, {0, 1, 0, 0}},
        {0, 255, 0, 0, {0, 0, 1, 0}}, {0, 255, 0, 5, {1, 0, 1, 0}}, {0, 0, 255, 0, {1, 0, 0, 1}},
        {0, 0, 0, 7, {1, 1, 1, 0}},   {0, 0, 0, 4, {1, 0, 0, 1}},   {255, 0, 0, 2, {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        FADER_POS[0] = c.f1;
        FADER_POS[1] = c.f2;
        FADER_POS[2] = c.f3;
        MIXER_LAYOUT = c.layout;
        for (auto& m : FAKES) m.calls.clear();
        run_frame(0);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(renders(k), c.expected[k])
                << c.f1 << "," << c.f2 << "," << c.f3 << " layout " << int(c.layout) << " channel " << k;
    }
}

TEST_F(MixerTest, SingleChannelViewsKeepTheChannelFrames) {
    MIXER_LAYOUT = LAYOUT_QUAD;
    run_frame(0);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(all(CHANNEL_FRAME[k], colour(k))) << k;
    EXPECT_TRUE(all(OUTPUT_FRAME, colour(0)));
    MIXER_LAYOUT = LAYOUT_CH3;
    run_frame(0);
    EXPECT_TRUE(all(CHANNEL_FRAME[3], colour(3)));
    EXPECT_TRUE(all(OUTPUT_FRAME, colour(0)));
}

TEST_F(MixerTest, ChannelThreeAloneAfterItsViewRenderedIt) {
    // The master view renders channel 3 before fader 3, which then shows it alone.
    MIXER_LAYOUT = LAYOUT_CH3;
    FADER_POS[2] = 255;
    run_frame(0);
    EXPECT_TRUE(all(OUTPUT_FRAME, colour(3)));
    EXPECT_EQ(renders(3), 1);
}

TEST_F(MixerTest, UnknownFaderTwoTransitionLeavesTheMix) {
    FADER_POS[1] = 128;
    std::strcpy(MIXER.trans[1].name, "nothing");
    run_frame(0);
    EXPECT_TRUE(all(OUTPUT_FRAME, colour(0)));
    // A key transition with a parameter it does not know fetches nothing either.
    std::strcpy(MIXER.trans[1].name, "lumakey");
    std::strcpy(MIXER.trans[1].param, "odd");
    run_frame(0);
    EXPECT_TRUE(all(OUTPUT_FRAME, colour(0)));
}

TEST_F(MixerTest, RowTicksFollowSpeedAndRealTime) {
    LAYER_SLOTS[0].realtime = 1;
    LAYER_SLOTS[1].speed = 50;
    std::vector<int> ticks0, ticks1;
    for (int i = 0; i < 5; ++i) {
        for (auto& m : FAKES) m.calls.clear();
        const int32_t before0 = row_state(0)->value, before1 = row_state(1)->value;
        mixer_compose(12);
        ticks0.push_back(row_state(0)->value - before0);
        ticks1.push_back(row_state(1)->value - before1);
    }
    EXPECT_EQ(ticks0, (std::vector<int>{0, 1, 0, 1, 1}));
    EXPECT_EQ(ticks1, (std::vector<int>{6, 6, 6, 6, 6}));
}

TEST_F(MixerTest, RotationSequencesAndBorderColours) {
    FaderGroup& g = MIXER.fader[0];
    g.rotate = 1;
    g.rotate_dir = -1;
    g.angle = 0.1f;
    mixer_compose(20);
    EXPECT_NEAR(g.angle, 254.46f, 1e-3);
    EXPECT_EQ(g.angle_byte, 254);

    // Sequence with delay 0: entries 0..7, then 1..7 again.
    FaderGroup& s = MIXER.fader[1];
    for (int i = 0; i < 8; ++i) std::snprintf(s.names[i], MIXER_NAME_SIZE, "e%d", i);
    s.seq_play = 1;
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
        seen.push_back(static_cast<int>(s.seq_pos));
        mixer_compose(0);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 1, 2}));

    MIXER.outline_rgb[2][0] = 200;
    MIXER.fader[2].outline_fade = 1;
    FADER_POS[2] = 51;
    run_frame(0);
    EXPECT_EQ(MIXER.outline_now[2][0], 40);
}

TEST_F(MixerTest, HistoryKeepsTheLastFramesWhenFaderThreeIsOff) {
    HISTORY_USERS = 1;
    HISTORY_STORE_POINT = 0;
    for (int n = 0; n < 10; ++n) {
        row_state(0)->value = 0x100 + n;
        run_frame(0);
    }
    // The first frame filled all eight; then one frame a frame.
    for (int i = 0; i < 8; ++i) {
        const int n = 9 - i;
        EXPECT_TRUE(all(RENDER_HISTORY[(HISTORY_INDEX + 8 - i) % 8], 0x010000u + 0x100 + n)) << i;
    }
    EXPECT_EQ(HISTORY_USERS_SEEN, 1);
}

TEST_F(MixerTest, FaderInversionFlipsTheMapOnce) {
    ASSERT_EQ(FADERS.map_count, 0);
    Picture& map = FADERS.maps[0].map;
    map.kind = PIC_8;
    map.width = FRAME_WIDTH;
    map.height = FRAME_HEIGHT;
    std::vector<uint8_t> bytes(static_cast<size_t>(frame_pixels()), 0x0F);
    SlotGuard<uint8_t*> pixels(map.pixels, bytes.data());
    FADERS.map_count = 1;
    MIXER.fader_map = 200; // beyond the loaded maps: map A
    MIXER.fader[1].invert = 1;
    MIXER.fader2_map = 0;
    mixer_compose(0);
    EXPECT_EQ(bytes[0], 0xF0);
    EXPECT_EQ(MIXER.fader[1].invert, 0);
    MIXER.fader[0].invert = 1;
    mixer_compose(0);
    EXPECT_EQ(bytes[5], 0x0F);
    FADERS.map_count = 0;
}

TEST_F(MixerTest, MonoscopeStaysInsideTheFrame) {
    MONOSCOPE_ON = 1;
    fill(OUTPUT_FRAME, 0x123456);
    run_frame(0);
    EXPECT_EQ(OUTPUT_FRAME[0], 0u);
    EXPECT_EQ(OUTPUT_FRAME[frame_pixels() - 1], 0u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(renders(k), 0);
}

} // namespace
} // namespace tv::test

namespace tv::test {
namespace {

TEST_F(MixerTest, PointerGeneratorMovesThePointerForOneFrame) {
    ENGINE_POINTER.x = FRAME_WIDTH - 2;
    ENGINE_POINTER.y = 7;
    // The ticks select each row's set; channel 3's is the last one current.
    INPUT_SETS.x[6] = FRAME_WIDTH - 2;
    INPUT_SETS.y[6] = 7;
    MIXER.mouse_gen.centre = 5; // constant outputs (+5, +5)
    mixer_compose(20);
    EXPECT_EQ(posted(), (std::vector<std::string>{"mouse_position,159,12"}));
    // Written back before fader 3: the next frame starts from the unmoved position again.
    EXPECT_EQ(ENGINE_POINTER.x, FRAME_WIDTH - 2);
    EXPECT_EQ(ENGINE_POINTER.y, 7);
}

TEST_F(MixerTest, RowAskingForTheWholeViewIsShownAlone) {
    LAYER_SLOTS[2].flag = 1;
    MIXER.master_levels = 0;
    fill(OUTPUT_FRAME, 0x00FFFFFF);
    run_frame(0);
    EXPECT_EQ(renders(2), 1);
    EXPECT_EQ(renders(0), 0);
    EXPECT_TRUE(all(OUTPUT_FRAME, 0)); // the output stage ran over it
    MIXER.master_levels = 255;
    run_frame(0);
    EXPECT_TRUE(all(OUTPUT_FRAME, colour(2)));
}

TEST_F(MixerTest, EffectRowScrollMovesTheMix) {
    LAYER_SLOTS[0].speed = 0; // the test module's colour stays
    MIXER.effect_row_start_add = 1;
    run_frame(0);
    EXPECT_TRUE(all(OUTPUT_FRAME, colour(0)));
    // Twenty ms move the start row by one; the solid mix stays solid.
    mixer_compose(20);
    EXPECT_EQ(MIXER.effect_row_start, 1);
    EXPECT_TRUE(all(OUTPUT_FRAME, colour(0)));
    MIXER.effect_row_start_add = 0;
    mixer_compose(20);
    EXPECT_EQ(MIXER.effect_row_start, 0);
}

} // namespace
} // namespace tv::test

namespace tv::test {
namespace {

// A first frame hours into the clock (a show whose first event is at 23:59:59, or near the end of the
// clock's range) or after the clock went back: every time and rate product of the compose is taken in
// 64 bits, so nothing overflows (the sanitizer build stops on an overflow) and the state stays in range.
TEST_F(MixerTest, AFrameHoursIntoTheClockKeepsItsArithmeticInRange) {
    for (int k = 0; k < 4; ++k) {
        LAYER_SLOTS[k].speed = k == 0 ? 1000 : 100;
        LAYER_SLOTS[k].realtime = k == 1;
    }
    for (FaderGroup& g : MIXER.fader) {
        g.rotate = 1;
        g.rotate_add = 127;
    }
    MIXER.effect_row_start_add = MIXER.effect_row_pos_add = 255;
    MIXER.effect_row_start_add_rand = MIXER.effect_row_pos_add_rand = 255;
    const int32_t steps[] = {86399000, 359999999, -86399000, 40};
    for (int32_t elapsed : steps) {
        SCOPED_TRACE(elapsed);
        FRAME_DELTA_MS = elapsed;
        mixer_fader_automation();
        mixer_compose(elapsed);
        EXPECT_GT(TICK_REMAINDER, -20);
        EXPECT_LT(TICK_REMAINDER, 20);
        for (int k = 0; k < 4; ++k) {
            EXPECT_GT(ROW_TICK_REMAINDER[k], -20);
            EXPECT_LT(ROW_TICK_REMAINDER[k], 20);
        }
        EXPECT_LT(std::abs(MIXER.effect_row_start), FRAME_HEIGHT);
        EXPECT_LT(std::abs(MIXER.effect_row_pos), FRAME_WIDTH);
        for (const FaderGroup& g : MIXER.fader) EXPECT_TRUE(std::isfinite(g.angle));
    }
}

} // namespace
} // namespace tv::test
