#include "engine/show_clock.h"

#include "base/engine_settings.h"
#include "mixer/mixer_state.h"

namespace tv {

void clock_reset() {
    SHOW_TIME_MS = 0;
    SHOW_TIME_OFFSET = 0;
    CLOCK_BASE = -1;
    PREV_STEP_TIME = 0;
    FRAME_DELTA_MS = 0;
    FPS_NOW = FPS_SUM = 0.0f;
    FRAME_COUNT = 0;
    SAVING_FRAMES = 0;
    SAVED_FRAME_COUNT = 0;
}

int32_t clock_fixed_step_ms() {
    return FPS_VIDEO > 0 ? 1000 / FPS_VIDEO : 40;
}

void clock_fixed_step_end_at(int32_t time_ms) {
    if (!SAVING_FRAMES && !FIXED_STEP) return;
    const int32_t step = clock_fixed_step_ms();
    const int32_t now = SHOW_TIME_MS;
    // The frame's time step, from the previous frame's time, is what is left up to the time.
    if (now < time_ms && int64_t{time_ms} - now < step) SHOW_TIME_MS = show_time_add(time_ms, -step);
}

void clock_update() {
    if (SAVING_FRAMES || FIXED_STEP) {
        SHOW_TIME_MS = show_time_add(SHOW_TIME_MS, clock_fixed_step_ms());
    } else {
        if (CLOCK_BASE == -1) CLOCK_BASE = clock_timer_base();
        const int32_t now = CLOCK_TIMER();
        uint32_t elapsed = clock_timer_elapsed(CLOCK_BASE, now);
        // Half the timer's period from the base puts the clock past the end of the show-time range
        // from any offset. The base moves up to now, and the offset to where the clock stands, so
        // that the timer's next turn (49.7 days from the base) cannot take the clock back.
        if (elapsed >= 0x80000000u) {
            SHOW_TIME_OFFSET = show_time_add(SHOW_TIME_OFFSET, elapsed);
            CLOCK_BASE = clock_timer_base_at(now);
            elapsed = 0;
        }
        SHOW_TIME_MS = show_time_add(SHOW_TIME_OFFSET, elapsed);
    }
    // Both times lie in the show-time range, so their difference fits.
    int32_t t = SHOW_TIME_MS;
    if (t != PREV_STEP_TIME) FRAME_DELTA_MS = t - PREV_STEP_TIME;
}

void clock_step_rate() {
    int32_t t = SHOW_TIME_MS;
    int32_t d = t - PREV_STEP_TIME;
    if (d == 0) d = 1;
    PREV_STEP_TIME = t;
    FPS_NOW = 1.0f / static_cast<float>(d) * 1000.0f;
}

void clock_toggle_fixed_step() {
    FIXED_STEP = FIXED_STEP ? 0 : 1;
    if (!FIXED_STEP) {
        CLOCK_BASE = -1;
        SHOW_TIME_OFFSET = SHOW_TIME_MS;
        PREV_STEP_TIME = show_time_add(SHOW_TIME_MS, -clock_fixed_step_ms());
    } else {
        FPS_NOW = static_cast<float>(FPS_VIDEO);
    }
}

} // namespace tv
