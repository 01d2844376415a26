// Keyboard hook, key processing, pointer poll and joystick poll. The hook sees every key of our own
// windows as the pump hands it over: it acts on Esc and PrintScreen at once and queues the key for the
// key processing of the setup loop. The pointer state per view lives in the mixer's input sets.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

// The current input record (the keyboard part; the current pointer is the mixer's InputPointer).
struct InputEvent {
    int32_t type; // InputEventType (mixer/mixer_input.h)
    uint8_t key;  // virtual-key code of the last key event
    int32_t code; // its scan code
    uint8_t
        mods; // 1 shift, 2 ctrl, 4 left ctrl, 8 right ctrl, 16 alt, 32 left alt, 64 right alt, 128 Windows
    uint8_t ctrl, lctrl, rctrl, alt, lalt, ralt;
    uint8_t enter;
    uint8_t shift;
    uint8_t caps;
    uint8_t win;
    // Controller knobs (filled by the MIDI mapper, cleared at the end of every frame): per row 0..3
    // eight signed steps and eight changed flags.
    int8_t knob_delta[4][8];
    uint8_t knob_changed[4][8];
};
extern InputEvent INPUT_EVENT;

// The key record the hook receives: flags bit 0 extended, 0x20 Alt held, 0x80 key up.
struct KeyHookRecord {
    uint32_t vk;
    uint32_t scan;
    uint32_t flags;
};

struct KeyQueueEntry {
    uint8_t down;
    uint8_t scan;
    uint8_t flags;
    uint8_t vk;
};

constexpr int32_t KEY_QUEUE_CAPACITY = 128;
extern KeyQueueEntry KEY_QUEUE[KEY_QUEUE_CAPACITY];
extern int32_t KEY_QUEUE_COUNT;
extern int32_t KEY_LAST_VK;
extern int32_t KEY_LAST_SCAN;
extern int32_t KEY_FLAGS;
extern uint8_t ESC_COUNT;
extern uint8_t KEY_TRIGGER_MODE;
constexpr int32_t KEY_TABLE_SIZE = 21;
extern const uint8_t KEY_SCAN_TABLE[KEY_TABLE_SIZE];
extern const char KEY_CHARS[];
extern const char KEY_CHARS_SHIFT[];
extern int32_t KEY_CHARS_LENGTH; // measured once at start
extern std::atomic<uint8_t> PRINTSCREEN_REQUEST;
extern std::atomic<uint8_t> INPUT_RELEASED;
extern std::atomic<uint8_t> HOOK_INSTALLED;
// Set by an Esc while loading: the show stops at the next loading step and ends with code 1.
extern std::atomic<uint8_t> LOADING_ABORTED;
// Called with each typed character while set.
extern void (*TYPED_CHAR_HOOK)(char ch);

extern int32_t POINTER_X, POINTER_Y;
extern int32_t POINTER_PREV_X, POINTER_PREV_Y;
extern int32_t PREVIEW_HEIGHT, PREVIEW_TOP;
extern int32_t POINTER_CAPTURE; // -1 none
extern int32_t POINTER_AREA;    // 0 outside, 1 main preview
// The wide layout: the GUI surface is GUI_WIDE_EXTRA pixels wider, the live screen shows a column more
// (fader 3) and its preview and right-hand areas lie that much further right. Read when the displays
// and the GUI start.
extern uint8_t POINTER_WIDE_LAYOUT;
constexpr int32_t GUI_WIDE_EXTRA = 160;
// The GUI surface's width in pixels: GUI_SURFACE_WIDTH, wider by GUI_WIDE_EXTRA in the wide layout.
int32_t gui_surface_width();

extern int32_t JOY_BUTTONS, JOY_PREV_BUTTONS;
extern int32_t JOY_BUTTON_STATE[32];

// Trigger kinds the polls fire.
constexpr uint8_t TRIGGER_KEY_DOWN = 3;
constexpr uint8_t TRIGGER_JOY_DOWN = 5;
constexpr uint8_t TRIGGER_JOY_UP = 6;

void input_hook_install(void* instance);
void input_hook_remove();
// Returns 1 to swallow the key, else 0.
int32_t input_keyboard_hook(int32_t code, uint32_t message, const KeyHookRecord* record);
void input_set_caps_lock(uint8_t wanted);
void input_keyboard_poll();
void input_pointer_poll();
void input_take();
void input_release();
void input_dinput_open();
void input_dinput_close();
int32_t input_joystick_poll();
// Length of the key character list (once at start).
void input_measure_key_chars();

// Back to the start state (tests).
void input_reset();

} // namespace tv
