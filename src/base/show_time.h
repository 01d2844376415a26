// The show time and the frame-rate readings that every layer reads; the clock that advances them is
// the engine's (engine/show_clock.h).
#pragma once

#include <atomic>
#include <cstdint>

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

// The loop jump: while armed (and enabled), the clock jumps back to the target when it reaches the
// jump time. Enabled from the start; nothing arms it.
struct LoopJump {
    uint8_t enabled;
    uint8_t armed;
    int32_t target_ms;
    int32_t jump_ms;
};
extern LoopJump LOOP_JUMP;
// False while a loop jump is armed but not enabled; the events that place modules and play keys are
// ignored then.
inline bool loop_jump_open() {
    return !(LOOP_JUMP.armed && !LOOP_JUMP.enabled);
}

// The millisecond timer the clock reads; tests put a fake one in.
using ClockTimer = int32_t (*)();
extern ClockTimer CLOCK_TIMER;
int32_t clock_timer_ms(); // the multimedia timer: monotonic milliseconds

} // namespace tv
