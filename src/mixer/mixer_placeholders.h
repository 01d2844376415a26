// Stages and services of the mixer that later work brings: each does nothing visible and logs once
// that it is not built yet.
#pragma once

#include <cstdint>

namespace tv {

// The logo module's tick and render into MIX_FRAME.
void mixer_logo_tick(uint8_t time_ms);
void mixer_logo_render(uint8_t time_ms);

} // namespace tv
