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

} // namespace tv
