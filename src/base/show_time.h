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

// Show times (the clock, its offset, event and trigger times) stay within SHOW_TIME_MIN..SHOW_TIME_MAX,
// about 12.4 days either side of 0: the difference of any two show times, and a show time moved by a
// frame or a short step, then fit in 32 bits, so every reader may subtract them as they come. Sums
// that could leave the range are taken in 64 bits and kept at its ends.
constexpr int32_t SHOW_TIME_MAX = 0x3FFFFFFF;
constexpr int32_t SHOW_TIME_MIN = -SHOW_TIME_MAX;

inline int32_t show_time_clamp(int64_t t) {
    return t > SHOW_TIME_MAX ? SHOW_TIME_MAX : t < SHOW_TIME_MIN ? SHOW_TIME_MIN : static_cast<int32_t>(t);
}
// t + delta, kept within the show-time range.
inline int32_t show_time_add(int32_t t, int64_t delta) {
    return show_time_clamp(int64_t{t} + delta);
}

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

// The millisecond timer the clock reads; tests put a fake one in. Its readings wrap like a 32-bit
// timer: they are compared only through clock_timer_elapsed.
using ClockTimer = int32_t (*)();
extern ClockTimer CLOCK_TIMER;
int32_t clock_timer_ms(); // the multimedia timer: monotonic milliseconds

// Milliseconds from the timer reading `from` to the later reading `to`, right across the timer's
// wrap (up to 49.7 days apart).
inline uint32_t clock_timer_elapsed(int32_t from, int32_t to) {
    return static_cast<uint32_t>(to) - static_cast<uint32_t>(from);
}
// A timer reading as a base for CLOCK_BASE: never -1, which stands for "no base" (a reading of -1
// is taken as the millisecond before).
inline int32_t clock_timer_base_at(int32_t reading) {
    return reading == -1 ? -2 : reading;
}
// The timer now, as a base for CLOCK_BASE.
int32_t clock_timer_base();
// The show time counted from the timer reading `base` to now, kept within the show-time range.
int32_t clock_timer_since(int32_t base);

} // namespace tv
