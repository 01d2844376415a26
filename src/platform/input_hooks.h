// What the key processing, the pointer poll and the joystick poll hand to the layers above the
// platform: the key events of the rows, the triggers, the GUI's input, the mixer's fader keys and
// joystick faders, and the live events they record. The engine installs these at start-up; until
// then each does nothing and answers 0.
#pragma once

#include <cstdint>

namespace tv {

struct InputHooks {
    // Key events: post the key-down or key-up event and route the key.
    void (*keys_post_down)();
    void (*keys_post_up)();
    // Fires the triggers of one kind with the trigger check.
    void (*trigger_fire)(uint8_t kind);
    // Sends input command 3 with the input record to the overcontrol module, when one is set.
    void (*overcontrol_input)();
    // Pointer input to the rows of set v, and to the fader transitions.
    void (*keys_send_row_input)(int32_t set);
    void (*mixer_fader_key)(int32_t set);
    // The joystick's axes (0..65535, 32767 at rest) move faders 1 and 2.
    void (*joystick_faders)(int32_t x, int32_t y);
    // Adds a live event to the event list (already done when done is 1).
    void (*post_event)(int32_t time_ms, const char* key, const char* value, uint8_t done);
    // The GUI's input: a typed character (mode 4), a key with the modifier bytes (mode 1; press or only
    // the modifiers), the pointer (mode 0) and an application command (mode 3).
    void (*gui_char)(uint8_t ch);
    void (*gui_key)(uint8_t press, uint8_t key, uint8_t scan, uint8_t ctrl, uint8_t alt, uint8_t shift);
    void (*gui_pointer)(int32_t x, int32_t y, uint8_t button, uint8_t button2, uint8_t press, uint8_t press2,
                        int32_t wheel, uint8_t wheel_button);
    void (*gui_app_command)(int32_t word);
    // GUI state the key processing reads: a widget holds the input, a text entry is open, the main
    // preview's column offset (160-pixel steps).
    uint8_t (*gui_widget_holds_input)();
    uint8_t (*gui_text_entry)();
    int32_t (*gui_preview_offset)();
};
extern InputHooks INPUT_HOOKS;

// Back to the hooks that do nothing.
void input_hooks_clear();

} // namespace tv
