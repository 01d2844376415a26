// Mixer flags that the module host reads before the mixer state exists as a whole.
#pragma once

#include <cstdint>

namespace tv {

// Channel 3's posteffects run on channel 3's own picture instead of over the mix.
extern uint8_t MASTER_WITH_FX;

} // namespace tv
