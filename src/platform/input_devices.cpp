/*
 * Turns raw keys, window mouse state and joystick readings into events for the GUI, the key
 * functions and the triggers. The keyboard hook queues keys under KEY_LOCK and reacts at once to
 * Esc and Print Screen; input_keyboard_poll later empties the queue and takes each key through
 * modifiers, typing, quit keys and routing. The pointer poll compares the mouse with the previous
 * poll and fills the input set of the view under the pointer. INPUT_EVENT holds the current event
 * and modifier state for both paths, and MIXER_INPUT carries the part that the faders read.
 */
#include "platform/input_devices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/config.h"
#include "base/startup_state.h"
#include "os/input.h"
#include "os/keycodes.h"
#include "os/window.h"
#include "platform/display_settings.h"
#include "platform/input_context.h"
#include "platform/input_hooks.h"
#include "platform/message_queue.h"
#include "platform/windows.h"

namespace tv {

InputEvent INPUT_EVENT{};
KeyQueueEntry KEY_QUEUE[KEY_QUEUE_CAPACITY];
int32_t KEY_QUEUE_COUNT = 0;
int32_t KEY_LAST_VK = 0;
int32_t KEY_LAST_SCAN = 0;
int32_t KEY_FLAGS = 0;
uint8_t ESC_COUNT = 0;
uint8_t KEY_TRIGGER_MODE = 0;
// Entry i here and character i of the two strings below belong to the same key, so a change to one
// needs the same change in the others.
const uint8_t KEY_SCAN_TABLE[KEY_TABLE_SIZE] = {41, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                12, 13, 26, 27, 43, 39, 40, 51, 52, 53};
const char KEY_CHARS[] = "`1234567890-=[]\\;',./";
const char KEY_CHARS_SHIFT[] = "~!@#$%^&*()_+{}|:\"<>?";
int32_t KEY_CHARS_LENGTH = 0;
std::atomic<uint8_t> PRINTSCREEN_REQUEST{0};
std::atomic<uint8_t> INPUT_RELEASED{0};
std::atomic<uint8_t> HOOK_INSTALLED{0};
std::atomic<uint8_t> LOADING_ABORTED{0};
void (*TYPED_CHAR_HOOK)(char ch) = nullptr;

int32_t POINTER_X = -1, POINTER_Y = -1;
int32_t POINTER_PREV_X = 0, POINTER_PREV_Y = 0;
int32_t PREVIEW_HEIGHT = 0, PREVIEW_TOP = 0;
int32_t POINTER_CAPTURE = -1;
int32_t POINTER_AREA = 0;
uint8_t POINTER_WIDE_LAYOUT = 0;

int32_t gui_surface_width() {
    return GUI_SURFACE_WIDTH + (POINTER_WIDE_LAYOUT ? GUI_WIDE_EXTRA : 0);
}

int32_t JOY_BUTTONS = 0, JOY_PREV_BUTTONS = 0;
int32_t JOY_BUTTON_STATE[32] = {};

namespace {

// The hook may run on the thread that pumps a window while the setup loop empties the queue.
std::mutex KEY_LOCK;
uint8_t CAPS_LOCK_STATE = 0;
uint8_t PREV_BUTTON = 0, PREV_BUTTON2 = 0, PREV_WHEEL_BUTTON = 0;
bool POINTER_STARTED = false;

constexpr uint8_t KEY_EXTENDED = 0x01, KEY_ALT = 0x20, KEY_UP = 0x80;

// Esc while the show loads: the engine thread stops at its next loading step (stopping the splash) and
// the process ends with code 1, the instance lock given up as it ends (the hook ends it at once on the
// sixth press).
void input_abort_loading() {
    LOADING_ABORTED = 1;
    QUIT_STATE = 2;
}

// Decides the hook's result. With a windowed GUI, 1 is given for F12, Alt+F4 and, outside setup
// mode, the Windows keys. In full screen every key gives 1 unless APP_SWITCH_ON is set; then it is
// Alt+Tab, Alt+Esc and the Windows keys.
int32_t swallow_decision(uint32_t vk, uint32_t flags) {
    bool alt = (flags & KEY_ALT) != 0;
    bool win_key = vk == VK_LWIN_KEY || vk == VK_RWIN_KEY;
    int32_t swallow = 0;
    if (!SETUP_MODE && win_key) swallow = 1;
    if (vk == VK_F12_KEY) swallow = 1;
    if (GUI_WINDOWED) {
        if (alt && vk == VK_F4_KEY) swallow = 1;
        return swallow;
    }
    if (!APP_SWITCH_ON) return 1;
    return (alt && (vk == VK_TAB_KEY || vk == VK_ESCAPE_KEY)) || win_key ? 1 : 0;
}

// Fits the frame into a preview 640 wide and 480 high: a 1920 x 1080 frame gives 360 rows with 60
// above them. A height other than 0 counts as done, so a new frame size is taken up only after
// input_reset.
void compute_preview() {
    if (PREVIEW_HEIGHT) return;
    PREVIEW_HEIGHT =
        static_cast<int32_t>(640.0f * static_cast<float>(FRAME_HEIGHT) / static_cast<float>(FRAME_WIDTH));
    PREVIEW_TOP = (480 - PREVIEW_HEIGHT) / 2;
}

// A left/right modifier pair (Ctrl, Alt): a press adds its bits; a release leaves only the pair's
// common bit, and only while the other key of the pair is still held.
void modifier_pair(bool left, uint8_t down, uint8_t& lheld, uint8_t& rheld, uint8_t& held, uint8_t lbits,
                   uint8_t rbits, uint8_t common) {
    InputEvent& ev = INPUT_EVENT;
    (left ? lheld : rheld) = down;
    if (down) {
        ev.mods |= left ? lbits : rbits;
        held = 1;
    } else {
        held = 0;
        // For Ctrl the bits are 6 left, 10 right and 2 common: with both held mods has 14,
        // releasing the left key leaves 2, and releasing the right one then leaves 0.
        ev.mods = (left ? rheld : lheld) ? common : 0;
    }
}

// One queued key through the modifiers, typed characters, quit keys and routing.
void process_key(KeyQueueEntry entry) {
    InputEvent& ev = INPUT_EVENT;
    // Remaps before anything else reads the entry, so modifiers, typing and routing see the
    // replaced key. The entry is a copy, and the queue is not touched.
    if (MAC_KEYB) {
        if (entry.vk == VK_RETURN_KEY && (entry.flags & KEY_EXTENDED)) entry.vk = VK_RCONTROL_KEY;
        if (entry.vk == VK_RWIN_KEY) {
            entry.vk = VK_RMENU_KEY;
            entry.flags |= KEY_EXTENDED;
            entry.scan = 0;
        }
    }
    const uint8_t down = entry.down;
    ev.code = entry.scan;
    ev.key = entry.vk;
    KEY_FLAGS = entry.flags;
    ev.type = down ? INPUT_KEY_DOWN : INPUT_KEY_UP;

    const uint8_t vk = entry.vk;
    if (vk == VK_CAPITAL_KEY && down) {
        // Caps Lock serves as the switch for trigger mode. The change already holds for this same
        // press, which goes to the trigger branch below when it turns the mode on.
        ev.caps ^= 1;
        KEY_TRIGGER_MODE ^= 1;
    } else if (vk == VK_LCONTROL_KEY || vk == VK_RCONTROL_KEY) {
        modifier_pair(vk == VK_LCONTROL_KEY, down, ev.lctrl, ev.rctrl, ev.ctrl, 6, 10, 2);
    } else if (vk == VK_LWIN_KEY) {
        ev.win = down;
        if (down)
            ev.mods |= 128;
        else
            ev.mods = 0;
    } else if (vk == VK_LMENU_KEY || vk == VK_RMENU_KEY) {
        modifier_pair(vk == VK_LMENU_KEY, down, ev.lalt, ev.ralt, ev.alt, 48, 80, 16);
    } else if (vk == VK_LSHIFT_KEY || vk == VK_RSHIFT_KEY) {
        ev.shift = down;
        if (down)
            ev.mods |= 1;
        else
            ev.mods = 0;
    } else if (vk == VK_RETURN_KEY) {
        ev.enter = down;
    }

    // Typed character.
    bool used_by_gui = false;
    // Characters are typed only while no quit is pending, which keeps the Y or N that answers the
    // quit question out of text fields.
    if (down && QUIT_STATE.load() == 0 && (INPUT_HOOKS.gui_widget_holds_input() || TYPED_CHAR_HOOK)) {
        int32_t ch = vk;
        if (vk >= 'A' && vk <= 'Z') {
            // Letter key codes are the capitals, so without Shift 65 becomes 97, a small a. Caps
            // Lock plays no part in the case.
            if (!ev.shift) ch = vk + ('a' - 'A');
        } else {
            // Only keys whose code is their character keep it (space, backspace, Enter, Esc); arrows,
            // function and keypad keys have codes that read as letters or signs and type nothing.
            bool own_char = vk == ' ' || vk == 8 || vk == 13 || vk == 27;
            ch = own_char ? vk : 0;
            for (int32_t i = 0; i < KEY_TABLE_SIZE; ++i) {
                // A match by scan code overrides the character chosen above: scan 2 is found at i
                // = 1, which gives 1, or ! with Shift.
                if (KEY_SCAN_TABLE[i] == entry.scan) {
                    ch = static_cast<uint8_t>(ev.shift ? KEY_CHARS_SHIFT[i] : KEY_CHARS[i]);
                    break;
                }
            }
        }
        bool printable = (ch >= 32 && ch <= 127) || ch == 8 || ch == 13 || ch == 27;
        if (printable && INTERACTIVE && !KEY_TRIGGER_MODE) {
            if (TYPED_CHAR_HOOK) TYPED_CHAR_HOOK(static_cast<char>(ch));
            if (GUI_SHOWN) {
                INPUT_HOOKS.gui_char(static_cast<uint8_t>(ch));
                // Remembered so that the routing below does not send the same press to the GUI a
                // second time as a key.
                used_by_gui = true;
            }
        }
    }

    // Quit keys.
    if (entry.vk == VK_ESCAPE_KEY && !INPUT_HOOKS.gui_text_entry())
        QUIT_STATE = config_has("fastquit") ? 2 : 1;
    // State 1 is the open quit question: Y moves on to 2, N goes back to 0, and other keys leave
    // it open. After N the state is 0 again, so that key still reaches the routing below.
    if (QUIT_STATE.load() == 1) {
        if (entry.vk == 'Y')
            QUIT_STATE = 2;
        else if (entry.vk == 'N')
            QUIT_STATE = 0;
    }

    // Routing.
    if (!INTERACTIVE || KEY_TRIGGER_MODE) {
        INPUT_HOOKS.trigger_fire(TRIGGER_KEY_DOWN);
        INPUT_HOOKS.overcontrol_input();
        ev.type = INPUT_CONSUMED;
    } else if (QUIT_STATE.load() == 0) {
        // Text entry in the GUI keeps keys away from the show's key functions, while gui_key still
        // gets those that typed no character, such as arrows and releases.
        if (!INPUT_HOOKS.gui_text_entry()) down ? INPUT_HOOKS.keys_post_down() : INPUT_HOOKS.keys_post_up();
        if (GUI_SHOWN && !used_by_gui)
            INPUT_HOOKS.gui_key(down, ev.key, entry.scan, ev.ctrl, ev.alt, ev.shift);
    }
    // Copied after the routing, so the faders see INPUT_CONSUMED when the trigger branch has taken
    // the key.
    MIXER_INPUT.type = ev.type;
    MIXER_INPUT.key = ev.key;
    MIXER_INPUT.lctrl = ev.lctrl;
}

} // namespace

void input_measure_key_chars() {
    KEY_CHARS_LENGTH = static_cast<int32_t>(std::strlen(KEY_CHARS));
}

// Registers nothing with the system here: it raises the flag and brings the kept Caps Lock state
// in line with KEY_TRIGGER_MODE.
void input_hook_install(void*) {
    HOOK_INSTALLED = 1;
    input_set_caps_lock(KEY_TRIGGER_MODE);
}

void input_hook_remove() {
    HOOK_INSTALLED = 0;
}

void input_set_caps_lock(uint8_t wanted) {
    // The keyboard light is not ours to drive; the toggle is kept here.
    if (CAPS_LOCK_STATE != wanted) CAPS_LOCK_STATE = wanted;
}

// A full queue or a lost foreground drops the key from the queue only; Esc, Print Screen and the
// last-key fields are still handled. A nonzero code or a missing record is passed over with 0.
int32_t input_keyboard_hook(int32_t code, uint32_t, const KeyHookRecord* record) {
    if (code != 0 || !record) return 0;
    const bool up = (record->flags & KEY_UP) != 0;
    bool abort_loading = false;
    {
        // Both the main and the engine thread pump windows whose keys come here.
        std::lock_guard<std::mutex> guard(KEY_LOCK);
        if (KEY_QUEUE_COUNT < KEY_QUEUE_CAPACITY && !FOREGROUND_LOST.load()) {
            // The mask 0x0F keeps the extended bit and drops the Alt and key-up bits, because the
            // direction travels in down: flags 0xA1 are queued as 0x01 with down 0.
            KEY_QUEUE[KEY_QUEUE_COUNT++] = KeyQueueEntry{
                static_cast<uint8_t>(up ? 0 : 1), static_cast<uint8_t>(record->scan & 0xFF),
                static_cast<uint8_t>(record->flags & 0x0F), static_cast<uint8_t>(record->vk & 0xFF)};
        }
        if (record->vk == VK_ESCAPE_KEY && !up) {
            if (ENGINE_RUNNING.load()) {
                QUIT_STATE = 2;
            } else {
                // Presses one to five raise the count to 5 and ask for an orderly stop. The sixth
                // finds 5 and ends the process without running exit handlers, which works even if
                // the loading thread is stuck.
                if (ESC_COUNT >= 5) std::_Exit(1);
                ESC_COUNT++;
                abort_loading = true;
            }
        }
        if (record->vk == VK_SNAPSHOT_KEY) PRINTSCREEN_REQUEST = 1;
        KEY_LAST_VK = static_cast<int32_t>(record->vk);
        KEY_LAST_SCAN = static_cast<int32_t>(record->scan);
    }
    if (abort_loading) input_abort_loading();
    return swallow_decision(record->vk, record->flags);
}

// Takes the whole queue out under the lock and processes it after the lock is released. The hook
// can go on queueing meanwhile, and keys that arrive then wait for the next poll.
void input_keyboard_poll() {
    KeyQueueEntry batch[KEY_QUEUE_CAPACITY];
    int32_t count;
    {
        std::lock_guard<std::mutex> guard(KEY_LOCK);
        count = KEY_QUEUE_COUNT;
        std::copy(KEY_QUEUE, KEY_QUEUE + count, batch);
        KEY_QUEUE_COUNT = 0;
    }
    for (int32_t i = 0; i < count; ++i) process_key(batch[i]);
}

void input_take() {
    INPUT_RELEASED = 0;
    InputEvent& ev = INPUT_EVENT;
    // A modifier released while input was away may never have been reported here; without this
    // reset it would still count as held.
    ev.mods = ev.ctrl = ev.lctrl = ev.rctrl = ev.alt = ev.lalt = ev.ralt = ev.shift = 0;
    if (RENDER_WINDOW) os_window_capture_mouse(RENDER_WINDOW, true);
    if (!GUI_WINDOWED) {
        if (GUI_WINDOW || RENDER_WINDOW) os_cursor_show(false);
    } else if (GUI_WINDOW) {
        os_cursor_show(true);
        // Keys come from the window that has the focus, so the GUI window takes it.
        os_window_raise(GUI_WINDOW);
        os_window_focus(GUI_WINDOW);
    }
}

// Full screen shows the cursor again, while a windowed GUI gives up the mouse capture that
// input_take set.
void input_release() {
    window_hide_render();
    INPUT_RELEASED = 1;
    if (!GUI_WINDOWED) {
        if (GUI_WINDOW || RENDER_WINDOW) os_cursor_show(true);
    } else if (RENDER_WINDOW) {
        os_window_capture_mouse(RENDER_WINDOW, false);
    }
}

void input_dinput_open() {
    // No relative-mouse mode: the window mouse state is cleared and the pointer centred in the preview.
    WINDOW_MOUSE_X = WINDOW_MOUSE_Y = 0;
    WINDOW_MOUSE_LEFT = WINDOW_MOUSE_RIGHT = WINDOW_MOUSE_MIDDLE = WINDOW_MOUSE_WHEEL = 0;
    WINDOW_MOUSE_PRESSED = 0;
    POINTER_X = 320;
    POINTER_Y = 240;
    // Marks the pointer as placed, so that the first poll does not start it from the middle of the
    // frame.
    POINTER_STARTED = true;
}

void input_dinput_close() {}

void input_pointer_poll() {
    compute_preview();
    if (!POINTER_STARTED) {
        POINTER_X = POINTER_PREV_X = FRAME_WIDTH / 2;
        POINTER_Y = POINTER_PREV_Y = FRAME_HEIGHT / 2;
        POINTER_STARTED = true;
    }
    // On the 1024 x 768 surface this limits x to 0 to 1020 and y to 0 to 763.
    int32_t x = std::clamp(WINDOW_MOUSE_X, 0, gui_surface_width() - 4);
    int32_t y = std::clamp(WINDOW_MOUSE_Y, 0, GUI_SURFACE_HEIGHT - 5);
    POINTER_X = x;
    POINTER_Y = y;
    // Kept in surface coordinates because x is shifted into the preview further down; the next
    // poll has to compare unshifted positions.
    const int32_t seen_x = x, seen_y = y;
    int32_t dx = POINTER_PREV_X - x, dy = POINTER_PREV_Y - y;
    // A recorded press counts as held for this one poll even if the button is up again, so a quick
    // click between two polls is not lost.
    uint8_t button = (WINDOW_MOUSE_LEFT || (WINDOW_MOUSE_PRESSED & 1)) ? 1 : 0;
    uint8_t button2 = (WINDOW_MOUSE_RIGHT || (WINDOW_MOUSE_PRESSED & 2)) ? 1 : 0;
    WINDOW_MOUSE_PRESSED = 0;
    uint8_t wheel_button = WINDOW_MOUSE_MIDDLE ? 1 : 0;
    int32_t wheel = WINDOW_MOUSE_WHEEL;
    // The wheel steps are taken once; the next poll sees only new turns.
    WINDOW_MOUSE_WHEEL = 0;
    // Without a change no hook is called, so a button held still produces no repeated events.
    if (dx == 0 && dy == 0 && wheel == 0 && button == PREV_BUTTON && button2 == PREV_BUTTON2 &&
        wheel_button == PREV_WHEEL_BUTTON)
        return;
    if (GUI_SHOWN) {
        INPUT_HOOKS.gui_pointer(x, y, button, button2, button && !PREV_BUTTON, button2 && !PREV_BUTTON2,
                                wheel, wheel_button);
    }
    // The offset counts steps of 160 pixels: with 2 the preview spans x 320 to 959, and a pointer
    // at 400 becomes 80 within it.
    const int32_t o = INPUT_HOOKS.gui_preview_offset();
    if (x >= 160 * o && x < 160 * o + 640 && y >= 0 && y <= 479) {
        POINTER_AREA = 1;
        POINTER_X -= 160 * o;
        x -= 160 * o;
        int32_t v = mixer_layout_context();
        // A drag stays with the view in which it began: if the layout changes while a button is
        // down, the new view gets nothing until the buttons are up and the capture is cleared
        // below.
        if (POINTER_CAPTURE == -1 || POINTER_CAPTURE == v) {
            POINTER_CAPTURE = v;
            int32_t set = v;
            bool inside = false;
            if (v >= 0) {
                inside = y >= PREVIEW_TOP && y <= PREVIEW_TOP + PREVIEW_HEIGHT;
                if (inside) {
                    // Scales preview to frame: for 1920 x 1080, with 360 rows starting at 60, the
                    // point 320, 240 becomes 960, 540.
                    INPUT_SETS.x[set] = x * FRAME_WIDTH / 640;
                    INPUT_SETS.y[set] = (y - PREVIEW_TOP) * FRAME_HEIGHT / std::max(PREVIEW_HEIGHT, 1);
                }
            } else {
                // The quad view is split at 320 and 240: top left is set 4, top right 5, bottom
                // left 3. Bottom right is set 0, or 1 with right Alt and 2 with right Ctrl, which
                // wins if both are held.
                bool right = x >= 320, bottom = y >= 240;
                if (!bottom)
                    set = right ? 5 : 4;
                else if (!right)
                    set = 3;
                else
                    set = INPUT_EVENT.rctrl ? 2 : (INPUT_EVENT.ralt ? 1 : 0);
                // Each quarter is the preview at half size. For a 1920 x 1080 frame the point 400,
                // 100 gives qx 80 and qy 100; with 30 rows above and 180 of picture it becomes
                // 480, 420 in set 5.
                int32_t qx = x % 320, qy = y % 240;
                int32_t half = std::max(PREVIEW_HEIGHT / 2, 1);
                inside = qy >= PREVIEW_TOP / 2 && qy <= PREVIEW_TOP / 2 + half;
                if (inside) {
                    INPUT_SETS.x[set] = qx * FRAME_WIDTH / 320;
                    INPUT_SETS.y[set] = (qy - PREVIEW_TOP / 2) * FRAME_HEIGHT / half;
                }
            }
            if (set >= 0 && set < INPUT_CONTEXT_SETS) {
                if (wheel != 0) INPUT_SETS.wheel[set] = wheel;
                // Stored even when the pointer is above or below the picture, so a release there
                // still reaches the set; x and y keep their last value inside.
                INPUT_SETS.button[set] = button;
                INPUT_SETS.button2[set] = button2;
                if (INPUT_SETS.wheel_button[set] != wheel_button)
                    INPUT_HOOKS.post_event(SHOW_TIME_MS.load(), "mouse_wheel_button",
                                           wheel_button ? "1" : "0", 1);
                INPUT_SETS.wheel_button[set] = wheel_button;
                if (inside) {
                    INPUT_EVENT.type = INPUT_POINTER;
                    MIXER_INPUT.type = INPUT_POINTER;
                    // The event types and the current pointer are set before the two hooks, which
                    // work on this state.
                    mixer_select_context(-1);
                    INPUT_HOOKS.keys_send_row_input(set);
                    INPUT_HOOKS.mixer_fader_key(set);
                    // Cleared once the hooks have run, so that a later movement does not repeat
                    // the same wheel steps.
                    INPUT_SETS.wheel[set] = 0;
                }
            }
        }
    } else {
        POINTER_AREA = 0;
    }
    if (!button && !button2 && !wheel_button) POINTER_CAPTURE = -1;
    PREV_BUTTON = button;
    PREV_BUTTON2 = button2;
    PREV_WHEEL_BUTTON = wheel_button;
    POINTER_PREV_X = seen_x;
    POINTER_PREV_Y = seen_y;
}

// Returns the button bits, or the error of the read, in which case the faders and button states
// stay as they were. Otherwise the faders get the position on each poll, moved or not.
int32_t input_joystick_poll() {
    OsJoyPos pos{};
    int32_t error = os_joystick_read(0, &pos);
    if (error != 0) return error;
    INPUT_HOOKS.joystick_faders(static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y));
    int32_t buttons = static_cast<int32_t>(pos.buttons);
    if (buttons != JOY_PREV_BUTTONS) {
        bool pressed = false, released = false;
        for (int32_t b = 0; b < 32; ++b) {
            uint32_t mask = 1u << b;
            bool now = (static_cast<uint32_t>(buttons) & mask) != 0;
            bool before = (static_cast<uint32_t>(JOY_PREV_BUTTONS) & mask) != 0;
            // 1 is a new press, 2 a release, 0 no change: going from bits 5 to 6 gives button 0 a
            // 2, button 1 a 1 and button 2 a 0. The triggers fire after the loop, once per
            // direction, when the states are complete.
            JOY_BUTTON_STATE[b] = now && !before ? 1 : (!now && before ? 2 : 0);
            pressed |= JOY_BUTTON_STATE[b] == 1;
            released |= JOY_BUTTON_STATE[b] == 2;
        }
        if (pressed) INPUT_HOOKS.trigger_fire(TRIGGER_JOY_DOWN);
        if (released) INPUT_HOOKS.trigger_fire(TRIGGER_JOY_UP);
        JOY_PREV_BUTTONS = buttons;
    }
    JOY_BUTTONS = buttons;
    return buttons;
}

// Takes KEY_LOCK because the hook may be queueing on another thread; it must not be called with
// that lock held. QUIT_STATE, the window mouse values and INPUT_SETS are left alone.
void input_reset() {
    std::lock_guard<std::mutex> guard(KEY_LOCK);
    INPUT_EVENT = InputEvent{};
    KEY_QUEUE_COUNT = 0;
    KEY_LAST_VK = KEY_LAST_SCAN = KEY_FLAGS = 0;
    ESC_COUNT = 0;
    KEY_TRIGGER_MODE = 0;
    PRINTSCREEN_REQUEST = 0;
    INPUT_RELEASED = 0;
    LOADING_ABORTED = 0;
    TYPED_CHAR_HOOK = nullptr;
    POINTER_X = POINTER_Y = -1;
    POINTER_PREV_X = POINTER_PREV_Y = 0;
    // Height 0 makes the next pointer poll work out the preview again from the current frame size.
    PREVIEW_HEIGHT = PREVIEW_TOP = 0;
    POINTER_CAPTURE = -1;
    POINTER_AREA = 0;
    POINTER_STARTED = false;
    PREV_BUTTON = PREV_BUTTON2 = PREV_WHEEL_BUTTON = 0;
    JOY_BUTTONS = JOY_PREV_BUTTONS = 0;
    std::fill(JOY_BUTTON_STATE, JOY_BUTTON_STATE + 32, 0);
    CAPS_LOCK_STATE = 0;
}

} // namespace tv
