/*
 * Checks how text events change the mixer's variables and how changes made elsewhere are turned
 * back into events. mixer_event_dispatch takes a key and a value text, writes into the shared
 * MIXER record or FADER_POS, and can describe a text it could not fully use in a LineFault.
 * event_post_mixer_changes goes the other way, adding an event for a variable that differs from
 * what was last reported, and posted() reads that list. The last test follows scripted events
 * through to the output pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixer/mixer_events.h"
#include "mixer/mixer_fixture.h"

namespace tv::test {
namespace {

// The starting state taken as reported, so that only what follows is recorded.
void report_starting_state() {
    // Posting comes first so that the differences left by the fixture count as reported; clearing
    // first would leave their events in the list.
    event_post_mixer_changes();
    event_list_clear();
}

TEST_F(MixerTest, MixerEventsSetVariablesWithoutRecordingThem) {
    report_starting_state();
    EXPECT_TRUE(mixer_event_dispatch("mixer", "cross_fade,300"));
    EXPECT_TRUE(mixer_event_dispatch("mixer", "fader2_rotate_dir,down"));
    EXPECT_TRUE(mixer_event_dispatch("value", "blur,500"));
    // The result tells whether the key is one the mixer handles, so an unknown variable under a
    // known key still returns true.
    EXPECT_TRUE(mixer_event_dispatch("mixer", "no_such_variable,5"));
    EXPECT_EQ(FADER_POS[0], 255);
    EXPECT_EQ(MIXER.fader[1].rotate_dir, -1);
    EXPECT_EQ(MIXER.blur, 127);
    // Values set through dispatch count as reported already, so an event is not posted back as a
    // change of its own.
    event_post_mixer_changes();
    EXPECT_TRUE(posted().empty());
}

TEST_F(MixerTest, ChangesAreRecordedOnceInTableOrder) {
    report_starting_state();
    for (int i = 0; i < 3; ++i) event_post_mixer_changes();
    EXPECT_TRUE(posted().empty());
    // These writes bypass dispatch, so they count as changes. They are made in the opposite order
    // to the expected events, which shows that the order comes from the table, and the second post
    // adds nothing.
    MIXER.master_levels = 77;
    FADER_POS[1] = 12;
    event_post_mixer_changes();
    event_post_mixer_changes();
    EXPECT_EQ(posted(), (std::vector<std::string>{"mixer,cross_fade2,12", "mixer,master_levels,77"}));
}

TEST_F(MixerTest, FaderEventsDriveTheFaders) {
    EXPECT_TRUE(mixer_event_dispatch("fader", "lumakey,ignored"));
    // An unknown transition name is accepted as an event but changes nothing: the name stays
    // lumakey and the list index stays at 1.
    EXPECT_TRUE(mixer_event_dispatch("fader", "nonsense"));
    EXPECT_STREQ(MIXER.trans[0].name, "lumakey");
    EXPECT_STREQ(MIXER.fader[0].names[0], "lumakey");
    EXPECT_EQ(MIXER.fader[0].list_index, 1);
    // The parameter goes to the list entry the last transition name filled, entry 0 here, as well
    // as to the current transition.
    EXPECT_TRUE(mixer_event_dispatch("fader_param", "rgb"));
    EXPECT_STREQ(MIXER.trans[0].param, "rgb");
    EXPECT_STREQ(MIXER.fader[0].params[0], "rgb");

    EXPECT_TRUE(mixer_event_dispatch("fader3", "map"));
    EXPECT_TRUE(mixer_event_dispatch("fader3", "add"));
    EXPECT_STREQ(MIXER.fader[2].names[1], "add");
    // Sequence positions are limited to 0..7, so 9 writes entry 7 and, further down, -3 writes
    // entry 0. Writing an entry leaves the current name alone: blur_name is still luma after
    // blur_list[0] becomes vertical.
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

// A parameter text the fader's transition cannot use is told and kept as it stands; one it takes, or one
// a transition without a parameter ignores, is not.
TEST_F(MixerTest, FaderParametersTheTransitionCannotUseAreToldAndKept) {
    // The same word can be right for one transition and wrong for another: lumacut suits lumacut
    // but not lumacutinv. For stripe a number is read as far as it goes, so 2.5 is reported as
    // read as 2, while abc falls back to 1 and -3x is raised to 1.
    const struct {
        const char* transition;
        const char* param;
        uint8_t kind;
        const char* read;
    } cases[] = {
        {"lumakey", "rgb", LINE_FAULT_NONE, ""},     {"lumakey", "", LINE_FAULT_NONE, ""},
        {"lumakey", "lumma", LINE_FAULT_NAME, ""},   {"lumakey", "lumacut", LINE_FAULT_NAME, ""},
        {"lumashade", "rgbb", LINE_FAULT_NAME, ""},  {"lumacut", "lumacut", LINE_FAULT_NONE, ""},
        {"lumacut", "rgbx", LINE_FAULT_NAME, ""},    {"lumacutinv", "lumacut", LINE_FAULT_NAME, ""},
        {"lumacutinv", "luma", LINE_FAULT_NONE, ""}, {"stripe", "8", LINE_FAULT_NONE, ""},
        {"stripe", "0", LINE_FAULT_NONE, ""},        {"stripe", "8x", LINE_FAULT_READ_AS, "8"},
        {"stripe", "2.5", LINE_FAULT_READ_AS, "2"},  {"stripe", "abc", LINE_FAULT_NUMBER, "1"},
        {"stripe", "-3x", LINE_FAULT_READ_AS, "1"},  {"cross", "lumma", LINE_FAULT_NONE, ""},
        {"fatstripe", "8x", LINE_FAULT_NONE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.transition) + " " + c.param);
        // The transition has to be set before its parameter, because the text is judged against
        // the transition in force at that moment.
        ASSERT_TRUE(mixer_event_dispatch("fader2", c.transition));
        LineFault fault{};
        EXPECT_EQ(mixer_event_dispatch("fader2_param", c.param, &fault), MIXER_EVENT_DONE);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.field, 0);
        EXPECT_STREQ(fault.read, c.read);
        EXPECT_STREQ(MIXER.trans[1].param, c.param);
        // A sequence entry is judged by the entry's own transition.
        const std::string entry = "5," + std::string(c.param);
        ASSERT_TRUE(mixer_event_dispatch("fader3_seq", (std::string("5,") + c.transition).c_str()));
        LineFault seq{};
        EXPECT_EQ(mixer_event_dispatch("fader3_param_seq", entry.c_str(), &seq), MIXER_EVENT_DONE);
        EXPECT_EQ(seq.kind, c.kind);
        // The faulty field is counted from 0 between commas: here the text follows the position 5,
        // so it is field 1, while fader2_param has the text alone as field 0.
        EXPECT_EQ(seq.field, c.kind ? 1 : 0);
        EXPECT_STREQ(MIXER.fader[2].params[5], c.param);
    }
}

// A signed number sets a switch or a direction as it does any other variable; a map row that holds no map
// is told and kept.
TEST_F(MixerTest, SwitchesTakeSignedNumbersAndMapRowsNameAMap) {
    const int32_t maps = FADERS.map_count;
    // With three maps counted, rows 0 to 2 are valid and 3 is the first to be told. Limiting comes
    // before that check, so 300 is stored as 255, and 12x is reported as a misread number although
    // row 12 holds no map either.
    FADERS.map_count = 3;
    const struct {
        const char* value;
        int32_t* field;
        int32_t set;
        uint8_t kind;
    } cases[] = {
        {"fader_map_3rd,+1", &MIXER.fader_map_3rd, 1, LINE_FAULT_NONE},
        {"fader_map_3rd,-0", &MIXER.fader_map_3rd, 0, LINE_FAULT_NONE},
        {"fader_rotate_dir,+0", &MIXER.fader[0].rotate_dir, 0, LINE_FAULT_NONE},
        {"fader2_rotate_dir,+1", &MIXER.fader[1].rotate_dir, 1, LINE_FAULT_NONE},
        {"fader_map,2", &MIXER.fader_map, 2, LINE_FAULT_NONE},
        {"fader_map,3", &MIXER.fader_map, 3, LINE_FAULT_NAME},
        {"fader2_map,99", &MIXER.fader2_map, 99, LINE_FAULT_NAME},
        {"fader3_map,300", &MIXER.fader3_map, 255, LINE_FAULT_NAME},
        {"time_distort_map,0", &MIXER.time_distort_map, 0, LINE_FAULT_NONE},
        {"time_distort_map,10", &MIXER.time_distort_map, 10, LINE_FAULT_NAME},
        {"fader_map,12x", &MIXER.fader_map, 12, LINE_FAULT_READ_AS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        LineFault fault{};
        EXPECT_EQ(mixer_event_dispatch("mixer", c.value, &fault), MIXER_EVENT_DONE);
        EXPECT_EQ(*c.field, c.set);
        EXPECT_EQ(fault.kind, c.kind);
        if (c.kind) {
            EXPECT_EQ(fault.field, 1);
        }
    }
    FADERS.map_count = maps;
}

TEST_F(MixerTest, ScriptedFadersReachTheOutput) {
    mixer_event_dispatch("fader", "add");
    mixer_event_dispatch("mixer", "cross_fade,64");
    run_frame(0);
    uint32_t expected = 0;
    for (int c = 0; c < 24; c += 8) {
        // The add transition at 64 adds half of channel 1, and a sum over 255 would fold back as
        // 511 - t. The low byte is 32 + (224 * 64 >> 7) = 144 and the whole pixel 0x016090, so no
        // byte folds here.
        int32_t d = (colour(0) >> c) & 255, s = (colour(1) >> c) & 255;
        int32_t t = d + ((s * 64) >> 7);
        expected |= uint32_t(t <= 255 ? t : 511 - t) << c;
    }
    EXPECT_EQ(OUTPUT_FRAME[0] & 0xFFFFFF, expected);
}

} // namespace
} // namespace tv::test
