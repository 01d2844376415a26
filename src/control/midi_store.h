// The MIDI controller map and the controller values: each configuration key of the map names the
// controller that drives its control; the mixer, the posteffects and the modules ask by key whether
// that controller changed with the message being applied and what its value is.
#pragma once

#include <cstdint>

namespace tv {

struct MidiMapEntry {
    const char* key;    // the configuration key; null ends the map
    uint8_t controller; // 0..127
    uint8_t enabled;    // 1 when the configuration holds the key
};

// The 98 keys in table order, then the end entry.
constexpr int MIDI_MAP_SIZE = 98;
extern MidiMapEntry MIDI_MAP[MIDI_MAP_SIZE + 1];

struct MidiCcState {
    uint8_t last_controller;
    uint8_t last_value;
    uint8_t value[256];   // per controller, 0..127
    uint8_t changed[256]; // 1 only while the message that set it is being applied
};
extern MidiCcState MIDI_CC_STATE;

// The first map entry with exactly this key, or null.
MidiMapEntry* midi_map_find(const char* key);
// Every entry off with controller 0, and every controller value and flag cleared.
void midi_store_clear();

int32_t midi_changed(const char* key);
int32_t midi_value(const char* key);
int32_t midi_key_enabled(const char* key);
int32_t midi_controller_of(const char* key);
void midi_get_byte(const char* key, uint8_t* target);
void midi_get_scaled(const char* key, int32_t* target);
void midi_get_int(const char* key, int32_t* target);
void midi_get_range(const char* key, int32_t* target, int32_t lo, int32_t hi);
void midi_toggle_int(const char* key, int32_t* target);
void midi_toggle_byte(const char* key, uint8_t* target);

// For tools and tests that play controls by key: the key's entry on, with a controller of its own
// (its position in the map); false for a key outside the map.
bool midi_store_map(const char* key);
// The key's controller moves to the value (kept within 0..127) and is flagged as changed.
void midi_store_change(const char* key, int32_t value);
// Lowers every changed flag.
void midi_store_frame_end();

} // namespace tv
