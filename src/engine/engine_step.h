// The per-frame step after the channels are rendered: input devices, due events, the sound-analysis
// frame, the mixer compose and the PrintScreen actions.
#pragma once

#include <cstdint>

#include "base/snap_requests.h"

namespace tv {

void engine_step();
// The PrintScreen request by the modifiers held: a snapshot, frame saving, or the fixed-step clock.
void engine_printscreen();
// The exit step: the recording saved, the modules and posteffects released.
void engine_exit();

} // namespace tv
