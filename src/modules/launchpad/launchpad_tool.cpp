/*
 * Runs two independent jobs on each tick, both driven by the one global state block that the
 * panel's widgets edit. The first compares the show time with the last launch and, once the wait
 * is over, launches a random pad and draws the random part of the next wait. The second sums three
 * stretches of the current spectrum and writes them as levels into mixer variables looked up by
 * name. launchpad_dispatch routes the module commands here, and the init command must come first
 * to set the defaults.
 */
#include "modules/launchpad/launchpad_tool.h"

#include <cmath>

#include "base/fft_track.h"
#include "base/random.h"
#include "base/show_time.h"
#include "control/launchpad.h"
#include "mixer/mixer_vars.h"
#include "mixer/scene_cut.h"

namespace tv {

LaunchpadToolState LAUNCHPAD_TOOL;
int32_t LAUNCHPAD_TOOL_LAST = 0;
int32_t LAUNCHPAD_TOOL_RANDOM = 0;

namespace {

constexpr int32_t BAND_VALUES = 256;
const char* const GEN_VARS[3][3] = {
    {"cross_fade_gen_rand", "cross_fade_gen_sin", "cross_fade_gen_freq"},
    {"cross_fade2_gen_rand", "cross_fade2_gen_sin", "cross_fade2_gen_freq"},
    {"cross_fade3_gen_rand", "cross_fade3_gen_sin", "cross_fade3_gen_freq"},
};

// The random part is drawn once per launch, so each wait is interval plus one draw.
void draw_random_part() {
    const int32_t spread = LAUNCHPAD_TOOL.interval_rand;
    // A spread of 0 must not reach the modulo, which would divide by zero.
    LAUNCHPAD_TOOL_RANDOM = spread > 0 ? rand_next() % spread : 0;
}

void auto_launch() {
    const LaunchpadToolState& s = LAUNCHPAD_TOOL;
    const int32_t spread = s.interval_rand;
    // The spread may have been lowered since the draw, so the draw is reduced again: a stored 900
    // with the spread now 500 adds 400 ms.
    const int32_t current = s.interval + (spread > 0 ? LAUNCHPAD_TOOL_RANDOM % spread : 0);
    const int32_t now = SHOW_TIME_MS.load();
    // The subtraction is done in 64 bits so that it cannot overflow. The wait must be exceeded:
    // with 10000 ms, a launch comes at 10001 ms at the earliest.
    if (int64_t(now) - LAUNCHPAD_TOOL_LAST <= current) return;
    // Counting restarts from now, so a long gap between ticks gives one launch, not a burst to
    // catch up.
    LAUNCHPAD_TOOL_LAST = now;
    draw_random_part();
    launchpad_launch_random();
    if (s.with_cut) mixer_cut_request_pad(s.cut, s.cut_duration);
}

// The sum of 256 spectrum values from `start` on, across the following frames of the track; values
// past the track's end count as 0.
double band_sum(int32_t start) {
    const float* frame = sound_fft_frame();
    if (!frame || !FFT_FRAMES) return 0.0;
    const int64_t frames = FFT_FRAME_COUNT > FFT_MIN_FRAMES ? FFT_FRAME_COUNT : FFT_MIN_FRAMES;
    // Values left from the current frame to the end of the track; when frame is the last one, that
    // is FFT_BINS.
    const int64_t available = frames * FFT_BINS - (frame - FFT_FRAMES);
    double sum = 0.0;
    for (int64_t i = start; i < int64_t(start) + BAND_VALUES; ++i)
        if (i >= 0 && i < available) sum += frame[i];
    return sum;
}

void map_bands() {
    const LaunchpadToolState& s = LAUNCHPAD_TOOL;
    for (int32_t k = 0; k < 3; ++k) {
        // A band with gain 0 leaves its generator setting untouched instead of writing 0, and a
        // target above 2 would index past GEN_VARS.
        if (s.gain[k] == 0 || s.target[k] > 2) continue;
        const double sum = band_sum(s.start[k]);
        const double scaled = std::trunc(sum * s.gain[k]);
        // NaN fails comparison with itself and becomes 0. Limiting to 0..128 comes before the
        // conversion, as an out-of-range double has no defined int value. A sum of 0.5 gives 50
        // with gain 100, and 128 with gain 300.
        const int32_t level = scaled != scaled ? 0 : scaled < 0 ? 0 : scaled > 128 ? 128 : int32_t(scaled);
        if (MixerVar* v = mixer_var_find(GEN_VARS[k][s.target[k]])) *v->value = level;
    }
}

} // namespace

void launchpad_tool_init(ModuleCall* call) {
    // Clears the switches and gains too, so nothing launches or is mapped until a switch is turned
    // on.
    LAUNCHPAD_TOOL = LaunchpadToolState{};
    LaunchpadToolState& s = LAUNCHPAD_TOOL;
    s.interval = 10000;
    s.cut_duration = 250;
    s.start[0] = 0;
    s.start[1] = 256;
    s.start[2] = 512;
    LAUNCHPAD_TOOL_LAST = 0;
    LAUNCHPAD_TOOL_RANDOM = 0;
    call->has_panel = 1;
}

void launchpad_tool_step() {
    if (LAUNCHPAD_TOOL.auto_launch) auto_launch();
    if (LAUNCHPAD_TOOL.fft_on) map_bands();
}

void launchpad_dispatch(uint8_t command, ModuleCall* call) {
    switch (command) {
    case MODCMD_INIT: launchpad_tool_init(call); break;
    case MODCMD_TICK: launchpad_tool_step(); break;
    case MODCMD_BUILD_PANEL: launchpad_tool_panel(call); break;
    default: break;
    }
    // Set for every command, since the host's side takes the state's address and size from the
    // record. The tool itself works on the global block, not on a row's copy.
    call->state = &LAUNCHPAD_TOOL;
    call->state_size = sizeof LAUNCHPAD_TOOL;
}

} // namespace tv
