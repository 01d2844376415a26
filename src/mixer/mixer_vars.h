// The named mixer variables: scripts, the GUI and MIDI set them by name, and every change is
// recorded as a "mixer" event.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/line_fault.h"

namespace tv {

struct MixerVar {
    const char* name; // null ends the table
    int32_t* value;
    int32_t last; // the value last reported
    int32_t min;
    int32_t max;
};

constexpr int MIXER_VAR_COUNT = 94;
extern MixerVar MIXER_VARS[MIXER_VAR_COUNT + 1];

// The row of that exact name, or null.
MixerVar* mixer_var_find(std::string_view name);
// Sets a row from a script's value text by its range and takes the new value as reported. A text that
// the row does not take as it is written (a word of none of its words, an empty switch or direction
// value, no number where a number is read, a fader map row that holds no map) is noted in the fault
// record for field 1 of the event's value ("name,text"), when one is given.
void mixer_var_set_text(MixerVar* var, std::string_view text, LineFault* fault = nullptr);
// Posts a done "mixer" event for every row whose value differs from the last one reported. Every
// last value starts at -1, so the first call records the whole starting state (at SHOW_TIME_OFFSET,
// the time the clock starts from); later calls post at the show time. Each event goes before the
// events of its time.
void event_post_mixer_changes();
// Forgets the reported values (as at start-up: the next call records the whole state again).
void mixer_vars_forget();

} // namespace tv
