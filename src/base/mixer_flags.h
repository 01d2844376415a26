// Mixer flags that the module host, the GUI and the events read and write.
#pragma once

#include <cstdint>

namespace tv {

// Channel 3's posteffects run on channel 3's own picture instead of over the mix.
extern uint8_t MASTER_WITH_FX;

// The view the GUI shows, and with it which channels and mixes the compose must keep.
enum MixerLayout : uint8_t {
    LAYOUT_MASTER = 0,
    LAYOUT_CH0 = 1,
    LAYOUT_CH1 = 2,
    LAYOUT_CH2 = 3,
    LAYOUT_CH3 = 4,
    LAYOUT_FADER1 = 5,
    LAYOUT_FADER2 = 6,
    LAYOUT_QUAD = 7,
};
extern uint8_t MIXER_LAYOUT;
extern uint8_t MONOSCOPE_ON; // the output shows the test picture
extern uint8_t LOGO_SHOW;    // the output shows the logo show

} // namespace tv
