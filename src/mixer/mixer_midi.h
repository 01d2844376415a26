// The MIDI mixer controls: each named control writes its mixer variable when its controller changed
// in the current frame.
#pragma once

#include <cstdint>

namespace tv {

// The state-snapshot request to the GUI, raised together with STATE_SNAP_REQUEST while it is shown.
extern int32_t GUI_STATE_SNAP_REQUEST;

// Applies every control whose controller changed in this frame, in table order.
void mixer_midi();

} // namespace tv
