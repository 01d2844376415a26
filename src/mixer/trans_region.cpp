/*
 * Supplies the band, box and shift transitions with clipped copies from B to A, border lines and
 * the swap that puts a finished scratch frame in A's place. The border switch and colour come from
 * entry 0, whichever fader is being rendered.
 */
#include "mixer/trans_region.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/frames.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/line2d.h"
#include "mixer/mixer_state.h"

namespace tv {

// A bound of zero or less gives 0 without a draw, which also avoids a modulo by zero.
int32_t region_rand(int32_t n) {
    return n > 0 ? rand_next() % n : 0;
}

bool region_border_on() {
    return MIXER.fader[0].outline != 0;
}

Rgb region_border_colour() {
    const uint8_t* c = MIXER.outline_now[0];
    return Rgb{c[0], c[1], c[2]};
}

void region_copy_rows(uint32_t* a, const uint32_t* b, int32_t y, int32_t n) {
    const int32_t y0 = std::max(0, y), y1 = std::min(FRAME_HEIGHT, y + n);
    // Stops a band wholly outside the frame before its negative size becomes a huge size_t; y = -2
    // with n = 5 still copies rows 0 to 2.
    if (y1 <= y0) return;
    const int64_t w = FRAME_WIDTH;
    std::memcpy(a + y0 * w, b + y0 * w, static_cast<size_t>((y1 - y0) * w * 4));
}

void region_copy_columns(uint32_t* a, const uint32_t* b, int32_t x, int32_t n) {
    const int32_t x0 = std::max(0, x), x1 = std::min(FRAME_WIDTH, x + n);
    if (x1 <= x0) return;
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
        const int64_t row = y * FRAME_WIDTH;
        std::memcpy(a + row + x0, b + row + x0, static_cast<size_t>(x1 - x0) * 4);
    }
}

void region_row_line(uint32_t* frame, int32_t y) {
    const Rgb c = region_border_colour();
    gfx_line(frame, 0, y, FRAME_WIDTH - 1, y, &c);
}

void region_column_line(uint32_t* frame, int32_t x) {
    const Rgb c = region_border_colour();
    gfx_line(frame, x, 0, x, FRAME_HEIGHT - 1, &c);
}

void region_take_scratch(const TransCtx* ctx) {
    // Exchanges the slots, so the old A frame becomes the next scratch; drawing must be finished
    // by now.
    std::swap(CHANNEL_SCRATCH[0], *trans_a_slot(ctx));
}

} // namespace tv
