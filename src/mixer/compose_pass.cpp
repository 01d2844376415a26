/*
 * Adding a step copies it into a fixed list, and a flush hands run_part to the split_rows hook,
 * which runs the whole list over each part of the rows. Between begin and end the list grows until
 * a flush or until it is full; otherwise each add flushes at once. Steps run in the order they
 * were added, so a later one may read what an earlier one wrote at the same pixels.
 */
#include "mixer/compose_pass.h"

#include <cstring>

#include "base/startup_state.h"
#include "mixer/mixer_hooks.h"

namespace tv {

bool COMPOSE_PASS_FUSE = true;

namespace {

constexpr int STEP_CAPACITY = 16;

PassStep STEPS[STEP_CAPACITY];
int STEP_COUNT = 0;
bool DEFERRING = false;

// Part `index` of `parts` of the frame's rows, in bands, every step over each band in turn.
void run_part(int32_t index, int32_t parts, void*) {
    const int64_t width = FRAME_WIDTH;
    // One part's end is the next part's first row, so no row is missed or done twice: 10 rows in 4
    // parts split at 0, 2, 5, 7 and 10.
    const int32_t first = static_cast<int32_t>(int64_t{FRAME_HEIGHT} * index / parts);
    const int32_t end = static_cast<int32_t>(int64_t{FRAME_HEIGHT} * (index + 1) / parts);
    for (int32_t row = first; row < end; row += PASS_BAND_ROWS) {
        const int32_t rows = end - row < PASS_BAND_ROWS ? end - row : PASS_BAND_ROWS;
        for (int s = 0; s < STEP_COUNT; ++s) STEPS[s].run(STEPS[s], row * width, rows * width);
    }
}

void run_fade(const PassStep& step, int64_t first, int64_t count) {
    step.fade(step.dst + first, step.src + first, step.level, count);
}

void run_copy(const PassStep& step, int64_t first, int64_t count) {
    // memcpy must not be given overlapping areas, so a copy onto itself is skipped.
    if (step.dst != step.src) std::memcpy(step.dst + first, step.src + first, static_cast<size_t>(count) * 4);
}

} // namespace

void compose_pass_fade(PassFade fade, uint32_t* dst, const uint32_t* src, int32_t level) {
    PassStep step;
    step.run = run_fade;
    step.fade = fade;
    step.dst = dst;
    step.src = src;
    step.level = level;
    compose_pass_add(step);
}

void compose_pass_copy(uint32_t* dst, const uint32_t* src) {
    PassStep step;
    step.run = run_copy;
    step.dst = dst;
    step.src = src;
    compose_pass_add(step);
}

void compose_pass_begin() {
    compose_pass_flush();
    DEFERRING = COMPOSE_PASS_FUSE;
}

void compose_pass_add(const PassStep& step) {
    if (STEP_COUNT == STEP_CAPACITY) compose_pass_flush();
    STEPS[STEP_COUNT++] = step;
    if (!DEFERRING) compose_pass_flush();
}

void compose_pass_flush() {
    if (STEP_COUNT == 0) return;
    MIXER_HOOKS.split_rows(run_part, nullptr);
    // Emptied only after the hook returns, because run_part reads the list and its count.
    STEP_COUNT = 0;
}

void compose_pass_end() {
    compose_pass_flush();
    DEFERRING = false;
}

} // namespace tv
