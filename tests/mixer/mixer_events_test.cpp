#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixer/mixer_events.h"
#include "mixer/mixer_fixture.h"

namespace tv::test {
namespace {

// The starting state taken as reported, so that only what follows is recorded.
void report_starting_state() {
    event_post_mixer_changes();
    event_list_clear();
}

TEST_F(MixerTest, MixerEventsSetVariablesWithoutRecordingThem) {
    report_starting_state();
    EXPECT_TRUE(mixer_event_dispatch("mixer", "cross_fade,300"));
    EXPECT_TRUE(mixer_event_dispatch("mixer", "fader2_rotate_dir,down"));
    EXPECT_TRUE(mixer_event_dispatch("value", "blur,500"));
    EXPECT_TRUE(mixer_event_dispatch("mixer", "no_such_variable,5"));
    EXPECT_EQ(FADER_POS[0], 255);
    EXPECT_EQ(MIXER.fader[1].rotate_dir, -1);
    EXPECT_EQ(MIXER.blur, 127);
    event_post_mixer_changes();
    EXPECT_TRUE(posted().empty());
}

TEST_F(MixerTest, ChangesAreRecordedOnceInTableOrder) {
    report_starting_state();
    for (int i = 0; i < 3; ++i) event_post_mixer_changes();
    EXPECT_TRUE(posted().empty());
    MIXER.master_levels = 77;
    FADER_POS[1] = 12;
    event_post_mixer_changes();
    event_post_mixer_changes();
    EXPECT_EQ(posted(), (std::vector<std::string>{"mixer,cross_fade2,12", "mixer,master_levels,77"}));
}

TEST_F(MixerTest, FaderEventsDriveTheFaders) {
    EXPECT_TRUE(mixer_event_dispatch("fader", "lumakey,ignored"));
    EXPECT_TRUE(mixer_event_dispatch("fader", "nonsense"));
    EXPECT_STREQ(MIXER.trans[0].name, "lumakey");
    EXPECT_STREQ(MIXER.fader[0].names[0], "lumakey");
    EXPECT_EQ(MIXER.fader[0].list_index, 1);
    EXPECT_TRUE(mixer_event_dispatch("fader_param", "rgb"));
    EXPECT_STREQ(MIXER.trans[0].param, "rgb");
    EXPECT_STREQ(MIXER.fader[0].params[0], "rgb");

    EXPECT_TRUE(mixer_event_dispatch("fader3", "map"));
    EXPECT_TRUE(mixer_event_dispatch("fader3", "add"));
    EXPECT_STREQ(MIXER.fader[2].names[1], "add");
    EXPECT_TRUE(mixer_event_dispatch("fader2_seq", "9,dif"));
    EXPECT_STREQ(MIXER.fader[1].names[7], "dif");
    EXPECT_TRUE(mixer_event_dispatch("fader3_param_seq", "2,luma"));
    EXPECT_STREQ(MIXER.fader[2].params[2], "luma");
    EXPECT_TRUE(mixer_event_dispatch("blur", "luma"));
    EXPECT_TRUE(mixer_event_dispatch("blur_seq", "-3,vertical"));
    EXPECT_STREQ(MIXER.blur_name, "luma");
    EXPECT_STREQ(MIXER.blur_list[0], "vertical");
    EXPECT_EQ(MIXER.blur_list_index, 1);

    // A text longer than the fields is cut at 29 characters.
    EXPECT_TRUE(mixer_event_dispatch("fader2_param", "0123456789012345678901234567890123456789"));
    EXPECT_EQ(std::string(MIXER.trans[1].param), "01234567890123456789012345678");

    EXPECT_FALSE(mixer_event_dispatch("fader_map", "3"));
    EXPECT_FALSE(mixer_event_dispatch("source", "down,grass"));
    EXPECT_FALSE(mixer_event_dispatch("fader4", "cross"));
}

TEST_F(MixerTest, ScriptedFadersReachTheOutput) {
    mixer_event_dispatch("fader", "add");
    mixer_event_dispatch("mixer", "cross_fade,64");
    run_frame(0);
    uint32_t expected = 0;
    for (int c = 0; c < 24; c += 8) {
        int32_t d = (colour(0) >> c) & 255, s = (colour(1) >> c) & 255;
        int32_t t = d + ((s * 64) >> 7);
        expected |= uint32_t(t <= 255 ? t : 511 - t) << c;
    }
    EXPECT_EQ(OUTPUT_FRAME[0] & 0xFFFFFF, expected);
}

} // namespace
} // namespace tv::test
