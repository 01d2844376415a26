/*
 * Ignores the set number; the atomic exchange returns false to one caller only.
 */
#include "mixer/context_placeholder.h"

#include <atomic>

#include "core/log.h"

namespace tv {

namespace {
std::atomic<bool> LOGGED{false};
}

void mixer_select_context(int32_t) {
    if (!LOGGED.exchange(true)) log("> mixer < input context sets not built yet");
}

} // namespace tv
