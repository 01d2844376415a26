#include "control/midi_mapper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sstream>
#include <thread>

#include "base/file_fixture.h"
#include "control/midi_fixture.h"

namespace tv::test {
namespace {

using MidiMapper = MidiTest;

TEST_F(MidiMapper, TheMapHoldsItsKeysInTableOrder) {
    int count = 0;
    while (MIDI_MAP[count].key) ++count;
    EXPECT_EQ(count, MIDI_MAP_SIZE);
    EXPECT_STREQ(MIDI_MAP[0].key, "midi_mixer_xfade");
    EXPECT_STREQ(MIDI_MAP[20].key, "midi_mixer_row_start");
    EXPECT_STREQ(MIDI_MAP[21].key, "midi_mixer_fader_fmap");
    EXPECT_STREQ(MIDI_MAP[53].key, "midi_mixer_fader3_seq_delay");
    EXPECT_STREQ(MIDI_MAP[69].key, "midi_mixer_mouse_gen_dly");
    EXPECT_STREQ(MIDI_MAP[78].key, "midi_mixer_master_volume");
    EXPECT_STREQ(MIDI_MAP[93].key, "midi_touchpad_but12");
    EXPECT_STREQ(MIDI_MAP[97].key, "midi_relative_master");
}

TEST_F(MidiMapper, ControllersComeFromTheConfiguration) {
    configure({"midi_mixer_blur=20", "midi_mixer_xfade=blurctl", "blurctl=21", "midi_mixer_contrast",
               "midi_mixer_brightness=200", "midi_mixer_colorize=-3"});
    struct Case {
        const char* key;
        int32_t enabled, controller;
    } cases[] = {
        {"midi_mixer_blur", 1, 20},    {"midi_mixer_xfade", 1, 21},     // through the key its value names
        {"midi_mixer_contrast", 1, 0}, {"midi_mixer_brightness", 0, 0}, // outside 0..127: left off
        {"midi_mixer_colorize", 0, 0}, {"midi_mixer_tdistort", 0, 0},   // absent
        {"no_such_key", 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(midi_key_enabled(c.key), c.enabled) << c.key;
        EXPECT_EQ(midi_controller_of(c.key), c.controller) << c.key;
    }
    cc(21, 99);
    EXPECT_EQ(SEEN.changed_in_mixer, (std::vector<std::string>{"midi_mixer_xfade"}));
    EXPECT_EQ(midi_changed("midi_mixer_xfade"), 0); // only while the message is applied
    EXPECT_EQ(MIDI_CC_STATE.value[21], 99);
    EXPECT_EQ(MIDI_CC_STATE.last_controller, 21);
    EXPECT_EQ(MIDI_CC_STATE.last_value, 99);
}

// The accessors as a control reads them while its message is applied.
TEST_F(MidiMapper, AccessorsReadTheChangedControl) {
    configure({"midi_mixer_blur=7"});
    struct Case {
        uint8_t value;
        int32_t scaled, ranged;
    } cases[] = {{127, 255, 30}, {126, 252, 29}, {64, 128, 15}, {0, 0, 0}};
    for (const Case& c : cases) {
        MIDI_CC_STATE.value[7] = c.value;
        MIDI_CC_STATE.changed[7] = 1;
        int32_t scaled = -1, direct = -1, ranged = -1, flag = 0;
        uint8_t byte = 9, toggled = 1;
        midi_get_scaled("midi_mixer_blur", &scaled);
        midi_get_int("midi_mixer_blur", &direct);
        midi_get_range("midi_mixer_blur", &ranged, 0, 30);
        midi_get_byte("midi_mixer_blur", &byte);
        midi_toggle_int("midi_mixer_blur", &flag);
        midi_toggle_byte("midi_mixer_blur", &toggled);
        EXPECT_EQ(scaled, c.scaled);
        EXPECT_EQ(direct, c.value);
        EXPECT_EQ(ranged, c.ranged);
        EXPECT_EQ(byte, c.value);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(toggled, 0);
        EXPECT_EQ(midi_value("midi_mixer_blur"), c.value);
        // Unchanged, nothing is written.
        MIDI_CC_STATE.changed[7] = 0;
        midi_get_scaled("midi_mixer_blur", &scaled);
        EXPECT_EQ(scaled, c.scaled);
        EXPECT_EQ(midi_value("midi_mixer_blur"), -1);
    }
}

TEST_F(MidiMapper, RelativeBanksWriteTheRowsKnobs) {
    configure({"midi_relative_source1=16", "midi_relative_master=40", "midi_mixer_blur=18"});
    EXPECT_EQ(RELATIVE_BANKS[0].enabled, 1);
    EXPECT_EQ(RELATIVE_BANKS[0].base, 16);
    // Banks the configuration does not name stay off (they would take controllers 0..7 otherwise).
    EXPECT_EQ(RELATIVE_BANKS[1].enabled, 0);
    EXPECT_EQ(RELATIVE_BANKS[2].enabled, 0);
    struct Case {
        uint8_t controller, value;
        int32_t slot, delta;
    } cases[] = {{18, 66, 2, 2},   {18, 62, 2, -2}, {16, 0, 0, -64}, {16, 64, 0, -64}, {16, 65, 0, 1},
                 {23, 127, 7, 63}, {16, 1, 0, -63}, {47, 70, 31, 6}, {24, 70, -1, 0},  {3, 70, -1, 0}};
    for (const Case& c : cases) {
        SEEN.knobs_in_rows.clear();
        cc(c.controller, c.value);
        ASSERT_EQ(SEEN.knobs_in_rows.size(), 1u);
        std::vector<int8_t> expected(32, 0);
        if (c.slot >= 0) expected[c.slot] = static_cast<int8_t>(c.delta);
        EXPECT_EQ(SEEN.knobs_in_rows[0], expected) << int(c.controller) << " " << int(c.value);
        for (int i = 0; i < 32; ++i) EXPECT_EQ(INPUT_EVENT.knob_changed[i / 8][i % 8], i == c.slot ? 1 : 0);
        EXPECT_EQ(SEEN.types_in_rows.back(), INPUT_KNOBS);
    }
    // The mixer's controls still see a bank's controller.
    EXPECT_EQ(std::count(SEEN.changed_in_mixer.begin(), SEEN.changed_in_mixer.end(), "midi_mixer_blur"), 2);
    midi_knobs_clear();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(INPUT_EVENT.knob_changed[i / 8][i % 8] | INPUT_EVENT.knob_delta[i / 8][i % 8], 0);
}

TEST_F(MidiMapper, EveryMessageIsRecordedAsADoneMidiEvent) {
    configure({"midi_mixer_xfade=20", "midi_mixer_blur=20"});
    SHOW_TIME_MS = 1500;
    cc(20, 100);
    INPUT_EVENT.ctrl = INPUT_EVENT.lctrl = 1;
    INPUT_EVENT.shift = 1;
    cc(5, 7);
    INPUT_EVENT = InputEvent{};
    INPUT_EVENT.alt = INPUT_EVENT.ralt = 1;
    cc(0, 1); // controller 0 names no control here
    EXPECT_EQ(event_values("midi"),
              (std::vector<std::string>{"midi_mixer_xfade,100", "5,lctrlshift-7", "0,ralt-1"}));
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev) {
        EXPECT_EQ(e->time_ms, 1500);
        EXPECT_EQ(e->done, 1);
    }
}

// A producer thread fills the ring while the poll empties it: every message arrives once, in order;
// a full ring drops the newest message.
TEST_F(MidiMapper, TheRingCarriesMessagesAcrossThreadsAndDropsWhenFull) {
    configure({});
    for (int i = 0; i < MIDI_RING_SIZE - 1; ++i) ASSERT_TRUE(midi_ring_push(uint8_t(i % 128), 1));
    EXPECT_FALSE(midi_ring_push(1, 2));
    midi_ring_clear();
    uint8_t c, v;
    EXPECT_FALSE(midi_ring_pop(&c, &v));

    constexpr int TOTAL = 20000;
    std::atomic<bool> done{false};
    std::vector<int> sent;
    std::thread producer([&] {
        for (int i = 0; i < TOTAL; ++i)
            if (midi_ring_push(uint8_t(i % 128), uint8_t(i / 128 % 128))) sent.push_back(i);
        done = true;
    });
    std::vector<int> got;
    for (;;) {
        const bool finished = done.load();
        while (midi_ring_pop(&c, &v)) got.push_back(v * 128 + c);
        if (finished) break;
        std::this_thread::yield();
    }
    producer.join();
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], sent[i] % (128 * 128));
}

TEST_F(MidiMapper, TheControllerInputFeedsTheRingWithControllerChangesOnly) {
    configure({"midi_control_device=knobs", "midi_mixer_blur=21"});
    ASSERT_EQ(MIDI_ON, 1);
    ASSERT_EQ(MIDI_INPUT_COUNT, 1);
    const std::vector<std::vector<uint8_t>> messages = {
        {0xB0, 21, 50},  // taken
        {0xB5, 21, 51},  // taken: any channel
        {0xB0, 21},      // too short
        {0x90, 21, 52},  // a note
        {0xB0, 0x95, 1}, // a status byte where a data byte belongs
        {0xB0, 21, 200}, // a value past 127
    };
    for (const auto& m : messages) midi_fake_send(0, m);
    midi_fake_send(1, {0xB0, 21, 53}); // another port
    midi_poll();
    EXPECT_EQ(event_values("midi"), (std::vector<std::string>{"midi_mixer_blur,50", "midi_mixer_blur,51"}));
    input_midi_close_all();
    EXPECT_EQ(MIDI_ON, 0);
    EXPECT_EQ(MIDI_INPUT_COUNT, 0);
    midi_fake_send(0, {0xB0, 21, 54});
    midi_poll();
    EXPECT_EQ(event_values("midi").size(), 2u);
}

// Without an ALSA sequencer the configured input says so in one line and the mapper runs on.
TEST_F(MidiMapper, TheRtMidiBackendFailsWithOneLogLine) {
    if (::access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has an ALSA sequencer";
    midi_backend_select(MIDI_BACKEND_RTMIDI);
    testing::internal::CaptureStderr();
    configure({"midi_control_device=0", "midi_mixer_blur=21"});
    midi_poll();
    std::string out = testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u) << out;
    EXPECT_EQ(lines[0], "> midi_mapper < init");
    EXPECT_NE(lines[1].find("midi_control_device"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("ALSA sequencer"), std::string::npos) << lines[1];
    EXPECT_EQ(MIDI_ON, 0);
    EXPECT_EQ(midi_key_enabled("midi_mixer_blur"), 1);
    cc(21, 3);
    EXPECT_EQ(SEEN.changed_in_mixer, (std::vector<std::string>{"midi_mixer_blur"}));
}

TEST_F(MidiMapper, AControllerMapFileJoinsTheConfiguration) {
    TempFolder folder;
    write_file("dat/tarvelin/midi/map.txt",
               "# our controller\r\nmidi_mixer_xfade=10\nmidi_mixer_blur=11\n\n; off\nMIDI_TOUCHPAD_ON\n");
    configure({"midi_map=tarvelin\\midi\\map.txt", "midi_mixer_blur=30"});
    EXPECT_EQ(midi_controller_of("midi_mixer_xfade"), 10);
    EXPECT_EQ(midi_controller_of("midi_mixer_blur"), 30); // the configuration's own line wins
    EXPECT_EQ(TOUCHPAD.on, 1);
    // A map from outside dat/ is refused.
    config_clear();
    write_file("outside.txt", "midi_mixer_key_up=12\n");
    configure({"midi_map=../outside.txt"});
    EXPECT_EQ(midi_key_enabled("midi_mixer_key_up"), 0);
    config_clear();
    configure({"midi_map=/etc/passwd"});
    EXPECT_EQ(midi_key_enabled("midi_mixer_key_up"), 0);
}

// A map file sets the mapper's keys only: any other line is told with the map, its line and its key,
// and changes nothing, also a key that a map line's value names as holding its number.
TEST_F(MidiMapper, AControllerMapFileSetsTheMappersKeysOnly) {
    TempFolder folder;
    // A comment longer than a line, after a tab or blanks, is one comment too.
    write_file("dat/map.txt", "# keys\nmidi_mixer_xfade=10\nstate_dir=/tmp\n\t\nrecord=1\n"
                              "midi_mixer_blur=knob\nknob=12\nmidi_launch_device_out=7\n\t; tabbed\n"
                              "\t# " +
                                  std::string(600, 'c') + "\n \t;" + std::string(70000, 'c') +
                                  "\r\nmidi_mixer_key_up=12\n");
    testing::internal::CaptureStderr();
    configure({"midi_map=map.txt", "music=quelb.mp3"});
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(midi_controller_of("midi_mixer_xfade"), 10);
    EXPECT_EQ(midi_controller_of("midi_mixer_key_up"), 12);
    EXPECT_STREQ(config_text("midi_launch_device_out"), "7");
    EXPECT_FALSE(config_has("state_dir"));
    EXPECT_FALSE(config_has("record"));
    EXPECT_FALSE(config_has("knob"));
    EXPECT_NE(midi_controller_of("midi_mixer_blur"), 12);
    for (const char* told : {"map.txt line 3: \"state_dir\" is no key",
                             "map.txt line 5: \"record\" is no key", "map.txt line 7: \"knob\" is no key"})
        EXPECT_TRUE(contains(out, told)) << told << " in\n" << out;
    // A comment longer than a line is cut and told as such, and no piece of it is read as a key.
    for (const char* told : {"map.txt) >> line 10 is longer", "map.txt) >> line 11 is longer"})
        EXPECT_TRUE(contains(out, told)) << told << " in\n" << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6) << out; // init, three lines, two comments
}

// The mapper set up from a clean configuration that names dat/map.txt, written with the text; what
// it logged.
std::string configure_map(const std::string& text) {
    write_file("dat/map.txt", text);
    config_clear();
    testing::internal::CaptureStderr();
    config_add_line("midi_map=map.txt");
    midi_mapper_init();
    return testing::internal::GetCapturedStderr();
}

// A map line is one line however it is written: neither the rest of a long line nor what follows a
// control byte is read as a line of its own, no byte ends the reading early, and the lines after a
// long one keep their numbers.
TEST_F(MidiMapper, AControllerMapLineIsOneLineHoweverItIsWritten) {
    struct Case {
        std::string text;
        const char* told;
        int32_t blur; // the controller of midi_mixer_blur, -1 off
    } cases[] = {
        {std::string(255, 'x') + "midi_touchpad_on\nmidi_mixer_blur=4\n", "map.txt line 1: \"xxx", 4},
        {"midi_mixer_blur=11" + std::string(300, ' ') + "midi_touchpad_on\n", "line 1 is longer than 255",
         11},
        {"state_dir=/x\x0f"
         "midi_touchpad_on\n\x0f"
         "midi_mixer_blur=5\n",
         "map.txt line 1: \"state_dir\" ", 5},
        {std::string("midi_mixer_blur=6\0", 18) + "midi_touchpad_on\n", "control bytes skipped", 6},
        {"# " + std::string(400, 'c') + "\n\nrecord=1\nmidi_mixer_blur=7\n", "map.txt line 3: \"record\" ",
         7},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string out = configure_map(c.text);
        EXPECT_TRUE(contains(out, c.told)) << c.told << " in\n" << out;
        EXPECT_EQ(midi_key_enabled("midi_mixer_blur") ? midi_controller_of("midi_mixer_blur") : -1, c.blur)
            << out;
        EXPECT_FALSE(config_has("midi_touchpad_on")) << out;
        EXPECT_EQ(TOUCHPAD.on, 0);
        EXPECT_FALSE(config_has("state_dir"));
        EXPECT_FALSE(config_has("record"));
    }
}

// A key that is no key of the map because of a tab or a blank in it is quoted, its tab shown, so that
// the log says why: the line is left out as any other foreign key's.
TEST_F(MidiMapper, AForeignKeyIsQuotedSoThatItsTabsShow) {
    const struct {
        const char* text;
        const char* told; // the whole notice after "> midi_mapper < "
    } cases[] = {
        {"midi_mixer_blur\t=5\n",
         "map.txt line 1: \"midi_mixer_blur\\t\" is no key of a controller map; left out"},
        {"\tmidi_mixer_blur=5\n",
         "map.txt line 1: \"\\tmidi_mixer_blur\" is no key of a controller map; left out"},
        {"# blur\nmidi mixer blur=5\n",
         "map.txt line 2: \"midi mixer blur\" is no key of a controller map; left out"},
        {"state_dir\t\t=x\n", "map.txt line 1: \"state_dir\\t\\t\" is no key of a controller map; left out"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string out = configure_map(c.text);
        EXPECT_TRUE(contains(out, std::string("> midi_mapper < ") + c.told + "\n")) << c.told << " in\n"
                                                                                    << out;
        EXPECT_EQ(midi_key_enabled("midi_mixer_blur"), 0) << out;
        EXPECT_FALSE(config_has("state_dir"));
    }
}

// The touch pad: x 1, y 2, on/off 3, buttons 10..21.
class Touchpad : public MidiTest {
  protected:
    void SetUp() override {
        MidiTest::SetUp();
        configure({"midi_touchpad_on", "midi_touchpad_x=1", "midi_touchpad_y=2", "midi_touchpad_onoff=3",
                   "midi_touchpad_but1=10", "midi_touchpad_but2=11", "midi_touchpad_but3=12",
                   "midi_touchpad_but4=13", "midi_touchpad_but5=14", "midi_touchpad_but6=15",
                   "midi_touchpad_but7=16", "midi_touchpad_but8=17", "midi_touchpad_but9=18",
                   "midi_touchpad_but10=19", "midi_touchpad_but11=20", "midi_touchpad_but12=21"});
        cc(3, 127);
    }
    // A button press acts with the next message.
    void press(int button) {
        cc(uint8_t(9 + button), 127);
        cc(uint8_t(9 + button), 0);
    }
};

TEST_F(Touchpad, ModesSteerTheirMixerVariables) {
    EXPECT_EQ(TOUCHPAD.mode, 1);
    EXPECT_EQ(TOUCHPAD.active, 1);
    struct Case {
        int button; // 0: stay in the mode
        int mode;
        const char* x_var;
        int32_t x_value;
        const char* y_var;
        int32_t y_value;
    } cases[] = {
        {1, 1, "cross_fade2", 200, "cross_fade", 200},
        {2, 2, "brightness", 100, "contrast", 100},
        {3, 3, "colorize_color", 200, "colorize", 100},
        {4, 4, "blur", 100, "time_distort", 100},
        {6, 7, "effect_row_pos_add", 100, "effect_row_start_add", 100},
        {6, 8, nullptr, 0, "effect_row_size", 100},
        {5, 5, nullptr, 0, nullptr, 0},
        {5, 6, "key_down", 200, "key_up", 200},
        {7, 9, "cross_fade3", 200, nullptr, 0},
        {8, 0, nullptr, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        press(c.button);
        ASSERT_EQ(TOUCHPAD.mode, c.mode) << c.button;
        SEEN.vars.clear();
        cc(1, 100);
        cc(2, 100);
        std::map<std::string, int32_t> expected;
        if (c.x_var) expected[c.x_var] = c.x_value;
        if (c.y_var) expected[c.y_var] = c.y_value;
        if (c.mode == 5) continue; // the pointer: below
        EXPECT_EQ(SEEN.vars, expected) << "mode " << c.mode;
    }
    // Switched off, the axes drive nothing and a button waits.
    cc(3, 0);
    SEEN.vars.clear();
    cc(1, 50);
    EXPECT_TRUE(SEEN.vars.empty());
}

// Mode 5 moves the pointer over the whole frame, posts it and routes it to the current row.
TEST_F(Touchpad, PointerModeReachesTheWholeFrame) {
    FRAME_WIDTH = 1280;
    FRAME_HEIGHT = 720;
    press(5);
    ASSERT_EQ(TOUCHPAD.mode, 5);
    const int routes = SEEN.routes;
    struct Case {
        uint8_t controller, value;
        int32_t x, y;
    } cases[] = {{1, 127, 1279, 0}, {2, 0, 1279, 719}, {1, 0, 0, 719}, {2, 127, 0, 0}, {2, 64, 0, 357}};
    for (const Case& c : cases) {
        cc(c.controller, c.value);
        EXPECT_EQ(ENGINE_POINTER.x, c.x);
        EXPECT_EQ(ENGINE_POINTER.y, c.y);
        EXPECT_EQ(SEEN.types_in_rows.back(), INPUT_POINTER);
    }
    EXPECT_EQ(SEEN.routes - routes, 5);
    EXPECT_EQ(event_values("mouse_position"),
              (std::vector<std::string>{"1279,0", "1279,719", "0,719", "0,0", "0,357"}));
}

// Button 9 twice: first target A aims at row 0 (the picture modules), then the aim moves to target B
// (the posteffects), which read the raw axes.
TEST_F(Touchpad, TargetButtonsMoveTheAimFromAToB) {
    press(9);
    EXPECT_EQ(TOUCHPAD.mode, 10);
    EXPECT_EQ(TOUCHPAD.target_a, 0);
    EXPECT_EQ(TOUCHPAD.target_b, -1);
    EXPECT_EQ(midi_touchpad_is_target(0), 1);
    EXPECT_EQ(midi_touchpad_is_target(1), 0);
    cc(1, 90);
    cc(2, 30);
    EXPECT_EQ(TOUCHPAD.x, 90);
    EXPECT_EQ(TOUCHPAD.y, 30);
    int32_t level = -5;
    EXPECT_EQ(midi_touchpad_axis(0, &level, MIDI_TOUCHPAD_AXIS_X, 0, 254), 1);
    EXPECT_EQ(level, -5); // target B is not aimed yet
    press(9);
    EXPECT_EQ(TOUCHPAD.target_a, -1);
    EXPECT_EQ(TOUCHPAD.target_b, 0);
    EXPECT_EQ(midi_touchpad_is_target(0), 0);
    EXPECT_EQ(midi_touchpad_axis(0, &level, MIDI_TOUCHPAD_AXIS_X, 0, 254), 1);
    EXPECT_EQ(level, 180);
    EXPECT_EQ(midi_touchpad_axis(0, &level, MIDI_TOUCHPAD_AXIS_Y, 10, 137), 1);
    EXPECT_EQ(level, 40);
    EXPECT_EQ(midi_touchpad_axis(1, &level, MIDI_TOUCHPAD_AXIS_Y, 0, 1), 1);
    EXPECT_EQ(level, 40);
    EXPECT_EQ(midi_touchpad_axis(0, &level, 50, 0, 1), 0);
    // Button 12 aims target A at the master row; a mode button clears both aims.
    press(12);
    EXPECT_EQ(TOUCHPAD.mode, 13);
    EXPECT_EQ(TOUCHPAD.target_a, 3);
    press(1);
    EXPECT_EQ(TOUCHPAD.target_a, -1);
    EXPECT_EQ(TOUCHPAD.target_b, -1);
}

} // namespace
} // namespace tv::test
