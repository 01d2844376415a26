/*
 * Holds the shared show-time state and turns timer readings into show time. Both base functions
 * read through CLOCK_TIMER, so a replaced timer drives them together.
 */
#include "base/show_time.h"

#include "os/time.h"

namespace tv {

std::atomic<int32_t> SHOW_TIME_MS{0};
int32_t SHOW_TIME_OFFSET = 0;
int32_t CLOCK_BASE = -1;
int32_t PREV_STEP_TIME = 0;
float FPS_NOW = 0.0f;
float FPS_SUM = 0.0f;
int32_t FRAME_COUNT = 0;
uint8_t SAVING_FRAMES = 0;
int32_t SAVED_FRAME_COUNT = 0;
LoopJump LOOP_JUMP{1, 0, 0, 0};

int32_t clock_timer_ms() {
    return static_cast<int32_t>(os_time_ms());
}

ClockTimer CLOCK_TIMER = clock_timer_ms;

int32_t clock_timer_base() {
    return clock_timer_base_at(CLOCK_TIMER());
}

int32_t clock_timer_since(int32_t base) {
    // Gaps beyond 0x3FFFFFFF ms stay at SHOW_TIME_MAX.
    return show_time_clamp(clock_timer_elapsed(base, CLOCK_TIMER()));
}

} // namespace tv
