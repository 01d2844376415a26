// The engine's pseudo-random generator: values 0..32767, one state per thread.
#pragma once

#include <cstdint>

namespace tv {

constexpr int32_t RAND_LIMIT = 32767;

// Sets the calling thread's state; other threads keep theirs.
void rand_seed(uint32_t seed);
// Next draw of the calling thread: state = state x 214013 + 2531011, result (state >> 16) & 0x7FFF.
int32_t rand_next();

} // namespace tv
