// The mixer's script events: mixer variables, the faders' transitions and parameters and their
// sequences, and the blur mode.
#pragma once

namespace tv {

// Executes a "mixer"/"value", "fader*", "fader*_param", "fader*_seq", "fader*_param_seq", "blur" or
// "blur_seq" event; false when the key is none of them.
bool mixer_event_dispatch(const char* key, const char* value);

} // namespace tv
