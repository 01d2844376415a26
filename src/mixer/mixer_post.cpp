#include "mixer/mixer_post.h"

#include <atomic>

#include "core/log.h"

namespace tv {

namespace {
std::atomic<bool> LOGGED{false};
}

void mixer_post_done(const char* key, const char* value) {
    if (!LOGGED.exchange(true)) log("> mixer < event recording is not built yet");
}

} // namespace tv
