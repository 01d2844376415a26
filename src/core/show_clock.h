// The show clock: show time in milliseconds, real time or fixed steps, and the frame rate readings.
#pragma once

#include <atomic>
#include <cstdint>

#include "mixer/mixer_state.h" // FRAME_DELTA_MS

namespace tv {

extern std::atomic<int32_t> SHOW_TIME_MS;
extern int32_t SHOW_TIME_OFFSET;
extern int32_t CLOCK_BASE; // -1: the next reading takes the timer as its base
extern int32_t PREV_STEP_TIME;
extern float FPS_NOW;
extern float FPS_SUM;
extern int32_t FRAME_COUNT;
extern uint8_t SAVING_FRAMES;
extern int32_t SAVED_FRAME_COUNT;

// The millisecond timer the clock reads; tests put a fake one in.
using ClockTimer = int32_t (*)();
extern ClockTimer CLOCK_TIMER;
int32_t clock_timer_ms(); // the multimedia timer: monotonic milliseconds

// Back to the state before the first frame.
void clock_reset();
// Advances the show clock; once at the start of every frame.
void clock_update();
// The frame-rate part of the per-frame step: FPS_NOW from the time since the previous step.
void clock_step_rate();
// Leaves or enters the fixed-step clock without a jump in the show time.
void clock_toggle_fixed_step();

} // namespace tv
