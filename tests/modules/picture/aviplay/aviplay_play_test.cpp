// A row's clock on generated clips: speed, its re-base, pauses and steps, rewinds; and the ends of the
// loop range: wrap, turn, clips that do not loop, next and previous clips, random seeks.
#include <gtest/gtest.h>

#include <string>

#include "aviplay_fixture.h"
#include "base/random.h"

namespace tv::test {
namespace {

class AviplayClock : public AviplayTest {
  protected:
    void SetUp() override {
        AviplayTest::SetUp();
        write_clip("hundred.avi", 16, 8, counting_frames(100));
        write_clip("ten.avi", 16, 8, counting_frames(10));
        write_clip("other.avi", 16, 8, counting_frames(10));
        list("0 q hundred.avi\n"
             "0 w ten.avi\n"
             "0 e ten.avi name=pong pingpong\n"
             "0 r ten.avi name=once noloop\n"
             "0 t ten.avi name=chained next=other prev=other\n"
             "0 y other.avi group=pair\n"
             "0 u ten.avi name=grouped noloop group=pair\n"
             "0 i ten.avi name=lost next=nowhere\n"
             "0 o hundred.avi name=two start_frame=40 end_frame=42\n"
             "0 p hundred.avi name=part start_frame=90 end_frame=500\n");
        ASSERT_TRUE(open());
        harness_attach(&h, 0);
    }
    void select(const char* name) { parse(0, std::string("file,") + name); }
};

TEST_F(AviplayClock, SpeedSetsTheRateAndAChangeMovesOnWithoutAJump) {
    const struct {
        int speed;
        int at_one_second;
    } cases[] = {{-128, 0}, {0, 25}, {64, 37}, {128, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        harness_set_time(0);
        select("hundred");
        ASSERT_EQ(st(0)->clip, 0);
        st(0)->speed = c.speed;
        tick_at(0, 0);  // the new speed waits for its re-base
        tick_at(0, 20); // here it takes effect from the position reached
        EXPECT_EQ(st(0)->speed_active, c.speed);
        tick_at(0, 1020);
        EXPECT_EQ(st(0)->position, c.at_one_second);
    }
    // From frame 25 at 1 s to double speed: the next tick still runs at the old rate, the one after
    // goes on from the position reached, then at 50 frames a second.
    st(0)->speed = st(0)->speed_active = 0;
    st(0)->speed_pending = -1;
    harness_set_time(0);
    select("hundred");
    tick_at(0, 1000);
    EXPECT_EQ(st(0)->position, 25);
    st(0)->speed = 128;
    tick_at(0, 1020);
    EXPECT_EQ(st(0)->position, 25);
    tick_at(0, 1040);
    EXPECT_EQ(st(0)->position, 25);
    tick_at(0, 1540);
    EXPECT_EQ(st(0)->position, 50);
}

TEST_F(AviplayClock, PausesHoldStepAndResumeWhereTheyStood) {
    select("hundred");
    tick_at(0, 1000);
    ASSERT_EQ(st(0)->position, 25);
    press(0, ' ', "a"); // Alt+space: pause
    EXPECT_EQ(st(0)->paused, 1);
    tick_at(0, 3000);
    EXPECT_EQ(st(0)->position, 25);
    // The wheel steps the held position (4 with Left Ctrl, 25 more with Shift) while paused.
    InputEvent wheel = key(0, "", INPUT_POINTER);
    INPUT_SETS.wheel[3] = 3;
    harness_input(&h, 0, wheel);
    tick_at(0, 3020);
    EXPECT_EQ(st(0)->position, 28);
    harness_input(&h, 0, key(0, "c", INPUT_POINTER));
    tick_at(0, 3040);
    EXPECT_EQ(st(0)->position, 40);
    INPUT_SETS.wheel[3] = -1;
    harness_input(&h, 0, key(0, "s", INPUT_POINTER));
    tick_at(0, 3060);
    EXPECT_EQ(st(0)->position, 15);
    // A held position stays inside the clip.
    INPUT_SETS.wheel[3] = 200;
    harness_input(&h, 0, wheel);
    tick_at(0, 3080);
    EXPECT_EQ(st(0)->position, 99);
    INPUT_SETS.wheel[3] = 0;
    // A click resumes from there.
    INPUT_SETS.button[3] = 1;
    harness_input(&h, 0, key(0, "", INPUT_POINTER));
    EXPECT_EQ(st(0)->paused, 0);
    INPUT_SETS.button[3] = 0;
    harness_input(&h, 0, key(0, "", INPUT_POINTER));
    st(0)->offset = 0;
    press(0, ' '); // and backward
    tick_at(0, 3480);
    EXPECT_EQ(st(0)->position, 89);
}

TEST_F(AviplayClock, RewindsRunTheClockOnOrBackEachTick) {
    select("hundred");
    parse(0, "rewind_forward,200");
    tick_at(0, 0);
    EXPECT_EQ(st(0)->position, 5); // 200 ms of clip time a tick
    tick_at(0, 20);
    EXPECT_EQ(st(0)->position, 10);
    parse(0, "rewind_forward,0");
    parse(0, "rewind_backward,120");
    tick_at(0, 40);
    EXPECT_EQ(st(0)->position, 8);
}

TEST_F(AviplayClock, TheEndsOfTheLoopRange) {
    // ten: 10 frames at 25 a second, 40 ms a frame.
    struct End {
        const char* clip;
        bool backward;
        int32_t at; // tick time past the end
        const char* now_playing;
        int32_t position, direction;
    };
    const End cases[] = {
        {"ten", false, 440, "ten", 1, 0},       // frame 11: wraps to 1
        {"ten", true, 40, "ten", 9, 1},         // frame -1: wraps to the end, still backward
        {"pong", false, 440, "pong", 9, 1},     // turns at the end
        {"pong", true, 40, "pong", 1, 0},       // and forward again one past the start
        {"once", false, 440, nullptr, 0, 0},    // released
        {"grouped", false, 440, "other", 0, 0}, // the next clip of the group
        {"chained", false, 440, "other", 0, 0}, // its next clip
        {"chained", true, 40, "other", 9, 1},   // its previous clip, from that clip's end backward
        {"lost", false, 440, "lost", 11, 0},    // the next clip is missing: it stands at its end
        {"part", false, 440, "part", 1, 0},     // 10 frames are left of the file from frame 90
    };
    for (const End& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + (c.backward ? " backward" : ""));
        harness_set_time(0);
        rand_seed(0); // the group's first clip
        select(c.clip);
        if (std::string(c.clip) == "grouped") press(0, 'G', "c");
        if (c.backward) press(0, ' ');
        tick_at(0, c.at);
        if (!c.now_playing) {
            EXPECT_EQ(st(0)->clip, -1);
            harness_render(&h, 0);
            EXPECT_EQ(pixel(0, 80, 60), 0u);
            continue;
        }
        ASSERT_GE(st(0)->clip, 0);
        EXPECT_STREQ(clip(st(0)->clip).name, c.now_playing);
        EXPECT_EQ(st(0)->position, c.position);
        EXPECT_EQ(st(0)->direction, c.direction);
    }
    EXPECT_EQ(clip(9).frame_count, 100);
}

TEST_F(AviplayClock, RandomSeeksStayInsideTheLoopRange) {
    select("two"); // frames 40 and 41: two positions
    EXPECT_EQ(st(0)->length, 2);
    EXPECT_EQ(st(0)->start_offset, 40);
    for (int i = 0; i < 5; ++i) {
        parse(0, "rand_seek");
        EXPECT_EQ(st(0)->position, 0);
    }
    select("hundred");
    tick_at(0, 400);
    press(0, 'I', "c");
    tick_at(0, 800);
    press(0, 'O', "c");
    EXPECT_EQ(st(0)->loop_start, 10);
    EXPECT_EQ(st(0)->loop_end, 20);
    for (int i = 0; i < 50; ++i) {
        press(0, 'R', "c");
        EXPECT_GE(st(0)->position, 10);
        EXPECT_LE(st(0)->position, 18);
    }
    press(0, 'Y', "c");
    press(0, 'U', "c");
    EXPECT_EQ(st(0)->loop_start, 0);
    EXPECT_EQ(st(0)->loop_end, 99);
}

TEST_F(AviplayClock, RandFrameJittersInsideTheRangeAndMousePosSpansIt) {
    harness_close(&h);
    ASSERT_TRUE(open(1280, 720));
    harness_attach(&h, 0);
    select("hundred");
    parse(0, "rand_frame");
    for (int i = 0; i < 20; ++i) {
        harness_render(&h, 0);
        EXPECT_EQ(clip(0).shown, 0); // near the start the jitter is clamped to it
    }
    parse(0, "mouse_pos");
    for (const auto& [x, frame] :
         std::vector<std::pair<int, int>>{{0, 0}, {639, 49}, {1279, 99}, {5000, 99}}) {
        INPUT_SETS.x[3] = x;
        harness_render(&h, 0);
        EXPECT_EQ(clip(0).shown, frame) << x;
    }
}

} // namespace
} // namespace tv::test
