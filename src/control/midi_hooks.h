// What the MIDI mapper and the Launchpad grid ask of the layers above them: the mixer's controls and
// variables, the rows' modules and posteffects, the key routing and the stored combos. The engine
// installs these at start-up; until then each does nothing and answers 0 or null.
#pragma once

#include <cstdint>

namespace tv {

struct MidiHooks {
    // The mixer's MIDI controls, for the message being applied.
    void (*mixer_midi)();
    // The current input record as input command 3 to the modules of rows 0 to 3, then to their
    // posteffects.
    void (*rows_input)();
    // Routes the current input record to the current row's module and posteffects.
    void (*keys_route)();
    // The value of the mixer variable of that name, or null.
    int32_t* (*mixer_var)(const char* name);
    // The posteffects of a row back to their defaults (their command 1).
    void (*pfx_reset)(int32_t row);
    // The number of stored combos, and the slot of the n-th of them (from 1), or -1.
    int32_t (*combo_count)();
    int32_t (*combo_slot)(int32_t n);
};
extern MidiHooks MIDI_HOOKS;

// Back to the hooks that do nothing.
void midi_hooks_clear();

} // namespace tv
