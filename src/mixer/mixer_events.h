// The mixer's script events: mixer variables, the faders' transitions and parameters and their
// sequences, and the blur mode.
#pragma once

#include <cstdint>

namespace tv {

// What a mixer event came to: 0 (false) when its key is not the mixer's.
enum MixerEventResult : uint8_t {
    MIXER_EVENT_OTHER = 0,
    MIXER_EVENT_DONE,
    MIXER_EVENT_NO_VARIABLE,   // no mixer variable has the event's name: nothing changed
    MIXER_EVENT_NO_TRANSITION, // no fader transition has the event's name
};

// Executes a "mixer"/"value", "fader*", "fader*_param", "fader*_seq", "fader*_param_seq", "blur" or
// "blur_seq" event (or one of the mixer's effect events).
MixerEventResult mixer_event_dispatch(const char* key, const char* value);

} // namespace tv
