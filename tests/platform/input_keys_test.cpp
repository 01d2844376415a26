/*
 * Feeds key events to the keyboard code at two points. Events put straight into KEY_QUEUE take
 * effect when input_keyboard_poll drains them into INPUT_EVENT, the typed-character hook and the
 * quit state. Events given to input_keyboard_hook are queued there, but some keys act at once, and
 * the result tells whether the key is swallowed. All of this state is global, so the fixture sets
 * it back before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/startup_state.h"
#include "engine/startup.h"
#include "platform/display_settings.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {
namespace {

// Global because record_char gets the character and nothing else, no context that could lead it to
// a buffer.
std::string TYPED;
void record_char(char ch) {
    TYPED += ch;
}

class InputKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        input_reset();
        config_clear();
        QUIT_STATE = 0;
        // Typed characters are delivered in interactive mode, so the typing tests depend on this.
        INTERACTIVE = 1;
        MAC_KEYB = 0;
        GUI_SHOWN = 0;
        GUI_WINDOWED = 0;
        APP_SWITCH_ON = 0;
        SETUP_MODE = 0;
        FOREGROUND_LOST = 0;
        TYPED.clear();
    }
    void TearDown() override {
        ENGINE_RUNNING = 0;
        config_clear();
    }
    // Puts one key event straight into the queue, as the hook would.
    void queue(uint8_t down, uint8_t vk, uint8_t scan, uint8_t flags = 0) {
        // Goes around the hook's capacity limit, so a test may queue at most KEY_QUEUE_CAPACITY
        // events between polls. The entry's order is down, scan, flags, vk, unlike the arguments.
        KEY_QUEUE[KEY_QUEUE_COUNT++] = KeyQueueEntry{down, scan, flags, vk};
    }
    // The flags are those of the Windows low-level keyboard hook: 1 for an extended key, 0x20 for
    // Alt held, 0x80 for a release.
    int32_t hook(uint32_t vk, uint32_t scan, uint32_t flags) {
        KeyHookRecord r{vk, scan, flags};
        return input_keyboard_hook(0, 0, &r);
    }
};

TEST_F(InputKeys, ModifierSequences) {
    // In mods, 1 is Shift, 2 is Ctrl with 4 for left and 8 for right, 16 is Alt with 32 for left
    // and 64 for right, and 128 is the Windows key. Left Ctrl gives 2 + 4 = 6. Releasing one of
    // two held Ctrl keys leaves 2, and one of two held Alt keys 16, while ctrl or alt itself drops
    // to 0.
    struct Step {
        uint8_t down, vk, scan, flags;
        uint8_t mods, ctrl, lctrl, rctrl, alt, lalt, ralt, shift;
    } steps[] = {
        {1, 0xA2, 0x1D, 0, 6, 1, 1, 0, 0, 0, 0, 0},  // left Ctrl
        {1, 0xA0, 0x2A, 0, 7, 1, 1, 0, 0, 0, 0, 1},  // left Shift
        {0, 0xA0, 0x2A, 0, 0, 1, 1, 0, 0, 0, 0, 0},  // releasing Shift clears mods, lctrl stays
        {1, 0xA3, 0x1D, 1, 10, 1, 1, 1, 0, 0, 0, 0}, // right Ctrl
        {0, 0xA2, 0x1D, 0, 2, 0, 0, 1, 0, 0, 0, 0},  // left Ctrl up while right is held
        {0, 0xA3, 0x1D, 1, 0, 0, 0, 0, 0, 0, 0, 0},   {1, 0xA4, 0x38, 0, 48, 0, 0, 0, 1, 1, 0, 0}, // left Alt
        {1, 0xA5, 0x38, 1, 112, 0, 0, 0, 1, 1, 1, 0}, // right Alt
        {0, 0xA4, 0x38, 0, 16, 0, 0, 0, 0, 0, 1, 0},  {0, 0xA5, 0x38, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 0x5B, 0x5B, 1, 128, 0, 0, 0, 0, 0, 0, 0}, // left Windows key
        {0, 0x5B, 0x5B, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    int i = 0;
    // Modifier state carries over from step to step, so the order of the table matters.
    for (const Step& s : steps) {
        queue(s.down, s.vk, s.scan, s.flags);
        input_keyboard_poll();
        const InputEvent& e = INPUT_EVENT;
        EXPECT_EQ(e.mods, s.mods) << "step " << i;
        EXPECT_EQ(e.ctrl, s.ctrl) << "step " << i;
        EXPECT_EQ(e.lctrl, s.lctrl) << "step " << i;
        EXPECT_EQ(e.rctrl, s.rctrl) << "step " << i;
        EXPECT_EQ(e.alt, s.alt) << "step " << i;
        EXPECT_EQ(e.lalt, s.lalt) << "step " << i;
        EXPECT_EQ(e.ralt, s.ralt) << "step " << i;
        EXPECT_EQ(e.shift, s.shift) << "step " << i;
        // The two event types are neighbours: a release is INPUT_KEY_DOWN - 1.
        EXPECT_EQ(e.type, INPUT_KEY_DOWN - (s.down ? 0 : 1)) << "step " << i;
        ++i;
    }
    EXPECT_EQ(KEY_QUEUE_COUNT, 0);
}

TEST_F(InputKeys, CapsLockTogglesTriggerModeOnPressOnly) {
    // Press and release go into the same poll: if the release toggled as well, the mode would be
    // back at 0.
    queue(1, 0x14, 0x3A);
    queue(0, 0x14, 0x3A);
    input_keyboard_poll();
    EXPECT_EQ(INPUT_EVENT.caps, 1);
    EXPECT_EQ(KEY_TRIGGER_MODE, 1);
    EXPECT_EQ(INPUT_EVENT.type, INPUT_CONSUMED); // trigger mode: keys go to the triggers
    queue(1, 0x14, 0x3A);
    input_keyboard_poll();
    EXPECT_EQ(KEY_TRIGGER_MODE, 0);
}

TEST_F(InputKeys, MacKeyboardRemapsKeypadEnterAndRightWindowsKey) {
    MAC_KEYB = 1;
    // Enter with the extended flag is the keypad's. It becomes right Ctrl, 0xA3, so mods is 2 + 8
    // = 10 and enter stays 0.
    queue(1, 0x0D, 0x1C, 1);
    input_keyboard_poll();
    EXPECT_EQ(INPUT_EVENT.key, 0xA3);
    EXPECT_EQ(INPUT_EVENT.rctrl, 1);
    EXPECT_EQ(INPUT_EVENT.mods, 10);
    EXPECT_EQ(INPUT_EVENT.enter, 0);
    queue(1, 0x5C, 0x5C, 0);
    input_keyboard_poll();
    EXPECT_EQ(INPUT_EVENT.key, 0xA5);
    EXPECT_EQ(INPUT_EVENT.ralt, 1);
    EXPECT_EQ(INPUT_EVENT.code, 0);
    // The event came in with flags 0, so the remap itself sets the extended bit that marks the
    // right Alt.
    EXPECT_EQ(KEY_FLAGS & 1, 1);
    MAC_KEYB = 0;
    queue(1, 0x0D, 0x1C, 1);
    input_keyboard_poll();
    EXPECT_EQ(INPUT_EVENT.enter, 1);
}

TEST_F(InputKeys, TypedCharactersFollowShiftAndTheScanTable) {
    TYPED_CHAR_HOOK = record_char;
    struct Case {
        bool shift;
        uint8_t vk, scan;
        const char* typed;
    } cases[] = {
        {false, 0xBD, 12, "-"},    {true, 0xBD, 12, "_"},    {false, 'A', 0x1E, "a"},
        {true, 'A', 0x1E, "A"},    {true, '1', 2, "!"},      {false, '0', 11, "0"},
        {true, 0xC0, 41, "~"},     {false, 0xDE, 40, "'"},   {true, 0xDE, 40, "\""},
        {false, 0x0D, 0x1C, "\r"}, {false, 0x20, 0x39, " "}, {false, 0x25, 0x4B, ""},
        {false, 0x70, 0x3B, ""},   {false, 0x61, 0x4F, ""},  {false, 0x08, 0x0E, "\b"},
    };
    // Shift goes down before the key and up after it within one queue, so the result relies on the
    // poll keeping the order. The left arrow, F1 and keypad 1 type nothing.
    for (const Case& c : cases) {
        TYPED.clear();
        if (c.shift) queue(1, 0xA0, 0x2A);
        queue(1, c.vk, c.scan);
        queue(0, c.vk, c.scan);
        if (c.shift) queue(0, 0xA0, 0x2A);
        input_keyboard_poll();
        EXPECT_EQ(TYPED, c.typed) << int(c.vk) << " shift " << c.shift;
    }
}

TEST_F(InputKeys, TypedCharactersNeedInteractiveModeOutsideTriggerMode) {
    TYPED_CHAR_HOOK = record_char;
    // Each block breaks one condition and puts it back before the next. The single q at the end
    // also shows that the refused keys were dropped, not kept for later.
    INTERACTIVE = 0;
    queue(1, 'Q', 0x10);
    input_keyboard_poll();
    EXPECT_EQ(TYPED, "");
    INTERACTIVE = 1;
    KEY_TRIGGER_MODE = 1;
    queue(1, 'Q', 0x10);
    input_keyboard_poll();
    EXPECT_EQ(TYPED, "");
    KEY_TRIGGER_MODE = 0;
    QUIT_STATE = 1;
    queue(1, 'Q', 0x10);
    input_keyboard_poll();
    EXPECT_EQ(TYPED, "");
    QUIT_STATE = 0;
    queue(1, 'Q', 0x10);
    input_keyboard_poll();
    EXPECT_EQ(TYPED, "q");
}

TEST_F(InputKeys, EscAsksToQuitAndYOrNAnswers) {
    // Esc takes QUIT_STATE from 0 to 1, the open question; N takes it back to 0 and Y on to 2.
    queue(1, 0x1B, 0x01);
    input_keyboard_poll();
    EXPECT_EQ(QUIT_STATE.load(), 1);
    queue(1, 'N', 0x31);
    input_keyboard_poll();
    EXPECT_EQ(QUIT_STATE.load(), 0);
    queue(1, 0x1B, 0x01);
    // Queued together with Esc: events are handled in order, so Y already finds the question open.
    queue(1, 'Y', 0x15);
    input_keyboard_poll();
    EXPECT_EQ(QUIT_STATE.load(), 2);
    QUIT_STATE = 0;
    // With this setting the question is left out and Esc goes from 0 straight to 2.
    config_add_line("fastquit");
    queue(1, 0x1B, 0x01);
    input_keyboard_poll();
    EXPECT_EQ(QUIT_STATE.load(), 2);
}

TEST_F(InputKeys, HookActsOnEscAndPrintScreenAndQueuesUpTo128Keys) {
    ENGINE_RUNNING = 1;
    hook(0x2C, 0x37, 1);
    EXPECT_EQ(PRINTSCREEN_REQUEST.load(), 1);
    EXPECT_EQ(KEY_LAST_VK, 0x2C);
    EXPECT_EQ(KEY_LAST_SCAN, 0x37);
    // 200 alternating presses and releases meet 128 places, and the surplus is dropped. Print
    // Screen holds index 0, so the first press of A is at 1 and its release at 2.
    for (int i = 0; i < 200; ++i) hook('A', 0x1E, (i & 1) ? 0x80 : 0);
    EXPECT_EQ(KEY_QUEUE_COUNT, KEY_QUEUE_CAPACITY);
    EXPECT_EQ(KEY_QUEUE[1].down, 1);
    EXPECT_EQ(KEY_QUEUE[2].down, 0);
    // a full queue never holds back Esc
    hook(0x1B, 0x01, 0);
    // The hook sets 2 by itself, without the question that the poll asks.
    EXPECT_EQ(QUIT_STATE.load(), 2);
    EXPECT_EQ(KEY_QUEUE_COUNT, KEY_QUEUE_CAPACITY);
    // keys are not queued while another program has the foreground
    input_keyboard_poll();
    FOREGROUND_LOST = 1;
    hook('B', 0x30, 0);
    EXPECT_EQ(KEY_QUEUE_COUNT, 0);
}

TEST_F(InputKeys, EscWhileLoadingAbortsTheLoad) {
    ENGINE_RUNNING = 0;
    hook(0x1B, 0x01, 0);
    EXPECT_EQ(LOADING_ABORTED.load(), 1);
    EXPECT_EQ(QUIT_STATE.load(), 2);
    EXPECT_EQ(ESC_COUNT, 1);
    hook(0x1B, 0x01, 0x80); // the release does not count again
    EXPECT_EQ(ESC_COUNT, 1);
}

TEST_F(InputKeys, SwallowRulesByWindowMode) {
    // Windowed, ordinary keys and Alt+Tab pass, while F12, Alt+F4 and, outside setup, the Windows
    // key are swallowed. Not windowed, even A is swallowed unless app_switch is on; then A, F12
    // and plain Tab pass, but Alt+Tab, Alt+Esc and the Windows key do not.
    struct Case {
        uint8_t setup, windowed, app_switch;
        uint32_t vk, flags;
        int32_t swallowed;
    } cases[] = {
        {0, 1, 0, 'A', 0, 0},     {0, 1, 0, 0x5B, 1, 1}, {1, 1, 0, 0x5B, 1, 0},    {0, 1, 0, 0x7B, 0, 1},
        {0, 1, 0, 0x73, 0x20, 1}, {0, 1, 0, 0x73, 0, 0}, {0, 1, 0, 0x09, 0x20, 0}, {0, 0, 0, 'A', 0, 1},
        {0, 0, 1, 'A', 0, 0},     {0, 0, 1, 0x7B, 0, 0}, {0, 0, 1, 0x09, 0x20, 1}, {0, 0, 1, 0x1B, 0x20, 1},
        {0, 0, 1, 0x5C, 1, 1},    {0, 0, 1, 0x09, 0, 0},
    };
    ENGINE_RUNNING = 1;
    for (const Case& c : cases) {
        SETUP_MODE = c.setup;
        GUI_WINDOWED = c.windowed;
        APP_SWITCH_ON = c.app_switch;
        EXPECT_EQ(hook(c.vk, 0, c.flags), c.swallowed)
            << "vk " << c.vk << " setup " << int(c.setup) << " windowed " << int(c.windowed) << " switch "
            << int(c.app_switch);
        // The Esc case can change the quit state, which must not carry into the next case.
        QUIT_STATE = 0;
    }
}

} // namespace
} // namespace tv
