// Snapshot requests: raised by keys, MIDI controls and events, served by the per-frame step and the GUI.
#pragma once

#include <cstdint>

namespace tv {

extern uint8_t SNAP_REQUEST;
extern uint8_t STATE_SNAP_REQUEST;
extern int32_t GUI_SNAP_REQUEST;
// The state-snapshot request to the GUI, raised together with STATE_SNAP_REQUEST while it is shown.
extern int32_t GUI_STATE_SNAP_REQUEST;

} // namespace tv
