/*
 * Checks the table that gives mixer fields a name, a range and a last reported value, and the
 * three things built on it: finding and setting by text, the defaults of mixer_reset, and the
 * recording of changes as events. The table points straight into MIXER, so tests write the fields
 * and read through the rows, or the other way round. Frame size and configuration must be set
 * before mixer_reset, which takes the scanline heights from them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/event_fixture.h"
#include "mixer/mixer_state.h"
#include "mixer/mixer_vars.h"

namespace tv {
namespace {

class MixerVarsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FRAME_WIDTH = 160;
        FRAME_HEIGHT = 120;
        // Emptied before the reset, so that lines added by ScanlineHeightsAreClamped do not reach
        // the defaults of another test.
        config_clear();
        mixer_reset();
    }
};

TEST_F(MixerVarsTest, TableHasItsRowsInsideTheRecord) {
    std::set<std::string> names;
    std::set<const int32_t*> fields;
    auto* lo = reinterpret_cast<const uint8_t*>(&MIXER);
    auto* hi = lo + sizeof MIXER;
    int n = 0;
    for (const MixerVar* v = MIXER_VARS; v->name; ++v, ++n) {
        names.insert(v->name);
        fields.insert(v->value);
        auto* p = reinterpret_cast<const uint8_t*>(v->value);
        // The whole four bytes of the field must lie inside MIXER; a row that pointed elsewhere
        // would let a text event write over foreign memory.
        EXPECT_TRUE(p >= lo && p + 4 <= hi) << v->name;
        // After a reset no row has been reported, which the -1 stands for.
        EXPECT_EQ(v->last, -1) << v->name;
        EXPECT_LT(v->min, v->max) << v->name;
    }
    EXPECT_EQ(n, MIXER_VAR_COUNT);
    // The sets drop duplicates, so their sizes show that no two rows share a name or a field.
    EXPECT_EQ(names.size(), 94u);
    EXPECT_EQ(fields.size(), 94u);
}

// Names and fields do not always match, so the pairs are spelled out: the gen_hold row writes
// interval and the mouse_gen_sin row writes radius. Ranges differ between alike rows too, as the
// outline_fade_dir of the first fader goes from 0 and that of the second from -1.
TEST_F(MixerVarsTest, RangesAndFieldsOfSelectedRows) {
    struct Case {
        const char* name;
        const int32_t* field;
        int32_t min, max;
    } cases[] = {
        {"cross_fade", &MIXER.fader_pos[0], 0, 255},
        {"cross_fade3", &MIXER.fader_pos[2], 0, 255},
        {"fader_map_3rd", &MIXER.fader_map_3rd, 0, 1},
        {"brightness", &MIXER.brightness, 0, 127},
        {"cross_fade2_gen_hold", &MIXER.fader_gen[1].interval, 0, 127},
        {"mouse_gen_sin", &MIXER.mouse_gen.radius, 0, 127},
        {"gen_on", &MIXER.gen.on, 0, 1},
        {"fader_outline_fade_dir", &MIXER.fader[0].outline_fade_dir, 0, 1},
        {"fader2_outline_fade_dir", &MIXER.fader[1].outline_fade_dir, -1, 1},
        {"fader3_rotate_dir", &MIXER.fader[2].rotate_dir, -1, 1},
        {"fader2_key_level", &MIXER.fader_key_level[1], 0, 127},
        {"fader3_outline_b", &MIXER.outline_rgb[2][2], 0, 255},
        {"time_distort_type", &MIXER.time_distort_type, 0, 3},
        {"master_levels", &MIXER.master_levels, 0, 255},
    };
    for (const Case& c : cases) {
        const MixerVar* v = mixer_var_find(c.name);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->value, c.field) << c.name;
        EXPECT_EQ(v->min, c.min) << c.name;
        EXPECT_EQ(v->max, c.max) << c.name;
    }
    // The search is exact in case, and an empty name finds nothing.
    EXPECT_EQ(mixer_var_find("Cross_fade"), nullptr);
    EXPECT_EQ(mixer_var_find(""), nullptr);
}

// Numbers are clamped to the row's range, so 300 becomes 255 and -5 becomes 0. Some rows also take
// words. An unknown word leaves a switch as it was, but sets a direction to 1, since a direction
// of 0 would mean none.
TEST_F(MixerVarsTest, SettingByTextFollowsTheRange) {
    struct Case {
        const char* name;
        int32_t before;
        const char* text;
        int32_t after;
    } cases[] = {
        {"cross_fade", 0, "300", 255},
        {"cross_fade", 10, "-5", 0},
        {"blur", 0, "500", 127},
        {"fader2_rotate_dir", 1, "down", -1},
        {"fader2_rotate_dir", -1, "up", 1},
        {"fader2_rotate_dir", 1, "-1", -1},
        {"fader2_rotate_dir", -1, "sideways", 1},
        {"time_distort_type", 0, "norm", 1},
        {"time_distort_type", 0, "fast", 2},
        {"time_distort_type", 0, "framemap", 3},
        {"time_distort_type", 0, "9", 3},
        {"gray", 0, "on", 1},
        {"gray", 1, "off", 0},
        {"gray", 0, "1", 1},
        {"fader_invert", 0, "maybe", 0},
        {"fader_invert", 1, "maybe", 1},
        {"fader_invert", 0, "2", 1},
        {"fader_invert", 1, "-3", 0},
        {"gray", 1, "0", 0},
    };
    for (const Case& c : cases) {
        MixerVar* v = mixer_var_find(c.name);
        ASSERT_NE(v, nullptr);
        *v->value = c.before;
        // No case expects -7, so a match afterwards proves that setting by text also updates last.
        v->last = -7;
        mixer_var_set_text(v, c.text);
        EXPECT_EQ(*v->value, c.after) << c.name << " " << c.text;
        EXPECT_EQ(v->last, c.after) << c.name << " " << c.text;
    }
}

TEST_F(MixerVarsTest, DefaultsAfterReset) {
    // Values off the defaults, one of them deep in a name list, show that the reset rewrites the
    // fields and is not just finding them untouched.
    MIXER.fader_pos[1] = 99;
    MIXER.fader[2].rotate_add = 5;
    MIXER.fader[0].names[3][0] = 'x';
    mixer_reset();
    EXPECT_EQ(MIXER.fader_pos[1], 0);
    EXPECT_EQ(MIXER.brightness, 64);
    EXPECT_EQ(MIXER.master_levels, 255);
    for (int f = 0; f < FADER_COUNT; ++f) {
        EXPECT_EQ(MIXER.fader[f].rotate_add, 32);
        EXPECT_EQ(MIXER.fader[f].rotate_dir, 1);
        EXPECT_EQ(MIXER.fader[f].outline_fade_dir, 1);
        EXPECT_EQ(MIXER.fader_gen[f].on, 1);
        EXPECT_STREQ(MIXER.trans[f].name, "cross");
        EXPECT_STREQ(MIXER.trans[f].param, "");
        for (int i = 0; i < FADER_LIST_SIZE; ++i) {
            EXPECT_STREQ(MIXER.fader[f].names[i], "cross");
            EXPECT_STREQ(MIXER.fader[f].params[i], "");
        }
    }
    EXPECT_EQ(MIXER.gen.on, 0);
    EXPECT_EQ(MIXER.mouse_gen.on, 0);
    EXPECT_STREQ(MIXER.blur_name, "motion");
    for (auto& name : MIXER.blur_list) EXPECT_STREQ(name, "motion");
    EXPECT_EQ(MIXER.scanline_on, 0);
    // 60 is also half the frame height of this fixture, the upper limit that
    // ScanlineHeightsAreClamped reaches with 500.
    EXPECT_EQ(MIXER.scanline_top, 60);
    EXPECT_EQ(MIXER.scanline_bottom, 60);
}

TEST_F(MixerVarsTest, ScanlineHeightsAreClamped) {
    config_add_line("output_scanline_blank");
    config_add_line("output_scanline_blank_top_hei=0");
    config_add_line("output_scanline_blank_bottom_hei=500");
    mixer_reset();
    EXPECT_EQ(MIXER.scanline_on, 1);
    EXPECT_EQ(MIXER.scanline_top, 1);
    EXPECT_EQ(MIXER.scanline_bottom, 60); // FRAME_HEIGHT / 2
}

// The first report records every row at the time the clock starts from, later ones the changes at the
// show time; each goes before the events of its time, so that a replay applies it before them.
TEST_F(MixerVarsTest, FirstReportHoldsTheWholeStartingState) {
    // The list is built by hand around the report: one event before the start time, two at it and
    // one at the show time. The fourth argument of event_post shows up as the trailing d in the
    // dump, which tells the posted rows from the recorded cross_fade event.
    event_list_clear();
    EVENT_RECORDING = 1;
    event_post(1000, "log", "earlier", 1, POST_DIRECT);
    event_post(2000, "restart", nullptr, 1, POST_DIRECT);
    event_post(2000, "mixer", "cross_fade,100", 0, POST_DIRECT);
    event_post(2040, "log", "next", 0, POST_DIRECT);
    // The first report is dated by this offset, not by SHOW_TIME_MS. The rows must land after the
    // event at 1000 and ahead of restart at 2000.
    SHOW_TIME_OFFSET = 2000;
    SHOW_TIME_MS = 2040;
    MIXER.contrast = 33;
    event_post_mixer_changes();
    std::vector<std::string> want = {"1000 log=earlier d"};
    // Built from the table in its own order, because the rows of one report keep that order
    // although they share a time.
    for (const MixerVar* v = MIXER_VARS; v->name; ++v)
        want.push_back("2000 mixer=" + std::string(v->name) + "," + std::to_string(*v->value) + " d");
    for (const char* rest : {"2000 restart d", "2000 mixer=cross_fade,100", "2040 log=next"})
        want.push_back(rest);
    EXPECT_EQ(event_dump(), want);
    EXPECT_TRUE(event_list_consistent());

    // Nothing has changed since, so the list must not grow.
    event_post_mixer_changes();
    EXPECT_EQ(event_count(), int32_t(want.size()));
    MIXER.contrast = 34;
    event_post_mixer_changes();
    const std::vector<std::string> after = event_dump();
    ASSERT_EQ(after.size(), want.size() + 1);
    // The change is dated 2040, the show time, and goes in front of the log event that was already
    // there for 2040.
    EXPECT_EQ(after[after.size() - 2], "2040 mixer=contrast,34 d");
    EXPECT_EQ(after.back(), "2040 log=next");

    // Forgotten (a new start): the whole state again.
    mixer_vars_forget();
    event_list_clear();
    event_post_mixer_changes();
    // With the list emptied first, the count is exactly one event for each row, changed or not.
    EXPECT_EQ(event_count(), MIXER_VAR_COUNT);
    event_list_clear();
}

} // namespace
} // namespace tv
