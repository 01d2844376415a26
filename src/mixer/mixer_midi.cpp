/*
 * Turns changed MIDI controllers into writes to mixer variables and into a few direct actions such
 * as snapshots, frame saving and the volume. A constant table pairs each controller key with a
 * variable name and a kind, and mixer_midi walks it from top to bottom. For each row, apply skips
 * unchanged controllers, finds the variable by name and lets the kind decide how the value is
 * stored. Variables are looked up again at each change, so no pointer is held between frames.
 */
#include "mixer/mixer_midi.h"

#include "base/engine_settings.h"
#include "base/mixer_flags.h"
#include "base/show_time.h"
#include "base/snap_requests.h"
#include "control/midi_store.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_vars.h"
#include "os/audio.h"
#include "platform/input_devices.h"

namespace tv {

namespace {
enum MidiKind : uint8_t {
    MK_SCALED,    // 2v, 255 at 127
    MK_DIRECT,    // v
    MK_RANGED,    // 0 .. map count - 1
    MK_TOGGLE,    // xor 1
    MK_NEGATE,    // -variable
    MK_CTRL_PAIR, // v into the first variable, or into the second with Ctrl held
    MK_SNAP_SCREEN,
    MK_SNAP_STATE,
    MK_SAVE_AVI,
    MK_MONOSCOPE,
    MK_VOLUME,
};

// One table row. var is null for the kinds that act on fixed globals, and ctrl_var is read only
// for MK_CTRL_PAIR.
struct MidiControl {
    const char* key;
    const char* var;
    MidiKind kind;
    const char* ctrl_var = nullptr;
};

// Builds a fader's rows by joining string literals: "midi_mixer_fader2" with "fader2" gives, among
// others, "midi_mixer_fader2_seq" writing "fader2_seq_play". The suffixes of key and variable are
// not always the same, so check both when adding a row.
#define TV_FADER_CONTROLS(P, V)                                                                              \
    {P "_fmap", V "_map", MK_RANGED}, {P "_key_level", V "_key_level", MK_DIRECT},                           \
        {P "_outline", V "_outline", MK_TOGGLE}, {P "_outline_r", V "_outline_r", MK_SCALED},                \
        {P "_outline_g", V "_outline_g", MK_SCALED}, {P "_outline_b", V "_outline_b", MK_SCALED},            \
        {P "_rotate", V "_rotate", MK_TOGGLE}, {P "_rotate_add", V "_rotate_add", MK_DIRECT},                \
        {P "_rotate_dir", V "_rotate_dir", MK_NEGATE}, {P "_seq", V "_seq_play", MK_TOGGLE}, {               \
        P "_seq_delay", V "_seq_delay", MK_DIRECT                                                            \
    }
// The key suffixes are shorter than the variables' own: _rnd writes _rand, _frq writes _freq and
// _dly writes _hold.
#define TV_GEN_CONTROLS(P, V)                                                                                \
    {P "_rnd", V "_rand", MK_DIRECT}, {P "_sin", V "_sin", MK_DIRECT}, {P "_frq", V "_freq", MK_DIRECT}, {   \
        P "_dly", V "_hold", MK_DIRECT                                                                       \
    }

const MidiControl CONTROLS[] = {
    {"midi_mixer_xfade", "cross_fade", MK_SCALED},
    {"midi_mixer_blur", "blur", MK_DIRECT},
    {"midi_mixer_tdistort", "time_distort", MK_DIRECT},
    {"midi_mixer_xfade2", "cross_fade2", MK_SCALED},
    {"midi_mixer_xfade3", "cross_fade3", MK_SCALED},
    {"midi_mixer_contrast", "contrast", MK_DIRECT},
    {"midi_mixer_brightness", "brightness", MK_DIRECT},
    {"midi_mixer_colorize", "colorize", MK_DIRECT},
    {"midi_mixer_colorize_color", "colorize_color", MK_SCALED},
    {"midi_snap_screen", nullptr, MK_SNAP_SCREEN},
    {"midi_snap_state", nullptr, MK_SNAP_STATE},
    {"midi_save_avi", nullptr, MK_SAVE_AVI},
    {"midi_mixer_tdistort_map", "time_distort_map", MK_RANGED},
    {"midi_mixer_fader_fmap_3rd", "fader_map_3rd", MK_TOGGLE},
    {"midi_monoscope", nullptr, MK_MONOSCOPE},
    TV_FADER_CONTROLS("midi_mixer_fader", "fader"),
    TV_FADER_CONTROLS("midi_mixer_fader2", "fader2"),
    TV_FADER_CONTROLS("midi_mixer_fader3", "fader3"),
    TV_GEN_CONTROLS("midi_mixer_fader_gen", "cross_fade_gen"),
    TV_GEN_CONTROLS("midi_mixer_fader2_gen", "cross_fade2_gen"),
    TV_GEN_CONTROLS("midi_mixer_fader3_gen", "cross_fade3_gen"),
    TV_GEN_CONTROLS("midi_mixer_mouse_gen", "mouse_gen"),
    {"midi_mixer_key_down", "key_down", MK_SCALED},
    {"midi_mixer_key_up", "key_up", MK_SCALED},
    {"midi_mixer_key_color", "key_color", MK_SCALED},
    {"midi_mixer_row_start", "effect_row_start_add", MK_CTRL_PAIR, "effect_row_start_add_rand"},
    {"midi_mixer_row_pos", "effect_row_pos_add", MK_CTRL_PAIR, "effect_row_pos_add_rand"},
    {"midi_mixer_row_size", "effect_row_size", MK_CTRL_PAIR, "effect_row_size_rand"},
    {"midi_mixer_master_volume", nullptr, MK_VOLUME},
};
#undef TV_FADER_CONTROLS
#undef TV_GEN_CONTROLS

// Gives null both for a row without a variable and for a name that is not found; apply tests for
// it before each write.
int32_t* variable(const char* name) {
    MixerVar* v = name ? mixer_var_find(name) : nullptr;
    return v ? v->value : nullptr;
}

void apply(const MidiControl& c) {
    // Leaving here for an unchanged controller keeps whatever value keys, events or other code
    // gave the variable since.
    if (!midi_changed(c.key)) return;
    const int32_t v = midi_value(c.key);
    // Ctrl is read when the change is applied, so one controller can move either variable of the
    // pair from frame to frame. The kinds without a variable get null here and do not use it.
    int32_t* var = variable(c.kind == MK_CTRL_PAIR && INPUT_EVENT.ctrl ? c.ctrl_var : c.var);
    switch (c.kind) {
    case MK_SCALED:
        if (var) midi_get_scaled(c.key, var);
        break;
    case MK_DIRECT:
    case MK_CTRL_PAIR:
        if (var) midi_get_int(c.key, var);
        break;
    case MK_RANGED:
        // Without a loaded map there is no index to store.
        if (var && FADERS.map_count > 0) midi_get_range(c.key, var, 0, FADERS.map_count - 1);
        break;
    case MK_TOGGLE:
        if (var) midi_toggle_int(c.key, var);
        break;
    case MK_NEGATE:
        // The controller's value plays no part: each change flips the sign, 1 to -1 and back.
        if (var) *var = -*var;
        break;
    case MK_SNAP_SCREEN:
        SNAP_REQUEST = 1;
        // The interface's own snapshot is requested in addition to the first one, and only while
        // the interface is shown.
        if (GUI_SHOWN) GUI_SNAP_REQUEST = 1;
        break;
    case MK_SNAP_STATE:
        STATE_SNAP_REQUEST = 1;
        if (GUI_SHOWN) GUI_STATE_SNAP_REQUEST = 1;
        break;
    case MK_SAVE_AVI:
        // From 0 a change sets 1 and restarts the frame count; from any other value it sets 2 and
        // leaves the count alone.
        if (SAVING_FRAMES == 0) {
            SAVING_FRAMES = 1;
            SAVED_FRAME_COUNT = 0;
        } else {
            SAVING_FRAMES = 2;
        }
        break;
    case MK_MONOSCOPE: midi_toggle_byte(c.key, &MONOSCOPE_ON); break;
    // Multiplying before dividing keeps the steps in whole numbers: 127 gives 100 and 64 gives 50.
    case MK_VOLUME: audio_set_volume(v * 100 / 127); break;
    }
}
} // namespace

void mixer_midi() {
    for (const MidiControl& c : CONTROLS) apply(c);
}

} // namespace tv
