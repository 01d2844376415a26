/*
 * Sends keyboard, knob and pointer events to channel 1 through pfx_dispatch and reads the fields
 * they change back from its record. The two large tests are tables: a row starts from fresh
 * defaults, runs its command lines, sends its events and compares one field, named by a PfxField.
 * The event's modifiers decide which group of keys or row of knobs answers, so many rows differ in
 * little else. The pointer, the MIDI state and the GUI flags are globals, which the tests put back
 * or clear so that later tests do not inherit them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/engine_settings.h"
#include "control/midi_store.h"
#include "gui/gui_flags.h"
#include "pfx_fixture.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "posteffects/pfx_input.h"
#include "posteffects/pfx_keywords.h"

namespace tv::test {
namespace {

// Modifiers by letter: r Right Ctrl, c Left Ctrl, a Left Alt, A Right Alt, s Shift.
InputEvent event(int32_t type, const std::string& mods) {
    // Zeroed first, so a caller fills in just the key or knob it means and the rest reads as
    // untouched.
    InputEvent ev{};
    ev.type = type;
    // Letters are matched with their case: "A" sets ralt and leaves lalt clear, "a" does the
    // reverse.
    ev.rctrl = mods.find('r') != std::string::npos;
    ev.lctrl = mods.find('c') != std::string::npos;
    ev.lalt = mods.find('a') != std::string::npos;
    ev.ralt = mods.find('A') != std::string::npos;
    ev.shift = mods.find('s') != std::string::npos;
    // The combined flags follow from the sides, so they have to be set after them. "rsa" thus
    // gives rctrl, lalt and shift as well as ctrl and alt.
    ev.ctrl = ev.rctrl || ev.lctrl;
    ev.alt = ev.lalt || ev.ralt;
    return ev;
}

// Adds the sending of events to the base fixture, whose two records stand for the channels.
class PfxInput : public PfxTest {
  public:
    // The MIDI store outlives a test, and the last test switches an entry of it on. The base
    // version must still be called, as it releases the buffers and detaches the records.
    void TearDown() override {
        midi_store_clear();
        PfxTest::TearDown();
    }
    // The layer number and the record must belong to the same channel. The event is taken by
    // value, so arg points to a copy that lives until the dispatch returns.
    void send(int32_t channel, InputEvent ev) {
        ModuleCall call{};
        call.layer = static_cast<uint8_t>(channel);
        call.layer_state = &records[channel];
        call.arg = &ev;
        pfx_dispatch(PFXCMD_INPUT, &call);
    }
    // Keys are given as characters, letters in upper case, and go to channel 1, so that channel 0
    // can show whether a press leaks across.
    void press(const std::string& mods, char key) {
        InputEvent ev = event(INPUT_KEY_DOWN, mods);
        ev.key = static_cast<uint8_t>(key);
        send(1, ev);
    }
    // The first index, 1, matches the channel the event is sent to. A delta can be sent with its
    // changed flag clear, which must leave the field alone.
    void knob(const std::string& mods, int32_t k, int8_t delta, bool changed = true) {
        InputEvent ev = event(INPUT_KNOBS, mods);
        ev.knob_delta[1][k] = delta;
        ev.knob_changed[1][k] = changed;
        send(1, ev);
    }
};

// The length of a row's after list is also its number of presses, so toggles and wraps show as a
// sequence: with three fonts the face goes 1, 2, 0.
TEST_F(PfxInput, KeysChangeWhatTheirGroupSays) {
    struct Case {
        const char* what;
        std::vector<std::string> start;
        // How many fonts and offset maps are present; with none, the keys that step through them
        // must leave the field at 0.
        int32_t fonts, offsets;
        const char* mods;
        char key;
        PfxField field;
        std::vector<int32_t> after; // the field after each press
    };
    // Stepping vertical3d_type down from 0 gives 4, and up from alfa_luma gives 0, so both ends of
    // its five types are covered. The emboss radio key switches the effect off on its second press
    // but leaves the type at 1, which is why the switch and the type have a row each.
    const Case cases[] = {
        {"emboss radio", {}, 0, 0, "rs", 'N', PFX_FIELD(emboss), {1, 0, 1}},
        {"emboss radio type", {}, 0, 0, "rs", 'N', PFX_FIELD(emboss_type), {1, 1, 1}},
        {"radio to another type", {"emboss,shadow"}, 0, 0, "rs", 'N', PFX_FIELD(emboss_type), {1, 1}},
        {"vertical3d_type down", {}, 0, 0, "rs", '1', PFX_FIELD(vertical3d_type), {4, 3}},
        {"vertical3d_type up",
         {"vertical3d_type,alfa_luma"},
         0,
         0,
         "rs",
         '2',
         PFX_FIELD(vertical3d_type),
         {0, 1}},
        {"font face, no fonts", {}, 0, 0, "r", '9', PFX_FIELD(font_face), {0, 0}},
        {"font face, three fonts", {}, 3, 0, "r", '9', PFX_FIELD(font_face), {1, 2, 0}},
        {"offset map, no maps", {}, 0, 0, "rs", 'Y', PFX_FIELD(offset_map), {0, 0}},
        {"offset map back", {}, 0, 2, "rs", 'Y', PFX_FIELD(offset_map), {1, 0}},
        {"offset map on", {}, 0, 2, "rs", 'U', PFX_FIELD(offset_map), {1, 0}},
        {"dither type needs dither", {}, 0, 0, "r", '3', PFX_FIELD(dither_type), {0}},
        {"dither type", {"dither,on"}, 0, 0, "r", '3', PFX_FIELD(dither_type), {2}},
        {"posterize clears threshold", {"trashhold,100"}, 0, 0, "r", 'A', PFX_FIELD(trashhold), {0, 0}},
        {"zoom2x and its target", {}, 0, 0, "r", 'X', PFX_FIELD(zoom2x_target), {1, 0}},
        {"lens radio", {"twirl,on"}, 0, 0, "r", '0', PFX_FIELD(twirl_mode), {0}},
        {"alt group, shift either way", {}, 0, 0, "rsa", 'O', PFX_FIELD(countour), {1, 0}},
        {"rctrl+shift+alt leaves group 2", {}, 0, 0, "rsa", 'H', PFX_FIELD(hue), {0}},
        {"rctrl+shift+alt in group 4", {}, 0, 0, "rsa", 'H', PFX_FIELD(histodistort), {1}},
        {"left ctrl alone", {}, 0, 0, "c", 'G', PFX_FIELD(gray), {0}},
        {"countour type wraps at 6",
         {"countour_type,dark_rgb"},
         0,
         0,
         "ra",
         'P',
         PFX_FIELD(countour_type),
         {0}},
        {"space: nega and strobo", {}, 0, 0, "rc", ' ', PFX_FIELD(nega), {1, 0}},
        {"space: strobo's fade", {}, 0, 0, "rc", ' ', PFX_FIELD(strobo_fade_dir), {1, 0}},
        {"screenshot asked", {}, 0, 0, "r", 'S', PFX_FIELD(screenshot_take), {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest calls SetUp once per test, not per row, so each row calls it by hand. It also
        // zeroes the font and map counts, which therefore must be set after it.
        SetUp();
        PFX_FONT_COUNT = c.fonts;
        PFX_OFFSET_COUNT = c.offsets;
        parse(&records[1], c.start, 1);
        std::vector<int32_t> after;
        for (size_t i = 0; i < c.after.size(); ++i) {
            press(c.mods, c.key);
            after.push_back(pfx_field_get(&records[1], c.field));
        }
        // Comparing the whole list shows the full sequence on a failure, not just the first wrong
        // press.
        EXPECT_EQ(after, c.after);
        // Compared byte by byte, so a press on channel 1 that changed any field of channel 0 fails
        // here.
        EXPECT_TRUE(same(records[0], defaults()));
        // The framework runs this once more after the last row, so releasing twice in a row has to
        // work.
        TearDown();
    }
}

// The reset has to end a running morph as well as restore the record, hence the flag set by hand
// beforehand.
TEST_F(PfxInput, TheResetKeyPutsTheDefaultsBack) {
    parse(&records[1], {"gray,on", "zoom,40"}, 1);
    PFX_RUNTIME[1].morph_running = 1;
    press("r", 'I');
    EXPECT_TRUE(same(records[1], defaults())) << differing_bytes(records[1], defaults());
    EXPECT_EQ(PFX_RUNTIME[1].morph_running, 0);
}

// Alt + right Ctrl + S asks for the fader snap; while a display shows the GUI it also marks faders 1
// and 2's map previews as showing map 1, so that they redraw once the snap wrote the map.
TEST_F(PfxInput, TheFaderSnapKeyMarksTheGuisMapPreviews) {
    for (uint8_t shown : {0, 1}) {
        SCOPED_TRACE(int(shown));
        GUI_SHOWN = shown;
        // The first pass leaves this at 1, so without clearing it the second pass could not tell
        // whether its press did anything.
        records[1].fader_snap = 0;
        // 4 differs from the mark of 1, so a preview that was not marked is recognisable. The
        // third entry must keep its 4 in both passes.
        GUI_FADER_MAP_SHOWN[0] = GUI_FADER_MAP_SHOWN[1] = GUI_FADER_MAP_SHOWN[2] = 4;
        press("ra", 'S');
        EXPECT_EQ(records[1].fader_snap, 1);
        const int32_t marked = shown ? 1 : 4;
        EXPECT_EQ(GUI_FADER_MAP_SHOWN[0], marked);
        EXPECT_EQ(GUI_FADER_MAP_SHOWN[1], marked);
        EXPECT_EQ(GUI_FADER_MAP_SHOWN[2], 4);
    }
    GUI_SHOWN = 0;
}

TEST_F(PfxInput, KnobsTurnTheFirstMatchingRow) {
    // A value no row uses as a preset. 0 would not do, since the blue colour row really presets 0.
    constexpr int32_t NO_PRESET = -1000;
    struct Case {
        const char* what;
        std::vector<std::string> start;
        const char* mods;
        int32_t knob;
        int8_t delta;
        bool changed;
        PfxField field;
        int32_t expect;
        int32_t preset = NO_PRESET; // the field's value before the turn
    };
    // The expected values carry the scale of each knob. Hue moves by 4 per step and wraps at 384:
    // 382 + 4 = 386 becomes 2, and 0 - 4 becomes 380. Left Ctrl makes the mosaic move by 4 as
    // well, 250 + 10 * 4 = 290. Other fields stop at a limit: countour_step 20 - 10 is held at 16,
    // shift_y -60 - 10 at -64 and gausian_size 230 + 20 at 239.
    const Case cases[] = {
        {"hue wraps up", {"hue,382"}, "r", 0, 1, true, PFX_FIELD(hue_level), 2},
        {"hue wraps down", {"hue,0"}, "r", 0, -1, true, PFX_FIELD(hue_level), 380},
        {"3dsphere byte wraps", {}, "s", 4, 1, true, PFX_FIELD(sphere3d), 0, 255},
        {"rctrl+shift+alt falls through to zoom",
         {"zoom_size,10"},
         "rsa",
         4,
         3,
         true,
         PFX_FIELD(zoom_size),
         13},
        {"its countour row is skipped",
         {"countour_step,20"},
         "rsa",
         4,
         3,
         true,
         PFX_FIELD(countour_step),
         20},
        {"countour step floor", {"countour_step,20"}, "rs", 4, -10, true, PFX_FIELD(countour_step), 16},
        {"changed flag clear", {"zoom_size,10"}, "", 4, 5, false, PFX_FIELD(zoom_size), 10},
        {"mosaic above 255 with left ctrl",
         {"mosaic_size,250"},
         "c",
         3,
         10,
         true,
         PFX_FIELD(mosaic_size),
         290},
        {"mosaic not below 0", {"mosaic_size,3"}, "", 3, -10, true, PFX_FIELD(mosaic_size), 0},
        {"blue colour by 16", {}, "a", 4, 2, true, PFX_FIELD(high_color_b), 32, 0},
        {"pos_x wraps in the frame", {}, "", 1, -1, true, PFX_FIELD(pos_x), 639},
        {"pos_y falls as the knob rises", {"pos_y,10"}, "", 2, 3, true, PFX_FIELD(pos_y), 7},
        {"shift_y clamped", {"shift_y,-60"}, "s", 2, 10, true, PFX_FIELD(shift_y), -64},
        {"threshold level while on", {"trashhold,250"}, "s", 0, 10, true, PFX_FIELD(trashhold_level), 255},
        {"posterize level while off",
         {"posterize_level,9"},
         "s",
         0,
         -10,
         true,
         PFX_FIELD(posterize_level),
         9},
        {"right alt: gaussian", {"gausian_size,230"}, "A", 1, 20, true, PFX_FIELD(gausian_size), 239},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back 640 x 480, on which the pos_x row relies: 0 - 1 wraps to 639.
        SetUp();
        parse(&records[1], c.start, 1);
        // Written straight into the field after the lines, so a preset wins over what they set.
        if (c.preset != NO_PRESET) pfx_field_set(&records[1], c.field, c.preset);
        knob(c.mods, c.knob, c.delta, c.changed);
        EXPECT_EQ(pfx_field_get(&records[1], c.field), c.expect);
        TearDown();
    }
}

TEST_F(PfxInput, ThePointerSteersZoom2xInsideItsRangeAndTheOutlineControlSetsTheStep) {
    InputPointer* p = mixer_pointer();
    // The pointer is shared state, so it is saved here and restored before the ASSERT below, whose
    // early return would otherwise leave it moved.
    const InputPointer before = *p;
    parse(&records[1], {"zoom2x,on", "zoom2x_mouse,on"}, 1);
    // Both coordinates lie outside the frame, one past each end, and must come back as 639 and 0.
    p->x = 5000;
    p->y = -3;
    send(1, event(INPUT_POINTER, ""));
    EXPECT_EQ(records[1].zoom2x_pos_x, FRAME_WIDTH - 1);
    EXPECT_EQ(records[1].zoom2x_pos_y, 0);
    *p = before;

    MidiMapEntry* outline = midi_map_find("midi_posteffects_outline");
    // An ASSERT, because the entry is dereferenced next.
    ASSERT_NE(outline, nullptr);
    outline->enabled = 1;
    outline->controller = 20;
    // The controller's value is taken as the step itself, not as a change to it: 100 gives 100,
    // while 5 is raised to the floor of 16.
    for (const auto& [value, step] : {std::pair{5, 16}, {100, 100}}) {
        MIDI_CC_STATE.value[20] = static_cast<uint8_t>(value);
        MIDI_CC_STATE.changed[20] = 1;
        send(1, event(INPUT_KNOBS, ""));
        EXPECT_EQ(records[1].countour_step, step);
    }
    // The controller still holds 100, but with its changed flag clear the step must keep the 40
    // set by hand. Otherwise an idle controller would override every other way of setting it.
    MIDI_CC_STATE.changed[20] = 0;
    records[1].countour_step = 40;
    send(1, event(INPUT_KNOBS, ""));
    EXPECT_EQ(records[1].countour_step, 40);
}

} // namespace
} // namespace tv::test
