/*
 * Drops the samples it is given and logs a single notice, on the first call.
 */
#include "platform/spectrum_feed_placeholder.h"

#include <atomic>

#include "base/log.h"

namespace tv {

void spectrum_feed_wave(const int16_t*, int32_t) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) log("spectrum_feed_wave is not built yet");
}

} // namespace tv
