/*
 * Drives the setup screen with queued keys, direct calls of its callbacks and a show clock set by
 * hand, then checks the glyph and colour cells, the state variables and the process starts that
 * follow. The SetupScreen fixture swaps SETUP_SPAWN for fake_spawn, so a start only leaves an
 * entry in SPAWNS. QUIT_STATE, SETUP_ACTION and SETUP_CONFIRMED are globals that carry a choice
 * from one call to the next, so the fixture sets them before its tests. The last test does without
 * the fixture and draws into the bitmap of a window it creates itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gui/setup/config_schema.h"
#include "gui/setup/setup_main.h"
#include "gui/setup/setup_pages.h"
#include "gui_fixture.h"
#include "os/instance_lock.h"
#include "os/video_thread.h"
#include "platform/windows.h"

namespace tv {
namespace {

// One attempted start, noted even when it fails. lock_held is sampled inside the spawn call, so it
// tells whether the lock was given up before the start and not merely after it.
struct Spawned {
    std::string path;
    std::vector<std::string> argv;
    bool lock_held;
};
std::vector<Spawned> SPAWNS;
bool SPAWN_FAILS = false;

int fake_spawn(const char* path, const std::vector<std::string>& argv, std::string* error) {
    SPAWNS.push_back({path, argv, instance_lock_held()});
    if (SPAWN_FAILS) {
        if (error) *error = "no such program";
        return -1;
    }
    return 4242;
}

// The setup screen as the setup loop starts it: its panel built and open, the instance lock held.
class SetupScreen : public test::GuiTest {
  protected:
    void SetUp() override {
        ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
        GuiTest::SetUp();
        setup_main_build(0);
        ASSERT_EQ(instance_lock_take(INSTANCE_NAME), INSTANCE_TAKEN);
        saved_spawn = SETUP_SPAWN;
        SETUP_SPAWN = fake_spawn;
        SPAWNS.clear();
        SPAWN_FAILS = false;
        PROGRAM_PATH = "/proc/self/exe";
        QUIT_STATE = 0;
        SETUP_ACTION = 0;
        SETUP_CONFIRMED = 1;
        config_clear();
        input_reset();
        INTERACTIVE = 1;
        GUI_SHOWN = 1;
    }
    void TearDown() override {
        // A test may end with the lock already given up, as after a successful start, so this also
        // runs with no lock to release.
        instance_lock_release();
        SETUP_SPAWN = saved_spawn;
        GUI_SHOWN = 0;
        QUIT_STATE = 0;
        GuiTest::TearDown();
    }
    SetupSpawn saved_spawn = nullptr;
    // One key pressed and released through the key processing, as the setup loop hands it over.
    void press(uint8_t vk, uint8_t scan) {
        KEY_QUEUE[KEY_QUEUE_COUNT++] = KeyQueueEntry{1, scan, 0, vk};
        KEY_QUEUE[KEY_QUEUE_COUNT++] = KeyQueueEntry{0, scan, 0, vk};
        input_keyboard_poll();
    }
    // Reads the glyphs wanted in n cells of row cy, so text can be checked without decoding
    // pixels. Cells lie row after row: if from + n passes CELLS.cols, the string runs on into the
    // next row.
    std::string row_glyphs(int32_t cy, int32_t from, int32_t n) {
        std::string s;
        for (int32_t x = from; x < from + n; ++x) s += char(CELLS.want_char[cy * CELLS.cols + x]);
        return s;
    }
};

TEST_F(SetupScreen, DigitKeysStartTheShowAfterTheLockIsGivenUp) {
    struct Case {
        uint8_t vk, scan;
        const char* argument; // null: nothing happens
    } cases[] = {{'3', 4, nullptr}, {'A', 30, nullptr}, {'1', 2, "1"}, {'0', 11, "0"}, {'2', 3, "2"}};
    for (const Case& c : cases) {
        // SETUP_CONFIRMED is not reset with these: SetUp left it at 1, so '1' shows that a start
        // clears it, and '0' and '2' then start with it at 0.
        SPAWNS.clear();
        QUIT_STATE = 0;
        SETUP_ACTION = 0;
        if (!instance_lock_held()) ASSERT_EQ(instance_lock_take(INSTANCE_NAME), INSTANCE_TAKEN);
        press(c.vk, c.scan);
        if (!c.argument) {
            EXPECT_TRUE(SPAWNS.empty()) << c.vk;
            EXPECT_EQ(QUIT_STATE.load(), 0);
            EXPECT_TRUE(instance_lock_held());
            continue;
        }
        ASSERT_EQ(SPAWNS.size(), 1u) << c.vk;
        EXPECT_EQ(SPAWNS[0].path, "/proc/self/exe");
        EXPECT_EQ(SPAWNS[0].argv, (std::vector<std::string>{"tarvelin", c.argument}));
        EXPECT_FALSE(SPAWNS[0].lock_held) << "the new process must find the lock free";
        EXPECT_EQ(QUIT_STATE.load(), 2);
        EXPECT_EQ(SETUP_ACTION, 3);
        EXPECT_EQ(SETUP_CONFIRMED, 0);
    }
}

TEST_F(SetupScreen, KeysWhileAWidgetHoldsThePointerAndFailedStartsKeepTheSetup) {
    GUI_CAPTURE.held = 1;
    setup_main_keys(WIDGET_INPUT, &SETUP_MAIN_KEYS);
    GUI_MOUSE.mode = GUI_IN_KEY;
    GUI_MOUSE.key = '1';
    setup_main_keys(WIDGET_INPUT, &SETUP_MAIN_KEYS);
    EXPECT_TRUE(SPAWNS.empty());
    GUI_CAPTURE.held = 0;
    // The key is still '1' and the capture is gone, so here the mode alone keeps the hook from
    // starting the show.
    GUI_MOUSE.mode = GUI_IN_POINTER;
    setup_main_keys(WIDGET_INPUT, &SETUP_MAIN_KEYS);
    EXPECT_TRUE(SPAWNS.empty());
    // A start that fails is logged and the setup stays, holding the lock again.
    SPAWN_FAILS = true;
    testing::internal::CaptureStderr();
    press('0', 11);
    // Fetched before the assertion below, which on failure would leave the test with stderr still
    // captured.
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(SPAWNS.size(), 1u);
    EXPECT_NE(err.find("!! error starting the show with \"0\": no such program !!"), std::string::npos)
        << err;
    EXPECT_EQ(QUIT_STATE.load(), 0);
    EXPECT_EQ(SETUP_ACTION, 0);
    EXPECT_TRUE(instance_lock_held());
}

TEST_F(SetupScreen, TheModeLineCyclesItsColoursAndTheCreditsStay) {
    SHOW_TIME_MS = 1000;
    gui_draw(surface.data(), 4096);
    const std::string mode = row_glyphs(4, 2, 36), credits = row_glyphs(2, 1, 46);
    EXPECT_EQ(mode, "[0]--( WINDOWED  |  [1]-( FULLSCREEN");
    EXPECT_EQ(credits, " QUELB - music by ZU K LORA - image by MORVAX ");
    EXPECT_EQ(row_glyphs(6, 34, 13), "SHOWCASE 2025");
    std::vector<uint8_t> colours(CELLS.want_colour + 4 * 128 + 2, CELLS.want_colour + 4 * 128 + 38);
    // |1000| mod 8 = 0: the first character takes the cycle's first colour.
    EXPECT_EQ(colours[0], SETUP_COLOURS[0]);
    // The cycle has eight colours and moves on by one per character: (0 + 9) mod 8 = 1.
    EXPECT_EQ(colours[9], SETUP_COLOURS[1]);
    SHOW_TIME_MS = 1003;
    gui_draw(surface.data(), 4096);
    EXPECT_EQ(row_glyphs(4, 2, 36), mode);
    EXPECT_EQ(row_glyphs(2, 1, 46), credits);
    EXPECT_EQ(CELLS.want_colour[4 * 128 + 2], SETUP_COLOURS[3]);
    EXPECT_NE(std::vector<uint8_t>(CELLS.want_colour + 4 * 128 + 2, CELLS.want_colour + 4 * 128 + 38),
              colours);
    // The cycle's start never overflows at the clock's extremes.
    EXPECT_EQ(setup_cycle_start(-9), 1u);
    // The magnitude of INT32_MIN, 2147483648, does not fit an int32_t; it is a multiple of 8,
    // which gives 0, while INT32_MAX, 2147483647, leaves 7.
    EXPECT_EQ(setup_cycle_start(INT32_MIN), 0u);
    EXPECT_EQ(setup_cycle_start(INT32_MAX), 7u);
}

TEST_F(SetupScreen, ExitActionsPromptExpireAndRunWhenConfirmed) {
    SETUP_CONFIRMED = 0;
    SHOW_TIME_MS = 5000;
    // Choice 1 is kept as SETUP_ACTION 2, and 0 means that no action is pending. Unconfirmed, it
    // only waits.
    setup_choose_action(1);
    EXPECT_EQ(SETUP_ACTION, 2);
    setup_choose_action(0); // one at a time
    EXPECT_EQ(SETUP_ACTION, 2);
    std::string text = setup_main_text(nullptr, nullptr);
    EXPECT_NE(text.find("#S"), std::string::npos);
    EXPECT_NE(text.find("#08#~40~"), std::string::npos); // the prompt's frames as glyph numbers, "(" = 40
    // One millisecond past the timeout, counted from the choice at 5000. The clock alone changes
    // nothing: the text callback notices the expiry when it is next called.
    SHOW_TIME_MS = 5000 + SETUP_ACTION_TIMEOUT_MS + 1;
    text = setup_main_text(nullptr, nullptr);
    EXPECT_EQ(SETUP_ACTION, 0);
    EXPECT_EQ(text, std::string(29, ' '));
    // A quit asked through the window becomes the forget-and-exit question; confirmed, it ends the setup.
    QUIT_STATE = 1;
    setup_main_text(nullptr, nullptr);
    EXPECT_EQ(SETUP_ACTION, 3);
    SETUP_CONFIRMED = 1;
    // The text callback also carries out the pending action, so the confirmation takes effect with
    // this call.
    setup_main_text(nullptr, nullptr);
    EXPECT_EQ(QUIT_STATE.load(), 2);
    EXPECT_TRUE(SPAWNS.empty());
    // Save and run: the configuration file name goes to the new process as one argument.
    QUIT_STATE = 0;
    SETUP_ACTION = 2;
    SETUP_ACTION_TIME = SHOW_TIME_MS.load();
    // A shell would break this name at the spaces and the semicolon; as one argv entry it arrives
    // whole.
    CONFIG_NAME = "my show.cfg; rm -rf x";
    testing::internal::CaptureStderr();
    setup_main_text(nullptr, nullptr);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(SPAWNS.size(), 1u);
    EXPECT_EQ(SPAWNS[0].argv, (std::vector<std::string>{"tarvelin", "my show.cfg; rm -rf x"}));
    CONFIG_NAME.clear();
}

TEST_F(SetupScreen, ReportPageUnrollsAndTheTabsSwitchPages) {
    config_schema_reset();
    config_add_line("avi_dir=/no/such/folder");
    config_desc_load_all();
    SETUP_PAGE = 0;
    SHOW_TIME_MS = 100;
    setup_page_switch(SETUP_REPORT_PAGE);
    EXPECT_EQ(SETUP_PAGE, SETUP_REPORT_PAGE);
    EXPECT_EQ(SETUP_PAGES[4].visible, 1);
    EXPECT_EQ(SETUP_PAGES[0].visible, 0);
    EXPECT_EQ(CONFIG_ERROR_COUNT, 1);
    struct Step {
        // One row at once and one more per 40 ms, at most 71: 39 / 40 + 1 = 1, 400 / 40 + 1 = 11,
        // 2799 / 40 + 1 = 70, and 5000 / 40 + 1 = 126 is cut to 71.
        int32_t time, rows;
    } steps[] = {{100, 1}, {100 + 39, 1}, {100 + 400, 11}, {100 + 2799, 70}, {100 + 5000, 71}};
    for (const Step& s : steps) {
        SHOW_TIME_MS = s.time;
        setup_report_page(0, 0, &SETUP_PAGE_FRAME);
        EXPECT_EQ(CONFIG_REPORT_ROWS, s.rows) << s.time;
        // The frame's glyph at column 2 of the top row, nothing above it.
        const int32_t top = 71 - s.rows;
        // The frame's last row stays at 70 while its top climbs: row 70 for one row, row 60 for
        // 11, row 0 for all 71.
        EXPECT_EQ(CELLS.want_char[top * 128 + 2], 147) << s.time;
        if (top > 0) EXPECT_EQ(CELLS.want_char[(top - 1) * 128 + 2], ' ') << s.time;
    }
    // The report's first line at the frame's top row.
    EXPECT_EQ(row_glyphs(0, 5, 11), "*** CONFIG ");
    setup_page_switch(1);
    setup_report_page(0, 0, &SETUP_PAGE_FRAME);
    // Row 70 belonged to the frame at every step above, so a blank here means that the frame is
    // gone.
    EXPECT_EQ(CELLS.want_char[70 * 128 + 2], ' ') << "off the report page the area is blank";
}

TEST_F(SetupScreen, MidiLearningTakesTheControllerSeenSixTimes) {
    config_schema_reset();
    ConfigKeyDesc* row = config_find_desc(CONFIG_MIDI_MIXER, "midi_mixer_blur");
    ASSERT_NE(row, nullptr);
    SetupMidiMonitor& m = SETUP_MIDI;
    m = SetupMidiMonitor{};
    m.learning = 1;
    m.learn_reference = 100;
    m.learn_key = row;
    m.count = 7;
    // Seven messages from controller 33, stamped 101 to 107 and so all after the reference of 100;
    // six are needed for a match.
    for (int i = 0; i < 7; ++i) m.messages[i] = SetupMidiMessage{33, uint8_t(i), 0, 101 + i, nullptr};
    m.messages[5].stamp = 90; // one of the six newest from before the reference
    EXPECT_FALSE(setup_midi_learn());
    m.messages[5].stamp = 120;
    m.messages[2].controller = 34;
    EXPECT_FALSE(setup_midi_learn());
    m.messages[2].controller = 33;
    EXPECT_TRUE(setup_midi_learn());
    EXPECT_EQ(row->value, 33);
    EXPECT_EQ(row->enabled, 1);
    EXPECT_EQ(m.learning, 0);
    // Named by the row that carries the controller.
    m.devices = 1;
    m.counter = 1;
    // The learned row now holds 33, which is the controller of message 0, so the message's null
    // key becomes that row's name.
    setup_midi_names(WIDGET_UPDATE);
    EXPECT_STREQ(m.messages[0].key, "midi_mixer_blur");
    m = SetupMidiMonitor{};
    config_schema_reset();
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// The setup window's bitmap holds the whole GUI surface even for a small frame, and every copy to
// the window empties the list of changed rectangles.
TEST(SetupSurface, TheBitmapHoldsTheGuiSurfaceWhateverTheFrameSize) {
    test::TempFolder folder;
    test::write_file("dat/tarvelin/gui/guidev4.fnt", test::gui_test_font());
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    GUI_WINDOWED = 1;
    if (window_create_gui_windowed(1) != 0) GTEST_SKIP() << "no SDL video driver";
    window_place_gui(1);
    ASSERT_EQ(GUI_DIB_READY, 1);
    EXPECT_EQ(GUI_DIB.width, 1024);
    EXPECT_EQ(GUI_DIB.height, 768);
    // The window shows only this part, 48 x 9 cells of 8 pixels; the GUI still draws into the
    // whole bitmap.
    EXPECT_EQ(GUI_DIB.shown_w, 384);
    EXPECT_EQ(GUI_DIB.shown_h, 72);
    gui_init(0);
    FULL_REDRAW = 0;
    DIRTY_COUNT = 0;
    // Something at the surface's far corner: drawn inside the bitmap.
    const uint8_t white[3] = {255, 255, 255};
    gui_draw(GUI_DIB.bits, GUI_DIB.width * 4);
    gui_fill_rect(1000, 750, 20, 10, white);
    // The rectangle covers 1000..1019 by 750..759, so this is its last pixel: inside 1024 x 768
    // but far outside the 160 x 120 frame.
    EXPECT_EQ(GUI_DIB.bits[size_t(759) * 1024 + 1019], 0xFFFFFFu);
    EXPECT_GT(DIRTY_COUNT, 0);
    window_dirty_blit();
    EXPECT_EQ(DIRTY_COUNT, 0);
    gui_draw(GUI_DIB.bits, GUI_DIB.width * 4);
    window_full_blit();
    EXPECT_EQ(DIRTY_COUNT, 0);
    gui_shutdown();
    window_destroy_all(1);
    window_gui_dib_release();
    GUI_WINDOWED = 0;
    os_video_stop();
}

} // namespace
} // namespace tv
