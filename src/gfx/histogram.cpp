/*
 * Samples a frame into three runs of 256 counters, then smooths those counts and scales them in
 * place to a given height.
 */
#include "gfx/histogram.h"

#include <algorithm>

#include "base/startup_state.h"

namespace tv {

void gfx_histogram(int32_t* histogram, const uint32_t* frame) {
    std::fill(histogram, histogram + HISTOGRAM_BINS, 0);
    // Frames smaller than 160 x 120 still sample every pixel rather than stepping by 0.
    const int32_t s = std::max(1, FRAME_WIDTH / 160), t = std::max(1, FRAME_HEIGHT / 120);
    for (int32_t y = 2; y < FRAME_HEIGHT; y += t)
        for (int32_t x = 2; x < FRAME_WIDTH; x += s) {
            uint32_t p = frame[static_cast<int64_t>(y) * FRAME_WIDTH + x];
            ++histogram[p & 0xFF];
            ++histogram[256 + ((p >> 8) & 0xFF)];
            ++histogram[512 + ((p >> 16) & 0xFF)];
        }
}

void gfx_histogram_scale(int32_t* histogram, int32_t height) {
    for (int32_t part = 0; part < 3; ++part) {
        int32_t* h = histogram + 256 * part;
        // The two end bins stay out of the maximum, so that large black or fully lit areas do not
        // flatten the rest; they are capped to it below.
        int64_t m = *std::max_element(h + 1, h + 255);
        if (m == 0) m = (int64_t{h[0]} + h[255]) / 2;
        if (m == 0) m = 1;
        h[0] = static_cast<int32_t>(std::min<int64_t>(h[0], m));
        h[255] = static_cast<int32_t>(std::min<int64_t>(h[255], m));
        // Runs upward because h[i + 1] must still be an unscaled count when it is read. With
        // height 100 and m = 40, counts 40 and 20 average 30 and give 75.
        for (int32_t i = 1; i <= 254; ++i)
            h[i] = static_cast<int32_t>(height * ((int64_t{h[i]} + h[i + 1]) / 2) / m);
        h[0] = static_cast<int32_t>(height * int64_t{h[0]} / m);
        h[255] = static_cast<int32_t>(height * int64_t{h[255]} / m);
    }
}

} // namespace tv
