// Spectrum of 1024 sound samples: the live spectrum of the recording and the precomputed
// sound-analysis track use this one transform, so both read the same.
//
// Window: Hann, w[n] = 0.5 - 0.5 cos(2 pi n / 1024). Samples are scaled to -1..1 (16-bit value / 32768).
// Result: 512 magnitudes, bin k at k x 44100 / 1024 Hz (bin 0 is the constant part), each
// 2 |X[k]| / sum(w), so a sine of amplitude a centred on a bin reads a there.
#pragma once

#include <cstdint>

namespace tv {

constexpr int SPECTRUM_SAMPLES = 1024;
constexpr int SPECTRUM_BINS = 512;

// 1024 samples in -1..1 to 512 magnitudes. Safe to call from several threads.
void spectrum_1024(const float* samples, float* out);
// The same for 1024 signed 16-bit samples.
void spectrum_1024_s16(const int16_t* samples, float* out);

} // namespace tv
