// Stand-ins for the control services that are not built yet (MIDI mapper, per-frame key state,
// Launchpad, OSC): each does nothing and logs once that it is not built yet.
#pragma once

#include <cstdint>

namespace tv {

void midi_mapper_init();
void midi_poll();
// Empties the MIDI input ring (the setup loop drops what arrived while the GUI had the keyboard).
void midi_ring_clear();
void keys_clear_frame();
uint8_t launchpad_refresh_wanted();
void launchpad_refresh();
void launchpad_shutdown();
void osc_shutdown();
// The MIDI touchpad's axis for a level (selector 76 x, 77 y): 1 for those selectors, else 0; the touchpad
// is never on, so the field is left alone.
int32_t midi_touchpad_axis(int32_t channel, int32_t* target, uint8_t selector, int32_t lo, int32_t hi);

} // namespace tv
