/*
 * Keeps the live phase lengths of each show and does the arithmetic on its cycle. A reset overlays
 * the script's defines on the live values and recomputes the cycle; restoring the defaults undoes
 * that. The tick and the elapsed time use 64-bit differences, so clock values far apart do not
 * overflow.
 */
#include "modules/presentation/vshow/vshow_timing.h"

#include <algorithm>
#include <limits>

#include "control/script_defines.h"

namespace tv {

namespace {

// Marks a phase the show does not have.
constexpr int32_t NONE = 0;

// The defaults of every show, their cycles as the sums below give them.
constexpr ShowTiming DEFAULTS[SHOW_KIND_COUNT] = {
    {5000, 3000, 3000, NONE, NONE, NONE, NONE, NONE, 11000},   // backgrshow
    {5000, 3000, 3000, 0, 5000, 3000, NONE, 750, 11000},       // claimshow
    {4000, 4500, NONE, 4000, 3000, NONE, NONE, NONE, 8500},    // prodshow
    {3000, 4500, NONE, 3000, 3000, NONE, NONE, NONE, 7500},    // themeshow
    {1500, 15000, 1500, 1500, 2000, 2000, 1500, NONE, 234000}, // slideshow: 13 slides of 18000
};

// Ties a define's name to the phase it replaces, so one loop serves the shows' different phases.
struct PhaseDefine {
    const char* name;
    int32_t ShowTiming::*phase;
};

// Shorter rows are filled up with null names, which the reset skips.
constexpr int32_t MAX_DEFINES = 6;

// The defines read at reset, per show; the slideshow and the shine have none.
constexpr PhaseDefine DEFINES[SHOW_KIND_COUNT][MAX_DEFINES] = {
    {{"$backgrshow_fade_in", &ShowTiming::fade_in},
     {"$backgrshow_still", &ShowTiming::still},
     {"$backgrshow_fade_out", &ShowTiming::fade_out}},
    {{"$claimshow_fade_in", &ShowTiming::fade_in},
     {"$claimshow_fade_text_start", &ShowTiming::fade_text_start},
     {"$claimshow_fade_text_in", &ShowTiming::fade_text_in},
     {"$claimshow_still", &ShowTiming::still},
     {"$claimshow_fade_out", &ShowTiming::fade_out},
     {"$claimshow_fade_text_out", &ShowTiming::fade_text_out}},
    {{"$prodshow_fade_in", &ShowTiming::fade_in},
     {"$prodshow_fade_text_in", &ShowTiming::fade_text_in},
     {"$prodshow_still", &ShowTiming::still},
     {"$prodshow_fade_text_start", &ShowTiming::fade_text_start}},
    {{"$themeshow_fade_in", &ShowTiming::fade_in},
     {"$themeshow_fade_text_in", &ShowTiming::fade_text_in},
     {"$themeshow_still", &ShowTiming::still},
     {"$themeshow_fade_text_start", &ShowTiming::fade_text_start}},
    {},
};

int32_t saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

ShowTiming SHOW_TIMING[SHOW_KIND_COUNT] = {DEFAULTS[0], DEFAULTS[1], DEFAULTS[2], DEFAULTS[3], DEFAULTS[4]};

// The text phases and the shine run inside the cycle and add nothing to its length.
int32_t show_timing_cycle(ShowKind kind, const ShowTiming& t) {
    switch (kind) {
    case SHOW_BACKGR:
    case SHOW_CLAIM: return saturate(int64_t{t.fade_in} + t.still + t.fade_out);
    case SHOW_PROD:
    case SHOW_THEME: return saturate(int64_t{t.fade_in} + t.still);
    case SHOW_SLIDE: return saturate((int64_t{t.fade_in} + t.still + t.fade_out) * SLIDE_COUNT);
    default: return 0;
    }
}

void show_timing_reset(ShowKind kind) {
    ShowTiming& t = SHOW_TIMING[kind];
    for (const PhaseDefine& d : DEFINES[kind]) {
        if (!d.name || !script_define_exists(d.name)) continue;
        // A phase without a define keeps its present value, which may come from an earlier reset;
        // show_timing_defaults is what brings the default back.
        t.*d.phase = std::max(0, script_define_value(d.name));
    }
    t.cycle = show_timing_cycle(kind, t);
}

void show_timing_defaults(ShowKind kind) {
    SHOW_TIMING[kind] = DEFAULTS[kind];
    SHOW_TIMING[kind].cycle = show_timing_cycle(kind, SHOW_TIMING[kind]);
}

void show_timing_tick(const ShowTiming& t, int32_t* start, int32_t now) {
    // This also keeps the division below from dividing by 0.
    if (t.cycle <= 0) return;
    const int64_t e = int64_t{now} - *start;
    // With a cycle of 11000, e = 25000 moves the start on by 22000 and leaves 3000. For e = 22000
    // the e - 1 below gives one cycle, not two, and leaves 11000.
    if (e <= t.cycle) return;
    // The whole cycles a loop of "start += cycle while cycle < e" would add, at once.
    *start = static_cast<int32_t>(*start + (e - 1) / t.cycle * t.cycle);
}

int32_t show_elapsed(int32_t start, int32_t now) {
    return saturate(int64_t{now} - start);
}

} // namespace tv
