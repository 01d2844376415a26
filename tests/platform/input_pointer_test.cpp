#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/engine_settings.h"
#include "base/mixer_flags.h"
#include "base/startup_state.h"
#include "mixer/mixer_state.h"
#include "os/input.h"
#include "os/window.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "platform/input_hooks.h"
#include "platform/message_queue.h"

namespace tv {
namespace {

class InputPolls : public ::testing::Test {
  protected:
    void SetUp() override {
        input_reset();
        message_queue_reset();
        INPUT_SETS = InputSets{};
        FRAME_WIDTH = 1280;
        FRAME_HEIGHT = 720;
        MIXER_LAYOUT = 0;
        GUI_SHOWN = 0;
        FADER_POS[0] = FADER_POS[1] = 128;
    }
    void TearDown() override { os_joystick_fake(false); }
};

TEST_F(InputPolls, JoystickMovesFadersOneAndTwo) {
    struct Case {
        uint32_t x, y;
        int32_t start0, start1, fader0, fader1;
    } cases[] = {
        {32767, 32767, 128, 128, 128, 128}, // centred: no motion
        {32767, 0, 100, 100, 115, 100},     // full up: fader 1 + 15
        {65535, 32767, 100, 100, 100, 116}, // full right: fader 2 + 16
        {0, 65535, 100, 100, 84, 85},       // down and left
        {65535, 0, 250, 250, 255, 255},     // clamped at the top
        {0, 65535, 5, 5, 0, 0},             // clamped at the bottom
    };
    for (const Case& c : cases) {
        FADER_POS[0] = c.start0;
        FADER_POS[1] = c.start1;
        os_joystick_fake(true, 0, OsJoyPos{c.x, c.y, 0});
        EXPECT_EQ(input_joystick_poll(), 0);
        EXPECT_EQ(FADER_POS[0], c.fader0) << c.x << "," << c.y;
        EXPECT_EQ(FADER_POS[1], c.fader1) << c.x << "," << c.y;
    }
}

TEST_F(InputPolls, JoystickButtonEdgesAndMissingJoystick) {
    os_joystick_fake(true, 0, OsJoyPos{32767, 32767, 0b101});
    EXPECT_EQ(input_joystick_poll(), 0b101);
    EXPECT_EQ(JOY_BUTTON_STATE[0], 1);
    EXPECT_EQ(JOY_BUTTON_STATE[1], 0);
    EXPECT_EQ(JOY_BUTTON_STATE[2], 1);
    os_joystick_fake(true, 0, OsJoyPos{32767, 32767, 0b110});
    input_joystick_poll();
    EXPECT_EQ(JOY_BUTTON_STATE[0], 2);
    EXPECT_EQ(JOY_BUTTON_STATE[1], 1);
    EXPECT_EQ(JOY_BUTTON_STATE[2], 0);
    EXPECT_EQ(JOY_PREV_BUTTONS, 0b110);
    // an unchanged word leaves the states as they were
    input_joystick_poll();
    EXPECT_EQ(JOY_BUTTON_STATE[1], 1);
    os_joystick_fake(true, OS_JOYERR_UNPLUGGED, OsJoyPos{0, 0, 0});
    FADER_POS[0] = 50;
    EXPECT_EQ(input_joystick_poll(), OS_JOYERR_UNPLUGGED);
    EXPECT_EQ(FADER_POS[0], 50);
    // no fake, no device: the error code every frame
    os_joystick_fake(false);
    EXPECT_EQ(input_joystick_poll(), OS_JOYERR_UNPLUGGED);
}

TEST_F(InputPolls, PointerInTheMainPreviewFillsTheViewsSet) {
    WINDOW_MOUSE_X = 320;
    WINDOW_MOUSE_Y = 240;
    WINDOW_MOUSE_LEFT = 1;
    input_pointer_poll();
    EXPECT_EQ(PREVIEW_HEIGHT, 360);
    EXPECT_EQ(PREVIEW_TOP, 60);
    EXPECT_EQ(POINTER_AREA, 1);
    int32_t set = mixer_layout_context();
    ASSERT_GE(set, 0);
    EXPECT_EQ(INPUT_SETS.x[set], 640);
    EXPECT_EQ(INPUT_SETS.y[set], 360);
    EXPECT_EQ(INPUT_SETS.button[set], 1);
    EXPECT_EQ(POINTER_CAPTURE, set);
    EXPECT_EQ(mixer_pointer()->x, 640); // the set became the current pointer
    // outside the preview, left of and above the window: clamped to 0, still inside
    WINDOW_MOUSE_X = -30;
    WINDOW_MOUSE_Y = -30;
    WINDOW_MOUSE_LEFT = 0;
    input_pointer_poll();
    EXPECT_EQ(POINTER_X, 0);
    EXPECT_EQ(POINTER_Y, 0);
    EXPECT_EQ(INPUT_SETS.button[set], 0);
    EXPECT_EQ(POINTER_CAPTURE, -1);
    WINDOW_MOUSE_X = 900;
    input_pointer_poll();
    EXPECT_EQ(POINTER_AREA, 0);
}

TEST_F(InputPolls, FourWayViewPicksTheSetByQuadrant) {
    MIXER_LAYOUT = 7; // the four-way view has no set of its own
    ASSERT_EQ(mixer_layout_context(), -1);
    struct Case {
        int32_t x, y, set;
    } cases[] = {{100, 100, 4}, {400, 100, 5}, {100, 300, 3}, {400, 300, 0}};
    for (const Case& c : cases) {
        WINDOW_MOUSE_X = c.x;
        WINDOW_MOUSE_Y = c.y;
        input_pointer_poll();
        int32_t qy = c.y % 240;
        EXPECT_EQ(INPUT_SETS.x[c.set], (c.x % 320) * 1280 / 320) << c.x << "," << c.y;
        EXPECT_EQ(INPUT_SETS.y[c.set], (qy - 30) * 720 / 180) << c.x << "," << c.y;
    }
}

TEST_F(InputPolls, WheelIsTakenOnce) {
    WINDOW_MOUSE_X = 320;
    WINDOW_MOUSE_Y = 240;
    window_handle_message(nullptr, 0x020A, (static_cast<uint32_t>(static_cast<int16_t>(240)) & 0xFFFF) << 16,
                          0);
    input_pointer_poll();
    EXPECT_EQ(WINDOW_MOUSE_WHEEL, 0);
    // the set's wheel was handed on and cleared after the row input
    int32_t set = mixer_layout_context();
    EXPECT_EQ(INPUT_SETS.wheel[set], 0);
    EXPECT_EQ(mixer_pointer()->wheel, 2);
}

// A click pressed and released within one frame's messages still reaches the GUI: held down for one
// poll, released at the next.
TEST_F(InputPolls, AClickBetweenTwoPollsIsSeenOnce) {
    static std::vector<std::pair<uint8_t, uint8_t>> seen; // button, press
    seen.clear();
    const InputHooks saved = INPUT_HOOKS;
    INPUT_HOOKS.gui_pointer = [](int32_t, int32_t, uint8_t button, uint8_t, uint8_t press, uint8_t, int32_t,
                                 uint8_t) { seen.emplace_back(button, press); };
    INPUT_HOOKS.gui_preview_offset = [] { return int32_t(0); };
    GUI_SHOWN = 1;
    const uint32_t at = (200u << 16) | 700u; // right of the preview
    window_handle_message(nullptr, OSMSG_LBUTTONDOWN, OSMK_LBUTTON, at);
    window_handle_message(nullptr, OSMSG_LBUTTONUP, 0, at);
    input_pointer_poll();
    input_pointer_poll();
    input_pointer_poll(); // nothing new: no call
    INPUT_HOOKS = saved;
    GUI_SHOWN = 0;
    const std::vector<std::pair<uint8_t, uint8_t>> want = {{1, 1}, {0, 0}};
    EXPECT_EQ(seen, want);
}

} // namespace
} // namespace tv
