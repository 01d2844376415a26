#include "mixer/mixer_post.h"

#include "control/event.h"
#include "core/show_clock.h"

namespace tv {

void mixer_post_done(const char* key, const char* value) {
    event_post(SHOW_TIME_MS.load(), key, value, 1);
}

} // namespace tv
