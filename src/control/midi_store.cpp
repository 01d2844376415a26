#include "control/midi_store.h"

#include <cstring>

namespace tv {

namespace {
struct MidiSlot {
    char key[MIDI_KEY_SIZE];
    uint8_t enabled;
    uint8_t changed;
    int32_t value;
};
MidiSlot SLOTS[MIDI_STORE_SIZE];
int32_t SLOT_COUNT = 0;

MidiSlot* find(const char* key) {
    if (!key) return nullptr;
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (std::strcmp(SLOTS[i].key, key) == 0) return &SLOTS[i];
    return nullptr;
}

// The slot of a control that is enabled and changed this frame, else null.
const MidiSlot* live(const char* key) {
    const MidiSlot* s = find(key);
    return s && s->enabled && s->changed ? s : nullptr;
}
} // namespace

bool midi_store_map(const char* key) {
    if (!key || std::strlen(key) >= MIDI_KEY_SIZE) return false;
    MidiSlot* s = find(key);
    if (!s) {
        if (SLOT_COUNT >= MIDI_STORE_SIZE) return false;
        s = &SLOTS[SLOT_COUNT++];
        *s = MidiSlot{};
        std::strcpy(s->key, key);
    }
    s->enabled = 1;
    return true;
}

void midi_store_change(const char* key, int32_t value) {
    MidiSlot* s = find(key);
    if (!s) return;
    s->value = value < 0 ? 0 : value > 127 ? 127 : value;
    s->changed = 1;
}

void midi_store_frame_end() {
    for (int32_t i = 0; i < SLOT_COUNT; ++i) SLOTS[i].changed = 0;
}

void midi_store_clear() {
    SLOT_COUNT = 0;
}

int32_t midi_changed(const char* key) {
    return live(key) ? 1 : 0;
}

int32_t midi_value(const char* key) {
    const MidiSlot* s = live(key);
    return s ? s->value : -1;
}

void midi_get_scaled(const char* key, int32_t* target) {
    if (const MidiSlot* s = live(key)) *target = s->value == 127 ? 255 : 2 * s->value;
}

void midi_get_int(const char* key, int32_t* target) {
    if (const MidiSlot* s = live(key)) *target = s->value;
}

void midi_get_range(const char* key, int32_t* target, int32_t lo, int32_t hi) {
    if (const MidiSlot* s = live(key)) *target = lo + (hi - lo) * s->value / 127;
}

void midi_toggle_int(const char* key, int32_t* target) {
    if (live(key)) *target ^= 1;
}

void midi_toggle_byte(const char* key, uint8_t* target) {
    if (live(key)) *target ^= 1;
}

MidiCcState MIDI_CC_STATE{};
TouchpadState TOUCHPAD{0, 0, 0, 0, 0, 0, -1, -1};

int32_t midi_touchpad_is_target(int32_t row) {
    return TOUCHPAD.active && TOUCHPAD.target_a == row ? 1 : 0;
}

} // namespace tv
