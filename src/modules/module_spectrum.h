// The sound-analysis track as the sources read it: sums over the frames ahead of the current one.
#pragma once

#include <cstdint>

namespace tv {

// The sum of up to count spectrum values from the current frame on, across the frames after it; it
// stops at the end of the track's last frame.
double module_fft_sum_ahead(int32_t count);

} // namespace tv
