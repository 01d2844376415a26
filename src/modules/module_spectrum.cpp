/*
 * Adds up sound spectrum values from the current frame onwards.
 */
#include "modules/module_spectrum.h"

#include "base/fft_track.h"

namespace tv {

double module_fft_sum_ahead(int32_t count) {
    const float* frame = sound_fft_frame();
    if (!frame || !FFT_FRAMES) return 0.0;
    const int64_t frames = FFT_FRAME_COUNT > FFT_MIN_FRAMES ? FFT_FRAME_COUNT : FFT_MIN_FRAMES;
    // Values left in the track: with 10 frames, the third one starts at 2 x FFT_BINS and leaves 8
    // x FFT_BINS.
    const int64_t left = frames * FFT_BINS - (frame - FFT_FRAMES);
    const int64_t n = count < left ? count : left;
    double sum = 0.0;
    for (int64_t i = 0; i < n; ++i) sum += frame[i];
    return sum;
}

} // namespace tv
