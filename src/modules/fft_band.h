// The horizontal band of the picture that the spectrum modules publish every frame and the 3D model
// viewer fills with the spectrum after its channel's posteffects. They are written and read on
// different render threads, so each line is an atomic of its own.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

extern std::atomic<int32_t> FFT_BAND_TOP;    // upper edge row; below 0 while no module published a band
extern std::atomic<int32_t> FFT_BAND_BOTTOM; // lower edge row
extern std::atomic<int32_t> FFT_BAND_INWARD; // non-zero: the band opens toward the picture's middle

// Back to no band published, as the program starts (when the modules are released).
void fft_band_clear();

} // namespace tv
