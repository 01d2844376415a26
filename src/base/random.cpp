/*
 * Draws repeatable pseudo-random numbers per thread: unseeded, state 1 becomes 2745024 and yields
 * 41.
 */
#include "base/random.h"

namespace tv {

namespace {
thread_local uint32_t RAND_STATE = 1;
}

void rand_seed(uint32_t seed) {
    RAND_STATE = seed;
}

int32_t rand_next() {
    RAND_STATE = RAND_STATE * 214013u + 2531011u;
    return static_cast<int32_t>((RAND_STATE >> 16) & 0x7FFF);
}

} // namespace tv
