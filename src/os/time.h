// Time for the engine: a monotonic millisecond clock (the multimedia timer's stand-in) and sleeps.
#pragma once

#include <cstdint>

namespace tv {

// Milliseconds since an arbitrary start, wrapping like a 32-bit timer.
uint32_t os_time_ms();
// Microseconds since the same start.
uint64_t os_time_us();
// Sleeps at least `ms` milliseconds; 0 only yields.
void os_sleep_ms(uint32_t ms);
// Sleeps until os_time_us() has reached `us` (at once when it has).
void os_sleep_until_us(uint64_t us);

} // namespace tv
