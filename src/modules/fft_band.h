// The horizontal band that barok and grass publish every frame for vq-3d's spectrum fill, which runs
// on another channel's thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

// Screen rows of the band's upper and lower edge.
extern std::atomic<int32_t> FFT_BAND_TOP;
extern std::atomic<int32_t> FFT_BAND_BOTTOM;
// 1: the fill grows from the band edges towards the middle of the frame (raised by grass).
extern std::atomic<int32_t> FFT_BAND_INWARD;

} // namespace tv
