/*
 * Drives the posteffects' combo slots from both ends: text lines go to combo_command, and time
 * goes through pfx_dispatch as ticks. A selected slot either lands in the channel's record at once
 * or, with autochange_fade set, starts a morph that later ticks carry towards the slot's settings.
 * The settings sit in records while the morph and autochange state sits in PFX_RUNTIME under the
 * same channel number, so the tests set up and read both. A slot has to be filled before it is
 * selected, and the runtime switches have to be set before the selection that should morph. Where
 * one exact moment matters, the tests write morph_elapsed and call pfx_morph_step directly instead
 * of ticking up to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "pfx_combo_fixture.h"
#include "posteffects/pfx_combo_command.h"
#include "posteffects/pfx_keywords.h"
#include "posteffects/pfx_morph.h"

namespace tv::test {
namespace {

class ComboUse : public ComboTest {
  public:
    // The call carries the channel number and the line but no layer_state, so whatever
    // combo_command changes in the settings it has to reach through the channel number.
    static void command(int32_t channel, const char* line) {
        ModuleCall call{};
        call.layer = static_cast<uint8_t>(channel);
        call.line = line;
        combo_command(&call);
    }
    // Ticks of the channel, one 20-ms tick each.
    static void tick(int32_t channel, int32_t n = 1) {
        for (int32_t i = 0; i < n; ++i) {
            ModuleCall call{};
            call.layer = static_cast<uint8_t>(channel);
            // Looked up again on each tick, because the exchange test swaps the entries of
            // PFX_CHANNEL and the ticks after it must work on the record that now stands at the
            // channel.
            call.layer_state = PFX_CHANNEL[channel];
            call.time_ms = 1;
            pfx_dispatch(PFXCMD_TICK, &call);
        }
    }
    // A slot whose red level tells it apart.
    static void put_red(int32_t slot, int32_t red) {
        // All fields but the red level stay at their defaults, so selecting such a slot over a
        // default record changes nothing else that a test would have to allow for.
        PfxSettings s = defaults();
        s.red_level = red;
        put(slot, s);
    }
};

TEST_F(ComboUse, SelectAndApplyReachTheSlotsTheirWordsReach) {
    struct Case {
        const char* what;
        std::vector<int32_t> used;
        std::vector<const char*> lines;
        // Slot 3 holds red 4 and slot 0 holds red 1, so the 0 written to the record beforehand
        // cannot be mistaken for any slot.
        int32_t red; // channel 1's red level afterwards (the slot number + 1), 0 unchanged, -1 a ninth slot
        std::vector<int32_t> marked; // channel 1's marks afterwards
    };
    std::vector<int32_t> NINTHS;
    for (int32_t slot = 0; slot < PFX_COMBO_SLOTS; slot += 9) NINTHS.push_back(slot);
    // The filled slots decide what a row can prove. For select,60 both 49 and 60 are filled, with
    // red 50 and 61, so reading 50 shows that the number was cut to 49 rather than refused. For
    // rnd the filled slot 5 is no multiple of 9 and the channel stays at 0. For rnd_sel every
    // ninth slot is filled but 18 alone is marked, which leaves 19 as the one possible result.
    const Case cases[] = {
        {"a numbered slot", {3, 60}, {"select,3"}, 4, {}},
        {"numbers reach the first bank only", {49, 60}, {"select,60"}, 50, {}},
        {"an empty slot", {4}, {"select,3"}, 0, {}},
        {"rnd reaches only every ninth slot", {5}, {"select,rnd"}, 0, {}},
        {"rnd finds a ninth slot", NINTHS, {"select,rnd"}, -1, {}},
        {"rnd_sel needs the mark", NINTHS, {"apply,18,1", "select,rnd_sel"}, 19, {18}},
        {"def", {}, {"select,def"}, 255, {}},
        {"apply all marks every bank", {2, 130, 449}, {"apply,all,on"}, 0, {2, 130, 449}},
        {"apply clamps to 49", {49, 60}, {"apply,60,1"}, 0, {49}},
        {"apply off", {2, 3}, {"apply,all,1", "apply,2,off"}, 0, {3}},
        {"unknown words", {2}, {"selekt,2", "apply,2", "select"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row runs on a newly set up fixture, so marks and slots of one row cannot reach the
        // next. The test framework still runs its own pair around the whole loop, so SetUp and
        // TearDown must bear being repeated.
        SetUp();
        // A fixed seed makes the rnd rows draw the same slots on each run.
        rand_seed(7);
        for (int32_t slot : c.used) put_red(slot, slot + 1);
        put(COMBO_DEFAULT, defaults());
        // Clears the red level after the slots are filled, so an unchanged record reads 0 while
        // the def row reads the default 255.
        records[1].red_level = 0;
        for (const char* line : c.lines) command(1, line);
        // An unchanged 0 fails this check, since (0 - 1) % 9 is -1, and so does the default level,
        // since 254 % 9 is 2.
        if (c.red < 0)
            EXPECT_EQ((records[1].red_level - 1) % 9, 0) << records[1].red_level;
        else
            EXPECT_EQ(records[1].red_level, c.red);
        std::vector<int32_t> marked;
        for (int32_t i = 0; i < PFX_COMBO_SLOTS; ++i)
            if (PFX_RUNTIME[1].combo_marks[i]) marked.push_back(i);
        EXPECT_EQ(marked, c.marked);
        // Channel 0 stands for the channels the lines were not addressed to.
        EXPECT_TRUE(same(records[0], defaults()));
        TearDown();
    }
}

TEST_F(ComboUse, AutochangeOptionsAreSetAndClamped) {
    struct Case {
        const char* line;
        // A pointer to member lets one loop check different options of the runtime record.
        int32_t PfxRuntime::*field;
        int32_t expect;
    };
    // The rows share one runtime record and their order counts: sideways expects 2 because the
    // pingpong row before it left 2 there and an unknown word changes nothing. The time is held to
    // 1..255, and RAND shows that the case of the word does not matter.
    for (const Case& c : {Case{"autochange_time,0", &PfxRuntime::autochange_time, 1},
                          Case{"autochange_time,999", &PfxRuntime::autochange_time, 255},
                          Case{"autochange_mode,pingpong", &PfxRuntime::autochange_mode, 2},
                          Case{"autochange_mode,sideways", &PfxRuntime::autochange_mode, 2},
                          Case{"autochange_mode,RAND", &PfxRuntime::autochange_mode, 3}}) {
        command(2, c.line);
        EXPECT_EQ(PFX_RUNTIME[2].*c.field, c.expect) << c.line;
    }
    command(2, "autochange,on");
    command(2, "autochange_fade,1");
    command(2, "autochange_fade_delux,yes");
    EXPECT_EQ(PFX_RUNTIME[2].autochange + PFX_RUNTIME[2].autochange_fade, 2);
    // The word yes does not switch the option on, unlike the on and 1 used just above.
    EXPECT_EQ(PFX_RUNTIME[2].autochange_fade_delux, 0);
}

TEST_F(ComboUse, AMorphOfLengthFiveEndsAfterFiftyTicksOnTheTarget) {
    // Mixes plain levels, a switch and a typed effect, so the final comparison covers several
    // kinds of field in one morph.
    PfxSettings target =
        record({"init", "zoom,100", "gray,on", "emboss,light", "emboss_level,90", "hue,300"});
    target.red_level = 200;
    target.shift_x = 2;
    target.pos_x = 10;
    put(1, target);
    PFX_RUNTIME[0].autochange_fade = 1;
    PFX_RUNTIME[0].autochange = 1; // waits during the morph
    command(0, "select,1");
    ASSERT_TRUE(PFX_RUNTIME[0].morph_running);
    int32_t ticks = 0;
    // The bound of 1000 turns a morph that does not end into a failed count instead of an endless
    // loop.
    while (PFX_RUNTIME[0].morph_running && ticks < 1000) {
        tick(0);
        ++ticks;
        // The step of tick 25 is at t = 24: 255 + (200 - 255) x 24 / 50.
        if (ticks == 25) {
            // The product is -1320 and the division drops the fraction, giving -26 and so 229.
            EXPECT_EQ(records[0].red_level, 229);
        }
    }
    EXPECT_EQ(ticks, 50);
    PfxSettings expected = target;
    // The morph is expected to end with the build caches marked empty, so the copy of the target
    // is brought to the same state before the comparison.
    pfx_settings_clear_caches(&expected);
    // The combo's scroll ran during the morph: 2 pixels a tick for 50 ticks.
    expected.pos_x = 110;
    EXPECT_TRUE(same(records[0], expected)) << differing_bytes(records[0], expected);
    EXPECT_EQ(PFX_RUNTIME[0].morph_pos, 0);
}

TEST_F(ComboUse, ALengthOfZeroIsTakenAsOne) {
    put_red(1, 200);
    pfx_morph_length_set(0, 0);
    EXPECT_EQ(PFX_RUNTIME[0].morph_length, 1);
    // Writing the field directly goes round the limit in pfx_morph_length_set, so the morph itself
    // has to cope with a zero length.
    PFX_RUNTIME[0].morph_length = 0; // as a record written elsewhere may hold it
    PFX_RUNTIME[0].autochange_fade = 1;
    combo_select(0, 1);
    // A length of 1 lasts ten ticks: the morph is still running after nine and ends on the tenth.
    tick(0, 9);
    EXPECT_TRUE(PFX_RUNTIME[0].morph_running);
    tick(0);
    EXPECT_FALSE(PFX_RUNTIME[0].morph_running);
    EXPECT_EQ(records[0].red_level, 200);
}

// Each rule at t = 0, T/2 - 1, T/2 and T of a 50-tick morph, with and without the deluxe fade.
TEST_F(ComboUse, EachMorphRuleAtItsTurningPoints) {
    struct Case {
        const char* what;
        std::vector<std::string> from, to;
        PfxField field;
        bool delux;
        // At t = 50 these are the values the step itself gives, which need not be the target's:
        // with the deluxe fade flip_hor still reads 1 there while it is being turned off.
        int32_t at[4]; // t = 0, 24, 25, 50
    };
    // Plain levels move in a straight line and drop fractions: saturation from its neutral 64 to
    // 100 gives 64 + 36 x 24 / 50 = 81 at t = 24. A change of type dips instead: the emboss level
    // falls from 100 to 100 - 100 x 24 / 25 = 4, reaches 0 at 25, where the type changes, and
    // climbs to 50. Switches without the deluxe fade turn at 25, apart from countour, whose switch
    // and level both hold until 50.
    const Case cases[] = {
        {"lerp", {"red_level,0"}, {"red_level,200"}, PFX_FIELD(red_level), false, {0, 96, 100, 200}},
        {"level from off", {}, {"zoom,100"}, PFX_FIELD(zoom_size), false, {0, 48, 50, 100}},
        {"level switch", {}, {"zoom,100"}, PFX_FIELD(zoom), false, {1, 1, 1, 1}},
        {"level neutral 64", {}, {"saturation,100"}, PFX_FIELD(saturation_level), false, {64, 81, 82, 100}},
        {"switch_byte", {}, {"gray,on"}, PFX_FIELD(gray), false, {0, 0, 1, 1}},
        {"level_mid switch", {}, {"trashhold,100"}, PFX_FIELD(trashhold), false, {0, 0, 1, 1}},
        {"level_mid fade", {}, {"trashhold,100"}, PFX_FIELD(threshold_fade), false, {0, 0, 0, 0}},
        {"level_dir switch", {}, {"trashhold,100"}, PFX_FIELD(trashhold), true, {1, 1, 1, 1}},
        {"level_dir fade", {}, {"trashhold,100"}, PFX_FIELD(threshold_fade), true, {2, 2, 2, 2}},
        {"flip switch_byte", {}, {"flip_hor,on"}, PFX_FIELD(flip_hor), false, {0, 0, 1, 1}},
        {"flip onoff_dir", {"flip_hor,on"}, {}, PFX_FIELD(flip_hor), true, {1, 1, 1, 1}},
        {"flip onoff_dir fade", {"flip_hor,on"}, {}, PFX_FIELD(flip_hor_fade), true, {1, 1, 1, 1}},
        {"difference switch_mid", {}, {"difference,shadow"}, PFX_FIELD(difference_type), false, {0, 0, 2, 2}},
        {"difference switch_onoff",
         {},
         {"difference,shadow"},
         PFX_FIELD(difference_type),
         true,
         {2, 2, 2, 2}},
        {"zoom2x target", {}, {"zoom2x,on"}, PFX_FIELD(zoom2x_target), false, {0, 0, 1, 1}},
        {"typed dip",
         {"emboss,light", "emboss_level,100"},
         {"emboss,shadow", "emboss_level,50"},
         PFX_FIELD(emboss_level),
         false,
         {100, 4, 0, 50}},
        {"typed variant",
         {"emboss,light", "emboss_level,100"},
         {"emboss,shadow", "emboss_level,50"},
         PFX_FIELD(emboss_type),
         false,
         {1, 1, 2, 2}},
        {"kaleido neutral 256", {}, {"kaleido,100"}, PFX_FIELD(kaleido_size), false, {256, 182, 178, 100}},
        {"countour on, level", {}, {"countour,116"}, PFX_FIELD(countour_step), false, {16, 16, 16, 116}},
        {"countour on, switch", {}, {"countour,116"}, PFX_FIELD(countour), false, {0, 0, 0, 1}},
        {"countour off, level", {"countour,116"}, {}, PFX_FIELD(countour_step), false, {116, 116, 116, 16}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            const int32_t t = (int32_t[]){0, 24, 25, 50}[i];
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(t));
            // Each moment starts from a new fixture and a new selection, so the fields written by
            // one step cannot influence the next.
            SetUp();
            put(1, record(c.to));
            // Parsed into the live record before combo_select, since the morph starts from what
            // the channel holds at the selection.
            parse(&records[0], c.from);
            PFX_RUNTIME[0].autochange_fade = 1;
            PFX_RUNTIME[0].autochange_fade_delux = c.delux;
            combo_select(0, 1);
            PFX_RUNTIME[0].morph_elapsed = t;
            pfx_morph_step(0);
            EXPECT_EQ(pfx_field_get(&records[0], c.field), c.at[i]);
            TearDown();
        }
    }
}

TEST_F(ComboUse, GeneratorParametersDipThroughZero) {
    PfxSettings to = defaults();
    to.gen[1].speed = 20;
    put(1, to);
    records[0].gen[1].speed = 10;
    PFX_RUNTIME[0].autochange_fade = 1;
    combo_select(0, 1);
    // The first half runs down to zero and the second half up: at t = 24 the speed is 10 - 10 x 24
    // / 25 = 10 - 9 = 1, at 25 it is 0, and at 50 it is the target's 20.
    for (const auto& [t, speed] : {std::pair{0, 10}, {24, 1}, {25, 0}, {50, 20}}) {
        PFX_RUNTIME[0].morph_elapsed = t;
        pfx_morph_step(0);
        EXPECT_EQ(records[0].gen[1].speed, speed) << t;
    }
}

TEST_F(ComboUse, TheDeluxeFadeDrivesTheFadeLevelAndAnOutsidePositionHoldsTheMorphOpen) {
    put_red(1, 250);
    PFX_RUNTIME[0].autochange_fade = PFX_RUNTIME[0].autochange_fade_delux = 1;
    combo_select(0, 1);
    // The first tick works at t = 0, so the twenty-sixth works at t = 25 and the fade level is 25
    // x 255 / 50 = 127.
    tick(0, 26);
    EXPECT_EQ(records[0].fade_level, 25 * 255 / 50);
    PFX_RUNTIME[0].morph_pos_external = 1;
    PFX_RUNTIME[0].morph_pos = 255;
    // A hundred ticks are twice the morph's length, yet it stays open while the position comes
    // from outside; at 255 the record already shows the target's red level.
    tick(0, 100);
    EXPECT_TRUE(PFX_RUNTIME[0].morph_running);
    EXPECT_EQ(records[0].red_level, 250);
    PFX_RUNTIME[0].morph_pos_external = 0;
    // The time ran out while the position was held, so the first tick after letting go ends the
    // morph and returns the fade level to 0.
    tick(0);
    EXPECT_FALSE(PFX_RUNTIME[0].morph_running);
    EXPECT_EQ(records[0].fade_level, 0);
}

TEST_F(ComboUse, AutochangePingpongPlaysTheMarkedCombosBackAndForth) {
    for (int32_t slot : {2, 7, 130}) put_red(slot, slot);
    command(0, "apply,all,1");
    command(0, "autochange,on");
    command(0, "autochange_mode,pingpong");
    std::vector<int32_t> played;
    // The 299 ticks must bring exactly six changes, because one more or one fewer would alter the
    // length of the list.
    for (int32_t n = 0; n < 6 * 50 - 1; ++n) {
        const int32_t index = PFX_RUNTIME[0].autochange_index;
        tick(0);
        // Watches the index rather than the red level, since combo 130 plays twice in a row at the
        // turn and the level would not show the second time.
        if (PFX_RUNTIME[0].autochange_index != index) played.push_back(records[0].red_level);
    }
    EXPECT_EQ(played, (std::vector<int32_t>{2, 7, 130, 130, 7, 2}));
}

TEST_F(ComboUse, AutochangeWithNothingMarkedLeavesTheChannel) {
    put_red(2, 2);
    command(0, "autochange,on");
    // Cleared after the setup and the command, so a raised flag could come only from the ticks.
    PFX_PIPELINE_CHANGED = 0;
    // Slot 2 is filled but not marked: the clock counts on to 120 while the index stays at -1 and
    // the record keeps its default.
    tick(0, 120);
    EXPECT_EQ(PFX_RUNTIME[0].autochange_clock, 120);
    EXPECT_EQ(PFX_RUNTIME[0].autochange_index, -1);
    EXPECT_EQ(records[0].red_level, 255);
    EXPECT_EQ(PFX_PIPELINE_CHANGED, 0);
}

TEST_F(ComboUse, AChannelExchangeInMidMorphTakesTheMorphAlong) {
    put_red(1, 200);
    PFX_RUNTIME[0].autochange_fade = 1;
    combo_select(0, 1);
    tick(0, 10);
    const int32_t half_done = records[0].red_level;
    EXPECT_GT(half_done, 0);
    ModuleCall call{};
    pfx_dispatch(PFXCMD_SWAP01, &call);
    // The dispatcher exchanges the runtimes but leaves PFX_CHANNEL alone, so without this swap the
    // moved morph would write into the other record.
    std::swap(PFX_CHANNEL[0], PFX_CHANNEL[1]); // as the host exchanges the records
    EXPECT_FALSE(PFX_RUNTIME[0].morph_running);
    // Ten ticks before the exchange and forty after it make up the fifty of the morph. Channel 1
    // now points at records[0], which is why that record reaches 200 while records[1] keeps 255.
    tick(1, 40);
    EXPECT_FALSE(PFX_RUNTIME[1].morph_running);
    EXPECT_EQ(records[0].red_level, 200);
    EXPECT_EQ(records[1].red_level, 255);
}

} // namespace
} // namespace tv::test
