/*
 * Drives the mixer's keyboard handling without a keyboard. The helper builds a key-down event,
 * sets the current row and calls mixer_hotkeys; the tests then read back the globals that changed
 * and the events that were posted. That state lasts from one press to the next, so the steps
 * inside a test depend on their order, and the fixture resets only part of it around each test.
 * Time stands still except where a test writes SHOW_TIME_MS. Typed characters take a second path,
 * straight into mixer_type_char.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/mixer_keys.h"
#include "engine/show_clock.h"
#include "mixer/mixer_fixture.h"
#include "platform/input_devices.h"

namespace tv::test {
namespace {

class MixerKeys : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        COMMAND_LINE_MODE = COMMAND_LINE_ACTIVE = 0;
        TYPED_CHAR_HOOK = nullptr;
        RIGHT_KEY_TIME = 0;
        SHOW_TIME_MS = 1000;
    }
    // The hook and the preset texts are globals that outlive the fixture, so a test that left them
    // set would pass them on to later tests. The presets point at string literals, so there is
    // nothing to free.
    void TearDown() override {
        TYPED_CHAR_HOOK = nullptr;
        for (auto& p : PRESET_TEXTS) p = nullptr;
        MixerTest::TearDown();
    }
    // One key-down in a row with the given modifiers.
    static void press(int32_t row, uint8_t key, const char* mods = "") {
        // Starting from an empty event keeps modifiers of an earlier press from leaking in. Each
        // letter of mods sets one flag: "r" gives rctrl and with it ctrl, while "c" gives ctrl
        // with neither side set.
        INPUT_EVENT = InputEvent{};
        INPUT_EVENT.type = INPUT_KEY_DOWN;
        INPUT_EVENT.key = key;
        const std::string m = mods;
        INPUT_EVENT.shift = m.find('s') != std::string::npos;
        INPUT_EVENT.alt = m.find('a') != std::string::npos;
        INPUT_EVENT.lctrl = m.find('l') != std::string::npos;
        INPUT_EVENT.rctrl = m.find('r') != std::string::npos;
        INPUT_EVENT.ctrl = INPUT_EVENT.lctrl || INPUT_EVENT.rctrl || m.find('c') != std::string::npos;
        INPUT_EVENT.enter = m.find('e') != std::string::npos;
        CURRENT_ROW = row;
        mixer_hotkeys();
    }
    // Matches the whole "key,value" text against everything posted() returns, so an event from an
    // earlier press in the same test counts too.
    static bool was_posted(const std::string& text) {
        const auto p = posted();
        return std::find(p.begin(), p.end(), text) != p.end();
    }
};

TEST_F(MixerKeys, TransitionAndBlurHotkeysPostDoneEvents) {
    press(5, 'A');
    EXPECT_STREQ(MIXER.trans[0].name, "alfa");
    EXPECT_TRUE(was_posted("fader,alfa"));
    press(7, '3');
    EXPECT_STREQ(MIXER.trans[2].name, "stripe");
    EXPECT_TRUE(was_posted("fader3,stripe"));
    press(5, 'A', "s"); // with a modifier: no transition key
    press(2, 'Q');      // not a fader row
    EXPECT_STREQ(MIXER.trans[0].name, "alfa");
    const int32_t start = MIXER.blur_list_index;
    // Eight presses leave luma in every entry and the index back at its start, so the list is
    // filled as a ring.
    for (int i = 0; i < 8; ++i) press(5, 'C');
    for (auto& name : MIXER.blur_list) EXPECT_STREQ(name, "luma");
    EXPECT_EQ(MIXER.blur_list_index, start);
    EXPECT_STREQ(MIXER.blur_name, "luma");
    EXPECT_TRUE(was_posted("blur,luma"));
}

TEST_F(MixerKeys, RowSelectionAndRightArrowTiming) {
    const struct {
        uint8_t key;
        const char* mods;
        int32_t row;
    } cases[] = {
        {VKEY_DOWN, "", 0}, {VKEY_UP, "", 1}, {VKEY_LEFT, "", 5}, {VKEY_RIGHT, "", 2}, {VKEY_LEFT, "r", 6}};
    for (const auto& c : cases) {
        press(4, c.key, c.mods);
        EXPECT_EQ(CURRENT_ROW, c.row) << int(c.key);
    }
    SHOW_TIME_MS = 1000;
    press(0, VKEY_RIGHT, "r");
    EXPECT_EQ(CURRENT_ROW, 3);
    SHOW_TIME_MS = 1150;
    // Passing CURRENT_ROW keeps the row the last press chose, which press would otherwise
    // overwrite. With 150 ms between presses the row goes 3, 7, 3.
    press(CURRENT_ROW, VKEY_RIGHT, "r");
    EXPECT_EQ(CURRENT_ROW, 7);
    SHOW_TIME_MS = 1300;
    press(CURRENT_ROW, VKEY_RIGHT, "r");
    EXPECT_EQ(CURRENT_ROW, 3);
}

TEST_F(MixerKeys, RotationAndBorderKeys) {
    MIXER.fader[0].rotate_dir = 1;
    // Row 7 turns fader 0 here, and row 6 fader 1 below, although a digit on row 7 sets the
    // transition its number names.
    press(7, VKEY_HOME);
    EXPECT_EQ(MIXER.fader[0].invert, 1);
    EXPECT_EQ(MIXER.fader[0].rotate_dir, -1);
    EXPECT_EQ(MIXER.fader[2].invert, 0);
    MIXER.fader[1].rotate_add = 0;
    press(6, VKEY_INSERT, "s");
    EXPECT_EQ(MIXER.fader[1].rotate_add, 0);
    // Shift-insert at 0 and shift-delete at 255 must not wrap round the ends of the range. Delete
    // without shift puts rotate_add at 1 and rotate at 0.
    MIXER.fader[1].rotate_add = 255;
    press(6, VKEY_DELETE, "s");
    EXPECT_EQ(MIXER.fader[1].rotate_add, 255);
    press(6, VKEY_DELETE);
    EXPECT_EQ(MIXER.fader[1].rotate_add, 1);
    EXPECT_EQ(MIXER.fader[1].rotate, 0);
    const int32_t outline = MIXER.fader[0].outline, dir = MIXER.fader[0].outline_fade_dir;
    press(0, VKEY_PAUSE);
    EXPECT_EQ(MIXER.fader[0].outline, outline ^ 1);
    press(0, VKEY_PAUSE, "a");
    EXPECT_EQ(MIXER.fader[0].outline_fade_dir, -dir);
    const int32_t seq = MIXER.fader[1].seq_play;
    press(6, '0');
    EXPECT_EQ(MIXER.fader[1].seq_play, seq ^ 1);
}

TEST_F(MixerKeys, RightCtrlTable) {
    MIXER.time_distort_type = 0;
    press(5, 'T', "r");
    EXPECT_EQ(MIXER.time_distort_type, 1);
    press(5, 'U', "r");
    EXPECT_EQ(MIXER.time_distort_type, 3);
    press(5, 'U', "r");
    EXPECT_EQ(MIXER.time_distort_type, 0);
    press(5, 'G', "r");
    EXPECT_EQ(MIXER.gray, 1);
    press(5, 'B', "r");
    EXPECT_EQ(MONOSCOPE_ON, 1);
    press(5, '1', "r");
    EXPECT_EQ(DISPLAY_REBUILD_REQUEST.load(), 1);
    // The request stays raised after the key, and this fixture's SetUp does not lower it, so it is
    // cleared by hand.
    DISPLAY_REBUILD_REQUEST = 0;
    press(5, 'I', "r");
    EXPECT_EQ(COMMAND_LINE_MODE, 1);
    BROWSE_INDEX = 4;
    // One press has to undo several earlier ones: command line mode, test picture and gray go off,
    // and the browse index drops from 4 to 0.
    press(5, 'R', "r");
    EXPECT_EQ(COMMAND_LINE_MODE, 0);
    EXPECT_EQ(BROWSE_INDEX, 0);
    EXPECT_EQ(MONOSCOPE_ON, 0);
    EXPECT_EQ(MIXER.gray, 0);
    press(5, 'W', "r"); // no browse folder: nothing happens
    EXPECT_EQ(BROWSE_INDEX, 0);
}

TEST_F(MixerKeys, CommandLineCollectsAndRunsALine) {
    COMMAND_LINE_MODE = 1;
    press(5, 0, "e");
    EXPECT_EQ(COMMAND_LINE_ACTIVE, 1);
    EXPECT_EQ(TYPED_CHAR_HOOK, mixer_type_char);
    mixer_type_char(8); // backspace on an empty line
    EXPECT_STREQ(COMMAND_LINE_TEXT, "");
    for (char c : std::string("0,log,hello")) mixer_type_char(c);
    // Character 13 adds nothing to the text; the line is closed by the key event with enter set,
    // which also removes the hook.
    mixer_type_char(13);
    EXPECT_STREQ(COMMAND_LINE_TEXT, "0,log,hello");
    press(5, 'A'); // ignored while typing
    EXPECT_STRNE(MIXER.trans[0].name, "alfa");
    press(5, 0, "e");
    EXPECT_EQ(COMMAND_LINE_ACTIVE, 0);
    EXPECT_EQ(TYPED_CHAR_HOOK, nullptr);
    // At most 64 characters.
    COMMAND_LINE_TEXT[0] = 0;
    // Called directly, mixer_type_char still collects with the line closed; of 70 characters 64
    // stay.
    for (int i = 0; i < 70; ++i) mixer_type_char('x');
    EXPECT_EQ(std::string(COMMAND_LINE_TEXT).size(), 64u);
}

TEST_F(MixerKeys, PresetsPutSourcesOnRows) {
    PRESET_TEXTS[2] = "barok";
    press(2, VKEY_F1 + 2);
    EXPECT_EQ(LAYER_SLOTS[2].module, modules[1]);
    EXPECT_TRUE(was_posted("source,right,barok"));
    EXPECT_STREQ(LAYER_SLOTS[2].module_text, "");
    PRESET_TEXTS[0] = "grass";
    // Row 4 stands for both slots 0 and 1, so one preset key loads the two.
    press(4, VKEY_F1);
    EXPECT_EQ(LAYER_SLOTS[0].module, modules[0]);
    EXPECT_EQ(LAYER_SLOTS[1].module, modules[0]);
    PRESET_TEXTS[1] = "notloaded";
    // A preset naming a module that is not loaded must leave the slot's module as it was and no
    // text behind.
    const int32_t before = LAYER_SLOTS[0].module;
    press(0, VKEY_F1 + 1);
    EXPECT_EQ(LAYER_SLOTS[0].module, before);
    EXPECT_STREQ(LAYER_SLOTS[0].module_text, "");
    mixer_fader_key(9); // no such set: nothing
}

} // namespace
} // namespace tv::test
