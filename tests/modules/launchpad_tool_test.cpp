#include "modules/launchpad/launchpad_tool.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/fft_track.h"
#include "base/random.h"
#include "base/show_time.h"
#include "control/launchpad.h"
#include "mixer/mixer_state.h"
#include "mixer/mixer_vars.h"
#include "mixer/scene_cut.h"
#include "modules/module_table.h"

namespace tv {
namespace {

class LaunchpadTool : public ::testing::Test {
  protected:
    ModuleCall call{};
    void SetUp() override {
        SHOW_TIME_MS = 0;
        SCENECUT_STATE = CUT_IDLE;
        LP_RECORD_REQUEST = LaunchRequest{};
        MODULE_TABLE[12].dispatch(MODCMD_INIT, &call);
    }
    void TearDown() override {
        FFT_FRAMES = saved_frames;
        FFT_FRAME_COUNT = saved_count;
        FFT_FRAME_INDEX = 0;
        // The pads the tests filled go too, so that a later reader of the launcher's list finds them free.
        LP_GRID = LaunchpadGrid{};
    }
    static void tick() {
        ModuleCall c{};
        MODULE_TABLE[12].dispatch(MODCMD_TICK, &c);
    }
    // Two toggled record pads for the launches to pick from.
    static void two_records() {
        for (int c = 0; c < 2; ++c) {
            LP_GRID.pads[LP_MODE_RECORDS1][0][c] = LaunchpadPad{1, "record " + std::to_string(c), -1};
            LP_GRID.toggles[LP_MODE_RECORDS1][0][c] = 1;
        }
        LP_GRID.record_count = 2;
    }
    float* saved_frames = FFT_FRAMES;
    int32_t saved_count = FFT_FRAME_COUNT;
};

TEST_F(LaunchpadTool, InitSetsItsValuesAndReportsItsPanel) {
    EXPECT_STREQ(MODULE_TABLE[12].name, "launchpad");
    EXPECT_STREQ(MODULE_TABLE[12].short_name, "launchp");
    EXPECT_EQ(MODULE_TABLE[12].kind, MODKIND_TOOL);
    EXPECT_EQ(call.has_panel, 1);
    EXPECT_EQ(call.state, &LAUNCHPAD_TOOL);
    EXPECT_EQ(call.state_size, int32_t(sizeof(LaunchpadToolState)));
    const LaunchpadToolState& s = LAUNCHPAD_TOOL;
    EXPECT_EQ(s.auto_launch, 0);
    EXPECT_EQ(s.interval, 10000);
    EXPECT_EQ(s.interval_rand, 0);
    EXPECT_EQ(s.cut_duration, 250);
    EXPECT_EQ(s.start[0], 0);
    EXPECT_EQ(s.start[1], 256);
    EXPECT_EQ(s.start[2], 512);
    EXPECT_EQ(s.gain[0] | s.gain[1] | s.gain[2], 0);
    // Commands it does not act on still report the state.
    for (uint8_t command : {MODCMD_RESET, MODCMD_RENDER, MODCMD_PARSE, MODCMD_RELEASE}) {
        ModuleCall c{};
        MODULE_TABLE[12].dispatch(command, &c);
        EXPECT_EQ(c.state, &LAUNCHPAD_TOOL);
    }
}

// The first launch comes once more than the interval has passed since show time 0, then one interval
// after each launch; each launch can start a scene cut from the launch pad.
TEST_F(LaunchpadTool, LaunchesRecordsEveryInterval) {
    two_records();
    LAUNCHPAD_TOOL.auto_launch = 1;
    LAUNCHPAD_TOOL.with_cut = 1;
    LAUNCHPAD_TOOL.cut = 2;
    LAUNCHPAD_TOOL.cut_duration = 400;
    struct Step {
        int32_t time;
        bool launch;
    } steps[] = {{5000, false}, {10000, false}, {10020, true}, {20020, false}, {20040, true}, {20060, false}};
    for (const Step& st : steps) {
        SHOW_TIME_MS = st.time;
        LP_RECORD_REQUEST = LaunchRequest{};
        SCENECUT_STATE = CUT_IDLE;
        tick();
        EXPECT_EQ(LP_RECORD_REQUEST.pending, st.launch ? 1 : 0) << st.time;
        EXPECT_EQ(SCENECUT_STATE, st.launch ? CUT_START_PAD : CUT_IDLE) << st.time;
        if (st.launch) {
            EXPECT_EQ(LAUNCHPAD_TOOL_LAST, st.time);
            EXPECT_EQ(SCENECUT_INDEX, 2);
            EXPECT_EQ(SCENECUT_PARAM, 100);
            EXPECT_EQ(SCENECUT_DURATION, 400);
        }
    }
    // Without toggled records nothing launches, but the cut still starts.
    LP_GRID.toggles[LP_MODE_RECORDS1][0][0] = LP_GRID.toggles[LP_MODE_RECORDS1][0][1] = 0;
    SHOW_TIME_MS = 40000;
    LP_RECORD_REQUEST = LaunchRequest{};
    tick();
    EXPECT_EQ(LP_RECORD_REQUEST.pending, 0);
    EXPECT_EQ(SCENECUT_STATE, CUT_START_PAD);
}

// The random extra time is drawn once per launch and holds until the next one.
TEST_F(LaunchpadTool, TheRandomPartHoldsForItsWholeWait) {
    two_records();
    LAUNCHPAD_TOOL.auto_launch = 1;
    LAUNCHPAD_TOOL.interval = 1000;
    LAUNCHPAD_TOOL.interval_rand = 5000;
    rand_seed(3);
    SHOW_TIME_MS = 1001;
    tick();
    ASSERT_EQ(LAUNCHPAD_TOOL_LAST, 1001);
    rand_seed(3);
    const int32_t wait = 1000 + rand_next() % 5000;
    for (int32_t t = 1002; t <= 1001 + wait; t += 7) {
        SHOW_TIME_MS = t;
        tick();
        ASSERT_EQ(LAUNCHPAD_TOOL_LAST, 1001) << t;
    }
    SHOW_TIME_MS = 1002 + wait;
    tick();
    EXPECT_EQ(LAUNCHPAD_TOOL_LAST, 1002 + wait);
}

TEST_F(LaunchpadTool, SpectrumBandsDriveTheFaderGenerators) {
    // Three track frames; the current one is the second, so the third band reaches past the end.
    std::vector<float> frames(3 * FFT_BINS, 0.0f);
    for (int i = 0; i < 256; ++i) frames[FFT_BINS + i] = i < 255 ? 1.0f : 45.7f; // band 1 sums to 300.7
    for (int i = 0; i < 256; ++i) frames[2 * FFT_BINS + i] = 0.25f;              // band 2 sums to 64
    FFT_FRAMES = frames.data();
    FFT_FRAME_COUNT = 3;
    FFT_FRAME_INDEX = 1;
    LaunchpadToolState& s = LAUNCHPAD_TOOL;
    s.fft_on = 1;
    s.gain[0] = 1;
    s.gain[1] = 1;
    s.gain[2] = 1000;
    s.target[0] = 0;
    s.target[1] = 2;
    s.target[2] = 1;
    int32_t* gen1_rand = mixer_var_find("cross_fade_gen_rand")->value;
    int32_t* gen2_freq = mixer_var_find("cross_fade2_gen_freq")->value;
    int32_t* gen3_sin = mixer_var_find("cross_fade3_gen_sin")->value;
    *gen1_rand = *gen2_freq = *gen3_sin = 7;
    tick();
    EXPECT_EQ(*gen1_rand, 128); // 300.7, clamped
    EXPECT_EQ(*gen2_freq, 64);
    EXPECT_EQ(*gen3_sin, 0); // past the track's last frame: nothing but zeros
    // A gain of 0 or a target past 2 leaves the variables alone.
    *gen1_rand = *gen2_freq = 7;
    s.gain[0] = 0;
    s.target[1] = 3;
    tick();
    EXPECT_EQ(*gen1_rand, 7);
    EXPECT_EQ(*gen2_freq, 7);
}

} // namespace
} // namespace tv
