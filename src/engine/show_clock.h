// The show clock: advances the show time in milliseconds, in real time or in fixed steps, and the
// frame rate readings.
#pragma once

#include <cstdint>

#include "base/show_time.h"

namespace tv {

// Back to the state before the first frame.
void clock_reset();
// Advances the show clock; once at the start of every frame.
void clock_update();
// The frame-rate part of the per-frame step: FPS_NOW from the time since the previous step.
void clock_step_rate();
// The show time one frame adds in fixed steps (frame saving or the fixed-step clock).
int32_t clock_fixed_step_ms();
// In fixed steps: when the next step would pass the time, it is shortened to end on it (the clock is
// set back by what the step has too much), so that the next frame is the show at that time. Nothing
// otherwise, or in real time.
void clock_fixed_step_end_at(int32_t time_ms);
// Leaves or enters the fixed-step clock without a jump in the show time.
void clock_toggle_fixed_step();

} // namespace tv
