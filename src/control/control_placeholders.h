// Stand-ins for the control services that are not built yet (MIDI mapper, Launchpad, OSC): each does
// nothing and logs once that it is not built yet.
#pragma once

#include <cstdint>

namespace tv {

void midi_mapper_init();
void midi_poll();
// Empties the MIDI input ring (the setup loop drops what arrived while the GUI had the keyboard).
void midi_ring_clear();
uint8_t launchpad_refresh_wanted();
void launchpad_refresh();
void launchpad_shutdown();
void osc_shutdown();

} // namespace tv
