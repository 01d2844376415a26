// The named mixer variables: scripts, the GUI and MIDI set them by name, and every change is
// recorded as a "mixer" event.
#pragma once

#include <cstdint>
#include <string_view>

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
// Sets a row from a script's value text by its range and takes the new value as reported.
void mixer_var_set_text(MixerVar* var, std::string_view text);
// Posts a done "mixer" event for every row whose value differs from the last one reported.
void event_post_mixer_changes();
// Takes every current value as reported, so that the defaults are never recorded.
void mixer_vars_baseline();
// Forgets the reported values (as at start-up, before the first baseline).
void mixer_vars_forget();

} // namespace tv
