/*
 * Holds the shared band values and sets them back to their starting state.
 */
#include "modules/fft_band.h"

namespace tv {

std::atomic<int32_t> FFT_BAND_TOP{-1};
std::atomic<int32_t> FFT_BAND_BOTTOM{0};
std::atomic<int32_t> FFT_BAND_INWARD{0};

void fft_band_clear() {
    FFT_BAND_TOP = -1;
    FFT_BAND_BOTTOM = 0;
    FFT_BAND_INWARD = 0;
}

} // namespace tv
