#include "posteffects/pfx_row_channel_shift.h"

#include "base/startup_state.h"

namespace tv {

void pfx_row_channel_shift(const uint8_t* src, uint8_t* dst, int32_t n) {
    const int32_t w = FRAME_WIDTH;
    if (w <= 0) return;
    // Any n, also one more than a width away, lands inside the row.
    n %= w;
    if (n < 0) n += w;
    if (w - n > n) {
        for (int32_t k = 0; k < w - n; ++k) dst[4 * k] = src[4 * (k + n)];
        for (int32_t k = w - n; k < w; ++k) dst[4 * k] = 0;
    } else {
        for (int32_t k = 0; k < w - n; ++k) dst[4 * k] = 0;
        for (int32_t k = 0; k < n; ++k) dst[4 * (w - n + k)] = src[4 * k];
    }
}

} // namespace tv
