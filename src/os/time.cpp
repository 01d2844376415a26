/*
 * Reads the monotonic clock, which changes to the wall clock do not move, and sleeps through
 * signal interruptions.
 */
#include "os/time.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace tv {

namespace {
uint64_t monotonic_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}
} // namespace

uint32_t os_time_ms() {
    // The cast wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(monotonic_us() / 1000u);
}

uint64_t os_time_us() {
    return monotonic_us();
}

void os_sleep_ms(uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec want{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
    // An interrupted nanosleep writes the time left into want, so the next round sleeps only the
    // rest.
    while (nanosleep(&want, &want) != 0 && errno == EINTR) {
    }
}

void os_sleep_until_us(uint64_t us) {
    const timespec until{static_cast<time_t>(us / 1000000u), static_cast<long>(us % 1000000u) * 1000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace tv
