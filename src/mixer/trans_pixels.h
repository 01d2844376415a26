// Per-pixel helpers of the transitions that work through the blend table.
#pragma once

#include <cstdint>

#include "base/startup_state.h"

namespace tv {

inline int64_t trans_frame_pixels() {
    return int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
}
inline int32_t trans_sum3(uint32_t p) {
    return static_cast<int32_t>((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
}
inline uint8_t trans_channel(uint32_t p, int c) {
    return static_cast<uint8_t>(p >> (8 * c));
}

// Every pixel of a takes, in blue, green and red, f(pixel index, channel, A's byte, B's byte); the
// fourth byte of a stays.
template <class F> void trans_each_channel(uint32_t* a, const uint32_t* b, F f) {
    const int64_t n = trans_frame_pixels();
    for (int64_t i = 0; i < n; ++i) {
        uint32_t out = a[i] & 0xFF000000u;
        for (int c = 0; c < 3; ++c)
            out |= uint32_t{static_cast<uint8_t>(f(i, c, trans_channel(a[i], c), trans_channel(b[i], c)))}
                   << (8 * c);
        a[i] = out;
    }
}

} // namespace tv
