// Where the platform's key processing, pointer poll and joystick poll deliver: the rows' keys, the
// triggers, the mixer's keys and faders, the event list and the GUI.
#pragma once

namespace tv {

// Fills the platform's input hooks with the engine's routing.
void input_routing_install();

} // namespace tv
