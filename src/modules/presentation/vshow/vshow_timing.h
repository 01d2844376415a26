// The timing of the five timed shows: each show's phase lengths (defaults, replaced at reset by the
// script's "$<show>_<phase>" defines) and its cycle, and the tick that moves a row's cycle start on
// by whole cycles. The timings are module-wide; the cycle start is each row's own.
#pragma once

#include <cstdint>

namespace tv {

enum ShowKind : int32_t {
    SHOW_BACKGR = 0,
    SHOW_CLAIM = 1,
    SHOW_PROD = 2,
    SHOW_THEME = 3,
    SHOW_SLIDE = 4,
    SHOW_KIND_COUNT = 5,
};

// Phase lengths in ms; a show reads only the phases it has.
struct ShowTiming {
    int32_t fade_in;
    int32_t still;
    int32_t fade_out;
    int32_t fade_text_start;
    int32_t fade_text_in;
    int32_t fade_text_out;
    int32_t fade_text_end;
    int32_t shine;
    int32_t cycle; // computed from the phases
};

constexpr int32_t SLIDE_COUNT = 13;

extern ShowTiming SHOW_TIMING[SHOW_KIND_COUNT];

// The show's cycle from its phases (slideshow: 13 slides), saturated to the 32-bit range.
int32_t show_timing_cycle(ShowKind kind, const ShowTiming& t);
// Replaces the phases that have a define (a negative define counts as 0), then recomputes the cycle.
void show_timing_reset(ShowKind kind);
// The timing of every show back to its defaults.
void show_timing_defaults(ShowKind kind);
// Moves start on by whole cycles until the elapsed time lies within one cycle (e = cycle is kept as
// the cycle's last moment); nothing while the cycle is 0 or less.
void show_timing_tick(const ShowTiming& t, int32_t* start, int32_t now);
// The elapsed time of the cycle; negative (the clock was set back) counts as 0.
int32_t show_elapsed(int32_t start, int32_t now);

} // namespace tv
