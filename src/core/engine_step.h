// The per-frame step after the channels are rendered: input devices, due events, the sound-analysis
// frame, the mixer compose and the PrintScreen actions.
#pragma once

#include <cstdint>

namespace tv {

extern uint8_t SNAP_REQUEST;
extern uint8_t STATE_SNAP_REQUEST;
extern int32_t GUI_SNAP_REQUEST;

void engine_step();
// The PrintScreen request by the modifiers held: a snapshot, frame saving, or the fixed-step clock.
void engine_printscreen();
// The exit step: the recording saved, the modules and posteffects released.
void engine_exit();

} // namespace tv
