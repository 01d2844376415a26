#include "engine/show_clock.h"
#include "mixer/mixer_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/engine_settings.h"
#include "base/fft_track.h"

namespace tv {
namespace {

int32_t FAKE_NOW = 0;
int32_t fake_timer() {
    return FAKE_NOW;
}

class ShowClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock_reset();
        engine_settings_clear();
        FPS_VIDEO = 25;
        CLOCK_TIMER = fake_timer;
        FAKE_NOW = 5000;
    }
    void TearDown() override { CLOCK_TIMER = clock_timer_ms; }
    // One frame: the clock, then the per-frame rate.
    void frame() {
        clock_update();
        clock_step_rate();
    }
};

TEST_F(ShowClockTest, FixedStepsFollowTheVideoRate) {
    for (int32_t fps : {25, 30, 1000}) {
        clock_reset();
        FIXED_STEP = 1;
        FPS_VIDEO = fps;
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(SHOW_TIME_MS.load(), 3 * (1000 / fps));
        EXPECT_EQ(FRAME_DELTA_MS, 1000 / fps);
    }
}

TEST_F(ShowClockTest, RealTimeStartsAtTheOffset) {
    SHOW_TIME_OFFSET = 2500;
    frame();
    EXPECT_EQ(SHOW_TIME_MS.load(), 2500);
    EXPECT_EQ(FRAME_DELTA_MS, 2500); // the first delta is the start offset itself
    FAKE_NOW += 20;
    frame();
    EXPECT_EQ(SHOW_TIME_MS.load(), 2520);
    EXPECT_EQ(FRAME_DELTA_MS, 20);
    EXPECT_FLOAT_EQ(FPS_NOW, 50.0f);
    frame(); // same time: the delta is kept and the rate reads 1000
    EXPECT_EQ(FRAME_DELTA_MS, 20);
    EXPECT_FLOAT_EQ(FPS_NOW, 1000.0f);
}

TEST_F(ShowClockTest, FixedStepOnAndOffWithoutAJump) {
    frame();
    FAKE_NOW += 100;
    frame();
    ASSERT_EQ(SHOW_TIME_MS.load(), 100);
    clock_toggle_fixed_step();
    EXPECT_FLOAT_EQ(FPS_NOW, 25.0f);
    frame();
    EXPECT_EQ(SHOW_TIME_MS.load(), 140);
    FAKE_NOW += 7000; // real time passing during fixed steps does not show
    clock_toggle_fixed_step();
    EXPECT_EQ(PREV_STEP_TIME, 100);
    frame();
    EXPECT_EQ(SHOW_TIME_MS.load(), 140);
    FAKE_NOW += 20;
    frame();
    EXPECT_EQ(SHOW_TIME_MS.load(), 160);
}

// The clock keeps within the show-time range whatever its offset, in real time and in fixed steps, and
// the frame's elapsed time stays the real one.
TEST_F(ShowClockTest, TheClockStaysWithinTheShowTimeRange) {
    struct Case {
        int32_t offset;
        uint8_t fixed;
        int32_t expected;
    };
    const Case cases[] = {
        {INT32_MAX - 100, 0, SHOW_TIME_MAX},    {SHOW_TIME_MAX - 30, 0, SHOW_TIME_MAX},
        {SHOW_TIME_MAX - 30, 1, SHOW_TIME_MAX}, {INT32_MIN, 0, SHOW_TIME_MIN},
        {SHOW_TIME_MIN, 0, SHOW_TIME_MIN + 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        clock_reset();
        FIXED_STEP = c.fixed;
        SHOW_TIME_MS = c.offset;
        SHOW_TIME_OFFSET = c.offset;
        PREV_STEP_TIME = show_time_clamp(c.offset);
        for (int i = 0; i < 3; ++i) {
            FAKE_NOW += 20;
            frame();
            EXPECT_GE(SHOW_TIME_MS.load(), SHOW_TIME_MIN);
            EXPECT_LE(SHOW_TIME_MS.load(), SHOW_TIME_MAX);
            EXPECT_GE(FRAME_DELTA_MS, 0);
            EXPECT_LE(FRAME_DELTA_MS, 40);
        }
        EXPECT_EQ(SHOW_TIME_MS.load(), c.expected);
        clock_toggle_fixed_step();
        EXPECT_GE(PREV_STEP_TIME, SHOW_TIME_MIN);
    }
}

// The timer's readings wrap at 2^32 ms (and turn negative at 2^31, after 24.8 days): the clock runs
// on across both without a jump, and a base taken when the timer reads -1 is a base all the same.
TEST_F(ShowClockTest, TheClockRunsOnAcrossTheTimersWrap) {
    for (const int32_t start : {INT32_MAX - 50, -61, -1}) {
        SCOPED_TRACE(start);
        clock_reset();
        SHOW_TIME_OFFSET = 1000;
        FAKE_NOW = start;
        frame();
        EXPECT_NE(CLOCK_BASE, -1);
        for (int i = 1; i <= 6; ++i) {
            FAKE_NOW = static_cast<int32_t>(static_cast<uint32_t>(FAKE_NOW) + 20u);
            frame();
            EXPECT_EQ(SHOW_TIME_MS.load(), 1000 + 20 * i + (start == -1 ? 1 : 0));
            EXPECT_EQ(FRAME_DELTA_MS, 20);
        }
    }
}

// An installation left running without a jump: the clock reaches the end of the show-time range and
// stays there while the timer turns over more than once (49.7 days each), never going back.
TEST_F(ShowClockTest, AClockLeftRunningForMonthsStaysAtTheEndOfTheRange) {
    SHOW_TIME_OFFSET = 1000;
    FAKE_NOW = 7;
    frame();
    int32_t last = SHOW_TIME_MS.load();
    const uint32_t hour = 3600u * 1000u;
    for (int h = 0; h < 24 * 120; ++h) {
        FAKE_NOW = static_cast<int32_t>(static_cast<uint32_t>(FAKE_NOW) + hour);
        frame();
        ASSERT_GE(SHOW_TIME_MS.load(), last) << "hour " << h;
        last = SHOW_TIME_MS.load();
        ASSERT_GE(FRAME_DELTA_MS, 0);
    }
    EXPECT_EQ(last, SHOW_TIME_MAX);
}

std::vector<uint8_t> track_file(int32_t count, const std::vector<int32_t>& times, int32_t frames_written) {
    std::vector<uint8_t> f(4 + 4 * times.size() + 1024 * size_t(frames_written));
    std::memcpy(f.data(), &count, 4);
    if (!times.empty()) std::memcpy(f.data() + 4, times.data(), 4 * times.size());
    for (int32_t i = 0; i < frames_written; ++i) {
        float v = float(i + 1);
        std::memcpy(f.data() + 4 + 4 * times.size() + 1024 * size_t(i), &v, 4);
    }
    return f;
}

TEST(FftTrack, IndexFollowsTheTimes) {
    std::vector<uint8_t> f = track_file(3, {0, 40, 80}, 3);
    ASSERT_TRUE(fft_track_parse(f.data(), int32_t(f.size())));
    const int32_t shows[] = {0, 1, 40, 41, 500, -7};
    const int32_t frames[] = {0, 1, 1, 2, 2, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fft_track_index(shows[i]), frames[i]) << shows[i];
    FFT_FRAME_INDEX = 2;
    EXPECT_FLOAT_EQ(sound_fft_frame()[0], 3.0f);
    fft_track_free();
}

TEST(FftTrack, DamagedOrShortTracksLeaveTwoZeroFrames) {
    struct Case {
        std::vector<uint8_t> file;
        bool ok;
        int32_t count;
    };
    std::vector<uint8_t> oversized = track_file(1000, {0, 40}, 2);
    std::vector<uint8_t> negative = track_file(-1, {0}, 1);
    std::vector<uint8_t> one = track_file(1, {0}, 1);
    std::vector<uint8_t> none = track_file(0, {}, 0);
    const Case cases[] = {
        {oversized, false, 0}, {negative, false, 0}, {one, true, 1}, {none, true, 0}, {{1, 2}, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(fft_track_parse(c.file.data(), int32_t(c.file.size())), c.ok);
        EXPECT_EQ(FFT_FRAME_COUNT, c.count);
        EXPECT_EQ(fft_track_index(100), 0);
        ASSERT_NE(FFT_FRAMES, nullptr);
        FFT_FRAMES[2 * FFT_BINS - 1] = 1.0f; // both frames exist for the live spectrum
        FFT_FRAME_INDEX = 0;
        EXPECT_NE(sound_fft_frame(), nullptr);
    }
    fft_track_free();
}

} // namespace
} // namespace tv
