// The live spectrum's input from the recording. Stands in until the spectrum module is built.
#pragma once

#include <cstdint>

namespace tv {

// Recorded 16-bit samples, length in bytes. Does nothing yet.
void spectrum_feed_wave(const int16_t* samples, int32_t length);

} // namespace tv
