// The controller values the MIDI mapper keeps per configuration key: each mapped control has an
// enabled switch, its current value 0..127 and a changed flag for the current frame.
#pragma once

#include <cstdint>

namespace tv {

constexpr int MIDI_STORE_SIZE = 256;
constexpr int MIDI_KEY_SIZE = 48; // key texts of at most 47 characters

// Maps a configuration key to a controller (enabled); false when the store is full or the key too long.
bool midi_store_map(const char* key);
// A controller change of the key's control: stores the value (kept within 0..127), raises its flag.
void midi_store_change(const char* key, int32_t value);
// Lowers every changed flag (the end of a frame).
void midi_store_frame_end();
// Forgets every mapping.
void midi_store_clear();

int32_t midi_changed(const char* key);
int32_t midi_value(const char* key);
void midi_get_scaled(const char* key, int32_t* target);
void midi_get_int(const char* key, int32_t* target);
void midi_get_range(const char* key, int32_t* target, int32_t lo, int32_t hi);
void midi_toggle_int(const char* key, int32_t* target);
void midi_toggle_byte(const char* key, uint8_t* target);

// The controller values as the last messages left them: the last controller and its value, and per
// controller its value and its changed flag (set only while its message is applied).
struct MidiCcState {
    uint8_t last_controller;
    uint8_t last_value;
    uint8_t value[256];
    uint8_t changed[256];
};
extern MidiCcState MIDI_CC_STATE;

// The touch-pad of a controller: while active, its axes drive the row of target A (modules) or of
// target B (posteffects), -1 none. No controller is opened, so it stays off.
struct TouchpadState {
    uint8_t on;
    uint8_t active;
    uint8_t pending_button;
    uint8_t mode;
    uint8_t x, y;
    int32_t target_a, target_b;
};
extern TouchpadState TOUCHPAD;

// 1 when the touch-pad is active and aimed at the row as target A.
int32_t midi_touchpad_is_target(int32_t row);

} // namespace tv
