// Keys, knobs, MIDI controllers and the touch pad; parameter lines saved and parsed; the clip a row
// lets go.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "aviplay_fixture.h"
#include "control/midi_mapper.h"
#include "control/midi_store.h"
#include "gui/panel.h"
#include "gui/widgets.h"

namespace tv::test {
namespace {

class AviplayKeys : public AviplayTest {
  protected:
    void SetUp() override {
        AviplayTest::SetUp();
        write_clip("a.avi", 16, 8, counting_frames(20));
        list("0 q a.avi name=first group=g\n"
             "0 w a.avi name=second midi=36 group=g\n"
             "0 e a.avi name=broken\n"
             "7 q a.avi name=seventh\n"
             "35 q a.avi name=thirty_five\n");
        ASSERT_TRUE(open());
        harness_attach(&h, 0);
    }
    void TearDown() override {
        midi_store_clear();
        TOUCHPAD = TouchpadState{};
        AviplayTest::TearDown();
    }
};

TEST_F(AviplayKeys, DigitsAndModifiersChooseTheBankAndLettersItsClips) {
    const struct {
        uint8_t key;
        const char* mods;
        int bank;
    } cases[] = {{'7', "", 7},  {'3', "c", 13}, {'3', "a", 23}, {'3', "ca", 33}, {'3', "s", 43},
                 {'-', "", 42}, {'+', "", 43},  {'0', "", 0},   {'-', "", 99},   {'+', "", 0}};
    for (const auto& c : cases) {
        press(0, c.key, c.mods);
        EXPECT_EQ(st(0)->bank, c.bank) << c.key << c.mods;
    }
    press(0, 'W');
    EXPECT_STREQ(clip(st(0)->clip).name, "second");
    clip(2).failed = 1;
    press(0, 'E'); // a failed clip is skipped
    EXPECT_STREQ(clip(st(0)->clip).name, "second");
    press(0, 'Q', "s"); // with Shift a letter does nothing
    EXPECT_STREQ(clip(st(0)->clip).name, "second");
    press(0, '7');
    press(0, 'Q');
    EXPECT_STREQ(clip(st(0)->clip).name, "seventh");
    press(0, '5', "ca");
    press(0, 'Q');
    EXPECT_STREQ(clip(st(0)->clip).name, "thirty_five");
}

TEST_F(AviplayKeys, CtrlKeysActOnTheRowAndItsClip) {
    press(0, 'Q');
    ASSERT_EQ(st(0)->clip, 0);
    const struct {
        uint8_t key;
        int32_t AviplayState::*field;
        int32_t value;
    } holds[] = {{'W', &AviplayState::rewind_forward, 250}, {'Q', &AviplayState::rewind_backward, 500}};
    for (const auto& c : holds) {
        press(0, c.key, "c");
        EXPECT_EQ(st(0)->*c.field, c.value);
        harness_input(&h, 0, key(c.key, "c", INPUT_KEY_UP));
        EXPECT_EQ(st(0)->*c.field, 0);
    }
    press(0, 'T', "c");
    EXPECT_EQ(st(0)->rand_frame, 1);
    harness_input(&h, 0, key('T', "c", INPUT_KEY_UP));
    EXPECT_EQ(st(0)->rand_frame, 0);
    press(0, 'X', "c");
    EXPECT_EQ(st(0)->mouse_pos, 1);
    harness_input(&h, 0, key('X', "c", INPUT_KEY_UP));
    EXPECT_EQ(st(0)->mouse_pos, 0);
    press(0, 'E', "c");
    EXPECT_EQ(st(0)->keep_position, 1);
    press(0, 'P', "c");
    EXPECT_EQ(clip(0).pingpong, 1);
    press(0, 'L', "c");
    EXPECT_EQ(clip(0).loop, 0);
    press(0, 'G', "c");
    EXPECT_EQ(st(0)->group_timer, 10000);
    EXPECT_STREQ(st(0)->group_name, "g");
    press(0, 'G', "c");
    EXPECT_EQ(st(0)->group_timer, 0);
    // Ctrl+S appends the clip's line to the working folder's list, which only its owner may read.
    press(0, 'S', "c");
    press(0, 'S', "c");
    EXPECT_EQ(read_file("avi_list.txt"), "_ _ dat\\aviplay\\a.avi\n_ _ dat\\aviplay\\a.avi\n");
    struct stat info {};
    ASSERT_EQ(::stat("avi_list.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The space reverses at the position reached.
    tick_at(0, 400);
    press(0, ' ');
    EXPECT_EQ(st(0)->direction, 1);
    tick_at(0, 600);
    EXPECT_EQ(st(0)->position, 5);
}

TEST_F(AviplayKeys, KnobsAndControllersSteerSpeedGroupsAndClips) {
    InputEvent ev{};
    ev.type = INPUT_KNOBS;
    ev.knob_delta[0][0] = 100;
    ev.knob_changed[0][0] = 1;
    harness_input(&h, 0, ev);
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->speed, 128);
    ev.knob_delta[0][0] = -5;
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->speed, 123);
    ev = {};
    ev.type = INPUT_KNOBS;
    ev.knob_delta[0][2] = -3;
    ev.knob_changed[0][2] = 1;
    st(0)->group_timer = 9000;
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->group_interval, 9700);
    EXPECT_EQ(st(0)->group_timer, 9000);
    ev.lctrl = ev.ctrl = 1;
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->group_interval, 6700);
    EXPECT_EQ(st(0)->group_timer, 6700);
    ev.knob_delta[0][2] = -10;
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->group_interval, 100);
    // Controller 36 at 127 picks the clip set for it.
    ev = {};
    ev.type = INPUT_KNOBS;
    MIDI_CC_STATE.last_controller = 36;
    MIDI_CC_STATE.last_value = 100;
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->clip, -1);
    MIDI_CC_STATE.last_value = 127;
    harness_input(&h, 0, ev);
    EXPECT_STREQ(clip(st(0)->clip).name, "second");
    // The touch pad aimed at the row: x scratches back and forth, y offsets the position.
    ASSERT_TRUE(midi_store_map("midi_touchpad_x"));
    ASSERT_TRUE(midi_store_map("midi_touchpad_y"));
    MIDI_CC_STATE.last_value = 0;
    TOUCHPAD.on = TOUCHPAD.active = 1;
    TOUCHPAD.target_a = 0;
    ASSERT_TRUE(midi_touchpad_is_target(0));
    const struct {
        const char* key;
        int32_t v, forward, backward, offset;
    } pad[] = {{"midi_touchpad_x", 10, 0, 150, 0},  {"midi_touchpad_x", 62, 0, 0, 0},
               {"midi_touchpad_x", 66, 0, 0, 0},    {"midi_touchpad_x", 100, 99, 0, 0},
               {"midi_touchpad_y", 20, 99, 0, -27}, {"midi_touchpad_y", 60, 99, 0, 0},
               {"midi_touchpad_y", 120, 99, 0, 41}};
    for (const auto& c : pad) {
        midi_store_change(c.key, c.v);
        harness_input(&h, 0, ev);
        midi_store_frame_end();
        EXPECT_EQ(st(0)->rewind_forward, c.forward) << c.key << " " << c.v;
        EXPECT_EQ(st(0)->rewind_backward, c.backward) << c.key << " " << c.v;
        EXPECT_EQ(st(0)->offset, c.offset) << c.key << " " << c.v;
    }
}

TEST_F(AviplayKeys, SavedLinesParseBackAndUnknownClipsChangeNothing) {
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"nofile", "bank,0"}));
    parse(0, "file,Second");
    parse(0, "frame,7");
    parse(0, "noloop");
    parse(0, "pingpong");
    parse(0, "rand_frame");
    parse(0, "mouse_pos");
    parse(0, "bank,35");
    parse(0, "frame_rate,12.5");
    EXPECT_FLOAT_EQ(st(0)->reader.fps, 12.5f);
    tick_at(0, 0);
    parse(0, "rewind_backward,30");
    const std::vector<std::string> saved = harness_save(&h, 0);
    EXPECT_EQ(saved, (std::vector<std::string>{"file,dat\\aviplay\\a.avi", "frame,7", "dir_forward", "noloop",
                                               "pingpong", "rewind_backward,30", "rand_frame", "mouse_pos",
                                               "bank,35"}));
    // The saved path names the bank's first clip of that file.
    harness_attach(&h, 1);
    for (const std::string& line : saved) parse(1, line);
    EXPECT_EQ(st(1)->clip, 0);
    EXPECT_EQ(st(1)->bank, 35);
    EXPECT_EQ(st(1)->origin, 7);
    // A file no clip has changes nothing.
    parse(1, "file,nowhere");
    EXPECT_EQ(st(1)->clip, 0);
    // "prev" continues at the frame the row fetched last.
    st(1)->reader.last_requested = 12;
    parse(1, "file,seventh,prev");
    EXPECT_STREQ(clip(st(1)->clip).name, "seventh");
    EXPECT_EQ(st(1)->position, 12);
    // "load" appends a clip line.
    parse(1, "load,9 z A.avi name=Loaded");
    ASSERT_EQ(count(), 6);
    EXPECT_STREQ(clip(5).name, "loaded");
    EXPECT_EQ(clip(5).bank, 9);
}

TEST_F(AviplayKeys, NofileLetsTheClipGoAsASelectionDoes) {
    parse(0, "file,first");
    harness_attach(&h, 1);
    parse(1, "file,first");
    EXPECT_EQ(users(0), 2);
    EXPECT_NE(clip(0).stretch_table, nullptr);
    parse(0, "nofile");
    EXPECT_EQ(st(0)->clip, -1);
    EXPECT_EQ(st(0)->reader.open, 0);
    EXPECT_EQ(users(0), 1);
    EXPECT_NE(clip(0).stretch_table, nullptr); // row 1 still plays it
    parse(1, "nofile");
    EXPECT_EQ(users(0), 0);
    EXPECT_EQ(clip(0).stretch_table, nullptr);
    harness_render(&h, 1);
    EXPECT_EQ(pixel(1, 10, 10), 0u);
    // Re-attached after a channel copy, the row opens the clip again for itself.
    parse(0, "file,first");
    AviClip copy = st(0)->reader; // what a copy of the row's state holds
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_REATTACH, &call);
    EXPECT_EQ(users(0), 2);
    EXPECT_EQ(st(0)->reader.open, 1);
    EXPECT_NE(st(0)->reader.frames, copy.frames);
    // The copy's row lets the clip go.
    avi_close(&copy);
    std::atomic_ref<int32_t>(clip(0).users).fetch_sub(1);
}

// The panel acts on the state it is built over: the key grid selects the clip on its key of the bank
// (a failed clip is not taken), the digits choose the bank (a bank out of range from a saved state is
// kept inside the banks), the transport pauses, steps only while paused, plays, rewinds, sets the loop
// at the current frame and ejects.
TEST_F(AviplayKeys, ThePanelSelectsClipsAndBanksAndDrivesTheTransport) {
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_BUILD_PANEL, &call);
    ASSERT_NE(call.panel, nullptr);
    auto* edited = static_cast<AviplayState*>(call.state);
    IconGridWidget* grid = nullptr;
    BoxCbWidget* tens = nullptr;
    std::vector<ZonesWidget*> zones;
    for (const WidgetNode* n = call.panel->first; n; n = n->next) {
        if (n->kind == WK_ICON_GRID) grid = static_cast<IconGridWidget*>(n->record);
        if (n->kind == WK_BOX_CB) tens = static_cast<BoxCbWidget*>(n->record);
        if (n->kind == WK_ZONES) zones.push_back(static_cast<ZonesWidget*>(n->record));
    }
    ASSERT_TRUE(grid && tens);
    ASSERT_EQ(zones.size(), 2u);
    ZonesWidget& transport = *zones[0];
    ZonesWidget& units = *zones[1];
    clip(2).failed = 1;
    grid->click(2, 1, 0); // 'E': the broken clip
    EXPECT_EQ(edited->clip, -1);
    edited->group_timer = 500;
    grid->click(1, 1, 0); // 'W'
    ASSERT_EQ(edited->clip, 1);
    EXPECT_EQ(edited->group_timer, 0);
    EXPECT_EQ(clip(1).users, 1);

    transport.on_click(6); // a step while playing does nothing
    EXPECT_EQ(edited->step, 0);
    transport.on_click(4);
    EXPECT_EQ(edited->paused, 1);
    EXPECT_EQ(transport.state(4), 1);
    transport.on_click(6);
    transport.on_click(6);
    EXPECT_EQ(edited->step, 2);
    EXPECT_EQ(transport.state(6), 1); // lit for a few frames
    transport.on_click(3);
    EXPECT_EQ(edited->paused, 0);
    EXPECT_EQ(edited->direction, 0);
    transport.on_click(2);
    EXPECT_EQ(edited->direction, 1);
    transport.on_click(0);
    EXPECT_EQ(edited->rewind_backward, 500);
    transport.on_click(0);
    EXPECT_EQ(edited->rewind_backward, 0);
    edited->position = 10;
    transport.on_click(8);
    EXPECT_EQ(edited->loop_start, 10);
    edited->position = 11; // the loop keeps more than one frame
    transport.on_click(9);
    EXPECT_NE(edited->loop_end, 11);
    edited->position = 15;
    transport.on_click(9);
    EXPECT_EQ(edited->loop_end, 15);

    units.on_click(7);
    EXPECT_EQ(edited->bank, 7);
    tens->set(3);
    EXPECT_EQ(edited->bank, 37);
    edited->bank = 150; // as a saved state may leave it
    EXPECT_EQ(tens->get(), 9);
    EXPECT_EQ(units.state(9), 1);
    units.on_click(2);
    EXPECT_EQ(edited->bank, 92);

    transport.on_click(7); // eject
    EXPECT_EQ(edited->clip, -1);
    EXPECT_EQ(clip(1).users, 0);
    panel_release(call.panel);
}

} // namespace
} // namespace tv::test
