// What the key processing, the pointer poll and the joystick poll call of parts that are not built
// yet: each does nothing visible and logs once that it is not built yet.
#pragma once

#include <cstdint>

namespace tv {

// Key events of the control subsystem: post the key-down or key-up event and route the key.
void input_hook_keys_post_down();
void input_hook_keys_post_up();
// Fires the triggers of one kind with the trigger check.
void input_hook_trigger_fire(uint8_t kind);
// Sends input command 3 with the input record to the overcontrol module.
void input_hook_overcontrol_input();
// Pointer input to the rows of set v, and to the fader transitions.
void input_hook_keys_send_row_input(int32_t set);
void input_hook_mixer_fader_key(int32_t set);
// The GUI's input: a typed character (mode 4), a key with the modifier bytes (mode 1; press or only
// the modifiers), the pointer (mode 0) and an application command (mode 3).
void input_hook_gui_char(uint8_t ch);
void input_hook_gui_key(uint8_t press, uint8_t key, uint8_t scan, uint8_t ctrl, uint8_t alt, uint8_t shift);
void input_hook_gui_pointer(int32_t x, int32_t y, uint8_t button, uint8_t button2, uint8_t press,
                            uint8_t press2, int32_t wheel, uint8_t wheel_button);
void input_hook_gui_app_command(int32_t word);
// GUI state the key processing reads: a widget holds the input, a text entry is open, the main
// preview's column offset (160-pixel steps).
uint8_t input_hook_gui_widget_holds_input();
uint8_t input_hook_gui_text_entry();
int32_t input_hook_gui_preview_offset();
// Esc while loading: stops the splash and gives up the single-instance lock.
void input_hook_loading_abort();

} // namespace tv
