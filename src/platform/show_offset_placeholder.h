// The show clock's start offset, read by the music start. Stands in until the show clock is built,
// which defines it with the rest of the clock state.
#pragma once

#include <cstdint>

namespace tv {

extern int32_t SHOW_TIME_OFFSET; // milliseconds added to the real-time clock

} // namespace tv
