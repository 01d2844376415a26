// Colour distribution of a frame: 768 counters, 256 for blue, then green, then red.
#pragma once

#include <cstdint>

namespace tv {

constexpr int32_t HISTOGRAM_BINS = 768;

// Clears the histogram and counts a grid of about 160 x 120 sampled pixels into it.
void gfx_histogram(int32_t* histogram, const uint32_t* frame);
// Scales each of the three histograms in place so that its tallest inner bin reaches the height.
void gfx_histogram_scale(int32_t* histogram, int32_t height);

} // namespace tv
