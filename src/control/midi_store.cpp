/*
 * Ties configuration keys to controllers and answers, by key, whether and how a control moves with
 * the message being applied. The getters go through live(), which passes an entry only when it is
 * enabled and its controller's changed flag is up; otherwise they leave their target untouched.
 * midi_store_map and midi_store_change feed the same tables by key. midi_store_frame_end has to
 * lower the flags afterwards, or an old change would be answered again.
 */
#include "control/midi_store.h"

#include <cstring>

namespace tv {

// The prefix joins each suffix as adjacent string literals: "midi_mixer_fader2_" gives
// "midi_mixer_fader2_fmap" and so on.
#define TV_FADER_KEYS(P)                                                                                     \
    {P "fmap", 0, 0}, {P "key_level", 0, 0}, {P "outline", 0, 0}, {P "outline_r", 0, 0},                     \
        {P "outline_g", 0, 0}, {P "outline_b", 0, 0}, {P "rotate", 0, 0}, {P "rotate_add", 0, 0},            \
        {P "rotate_dir", 0, 0}, {P "seq", 0, 0}, {                                                           \
        P "seq_delay", 0, 0                                                                                  \
    }
#define TV_GEN_KEYS(P)                                                                                       \
    {P "gen_rnd", 0, 0}, {P "gen_sin", 0, 0}, {P "gen_frq", 0, 0}, {                                         \
        P "gen_dly", 0, 0                                                                                    \
    }
#define TV_BUTTON_KEYS(A, B, C, D)                                                                           \
    {"midi_touchpad_but" #A, 0, 0}, {"midi_touchpad_but" #B, 0, 0}, {"midi_touchpad_but" #C, 0, 0}, {        \
        "midi_touchpad_but" #D, 0, 0                                                                         \
    }

// The loops over the map stop at the null key and don't look at MIDI_MAP_SIZE, so a new key goes
// before that entry and the size grows with it. Inserting a key also shifts the controllers that
// midi_store_map hands out, as they are positions.
MidiMapEntry MIDI_MAP[MIDI_MAP_SIZE + 1] = {
    {"midi_mixer_xfade", 0, 0},
    {"midi_mixer_xfade2", 0, 0},
    {"midi_mixer_xfade3", 0, 0},
    {"midi_mixer_contrast", 0, 0},
    {"midi_mixer_brightness", 0, 0},
    {"midi_mixer_colorize", 0, 0},
    {"midi_mixer_colorize_color", 0, 0},
    {"midi_mixer_blur", 0, 0},
    {"midi_mixer_tdistort", 0, 0},
    {"midi_snap_screen", 0, 0},
    {"midi_snap_state", 0, 0},
    {"midi_save_avi", 0, 0},
    {"midi_mixer_tdistort_map", 0, 0},
    {"midi_monoscope", 0, 0},
    {"midi_mixer_fader_fmap_3rd", 0, 0},
    {"midi_mixer_key_down", 0, 0},
    {"midi_mixer_key_up", 0, 0},
    {"midi_mixer_key_color", 0, 0},
    {"midi_mixer_row_size", 0, 0},
    {"midi_mixer_row_pos", 0, 0},
    {"midi_mixer_row_start", 0, 0},
    TV_FADER_KEYS("midi_mixer_fader_"),
    TV_FADER_KEYS("midi_mixer_fader2_"),
    TV_FADER_KEYS("midi_mixer_fader3_"),
    TV_GEN_KEYS("midi_mixer_fader_"),
    TV_GEN_KEYS("midi_mixer_fader2_"),
    TV_GEN_KEYS("midi_mixer_fader3_"),
    TV_GEN_KEYS("midi_mixer_mouse_"),
    {"midi_posteffects_vid3d", 0, 0},
    {"midi_posteffects_vid3dsphere", 0, 0},
    {"midi_posteffects_luma_pixel", 0, 0},
    {"midi_posteffects_luma_blur", 0, 0},
    {"midi_posteffects_emboss_blur", 0, 0},
    {"midi_posteffects_pixelate_int", 0, 0},
    {"midi_posteffects_logz_sigma", 0, 0},
    {"midi_posteffects_outline", 0, 0},
    {"midi_mixer_master_volume", 0, 0},
    {"midi_touchpad_x", 0, 0},
    {"midi_touchpad_y", 0, 0},
    {"midi_touchpad_onoff", 0, 0},
    TV_BUTTON_KEYS(1, 2, 3, 4),
    TV_BUTTON_KEYS(5, 6, 7, 8),
    TV_BUTTON_KEYS(9, 10, 11, 12),
    {"midi_relative_source1", 0, 0},
    {"midi_relative_source2", 0, 0},
    {"midi_relative_source3", 0, 0},
    {"midi_relative_master", 0, 0},
    {nullptr, 0, 0},
};
#undef TV_FADER_KEYS
#undef TV_GEN_KEYS
#undef TV_BUTTON_KEYS

MidiCcState MIDI_CC_STATE;

namespace {
// The entry of a control whose controller changed with the message being applied, else null.
const MidiMapEntry* live(const char* key) {
    const MidiMapEntry* e = midi_map_find(key);
    // The enabled test matters because a cleared entry has controller 0: without it, a change of
    // controller 0 would move every control that is off. Keys that share a controller all become
    // live together.
    return e && e->enabled && MIDI_CC_STATE.changed[e->controller] ? e : nullptr;
}
uint8_t value_of(const MidiMapEntry* e) {
    return MIDI_CC_STATE.value[e->controller];
}
} // namespace

MidiMapEntry* midi_map_find(const char* key) {
    if (!key) return nullptr;
    // A linear search with string compares, run again for each question asked by key.
    for (MidiMapEntry* e = MIDI_MAP; e->key; ++e)
        if (std::strcmp(e->key, key) == 0) return e;
    return nullptr;
}

void midi_store_clear() {
    for (MidiMapEntry* e = MIDI_MAP; e->key; ++e) {
        e->controller = 0;
        e->enabled = 0;
    }
    MIDI_CC_STATE = MidiCcState{};
}

int32_t midi_changed(const char* key) {
    return live(key) ? 1 : 0;
}

int32_t midi_value(const char* key) {
    const MidiMapEntry* e = live(key);
    // -1 keeps "no change" apart from a controller that moved to 0.
    return e ? value_of(e) : -1;
}

int32_t midi_key_enabled(const char* key) {
    const MidiMapEntry* e = midi_map_find(key);
    // Reads the map alone, so the answer doesn't depend on a message; an unknown key counts as
    // off.
    return e ? e->enabled : 0;
}

int32_t midi_controller_of(const char* key) {
    const MidiMapEntry* e = midi_map_find(key);
    // An entry that is off still gives its stored controller, 0 after a clear; only an unknown key
    // gives -1.
    return e ? e->controller : -1;
}

void midi_get_byte(const char* key, uint8_t* target) {
    if (const MidiMapEntry* e = live(key)) *target = value_of(e);
}

void midi_get_scaled(const char* key, int32_t* target) {
    // Doubling alone would end at 254, so the top value is set apart: 64 gives 128, 126 gives 252
    // and 127 gives 255.
    if (const MidiMapEntry* e = live(key)) *target = value_of(e) == 127 ? 255 : 2 * value_of(e);
}

void midi_get_int(const char* key, int32_t* target) {
    if (const MidiMapEntry* e = live(key)) *target = value_of(e);
}

void midi_get_range(const char* key, int32_t* target, int32_t lo, int32_t hi) {
    // Multiplies before dividing, so that small ranges keep their steps: 0..10 with value 64 gives
    // 640 / 127 = 5. Value 127 gives exactly hi, and lo may be above hi. The span times 127 must
    // fit 32 bits.
    if (const MidiMapEntry* e = live(key)) *target = lo + (hi - lo) * value_of(e) / 127;
}

void midi_toggle_int(const char* key, int32_t* target) {
    // Flips the lowest bit whatever the controller's value is, so a change to 0 toggles too.
    if (live(key)) *target ^= 1;
}

void midi_toggle_byte(const char* key, uint8_t* target) {
    if (live(key)) *target ^= 1;
}

bool midi_store_map(const char* key) {
    MidiMapEntry* e = midi_map_find(key);
    if (!e) return false;
    // The position is below 98 and unique, so mapped keys don't drive each other.
    e->controller = static_cast<uint8_t>(e - MIDI_MAP);
    e->enabled = 1;
    return true;
}

void midi_store_change(const char* key, int32_t value) {
    const MidiMapEntry* e = midi_map_find(key);
    if (!e) return;
    // Clamped before the cast, which would turn 300 into 44. The enabled flag isn't tested: for a
    // key that is off the value is stored, but reading by that key still finds no change.
    MIDI_CC_STATE.value[e->controller] = static_cast<uint8_t>(value < 0 ? 0 : value > 127 ? 127 : value);
    MIDI_CC_STATE.changed[e->controller] = 1;
}

void midi_store_frame_end() {
    // The values stay; only the flags mark them as new.
    std::memset(MIDI_CC_STATE.changed, 0, sizeof MIDI_CC_STATE.changed);
}

} // namespace tv
