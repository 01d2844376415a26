// The mixer's script events: mixer variables, the faders' transitions and parameters and their
// sequences, and the blur mode.
#pragma once

#include <cstdint>

#include "base/line_fault.h"

namespace tv {

// What a mixer event came to: 0 (false) when its key is not the mixer's.
enum MixerEventResult : uint8_t {
    MIXER_EVENT_OTHER = 0,
    MIXER_EVENT_DONE,
    MIXER_EVENT_NO_VARIABLE,   // no mixer variable has the event's name: nothing changed
    MIXER_EVENT_NO_TRANSITION, // no fader transition has the event's name
    MIXER_EVENT_NO_BLUR,       // no blur mode has the name: it is kept, and blurs nothing
    MIXER_EVENT_NO_CUT,        // no scene cut has the name: none starts
    MIXER_EVENT_NO_EFFECT,     // no overlay effect has the name: none starts or changes
};

// Executes a "mixer"/"value", "fader*", "fader*_param", "fader*_seq", "fader*_param_seq", "blur" or
// "blur_seq" event (or one of the mixer's effect events). The fault record, when one is given, gets
// the field of the value that holds the unknown name of a MIXER_EVENT_NO_ result, or a value of a
// done event that names nothing or is no number where one is read, or a parameter text that the
// fader's transition (the list entry's, for a sequence entry) cannot use; it also learns the fields
// of the value the event reads (a name and a parameter text take the rest as it stands).
MixerEventResult mixer_event_dispatch(const char* key, const char* value, LineFault* fault = nullptr);

} // namespace tv
