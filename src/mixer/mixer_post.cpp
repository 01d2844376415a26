/*
 * Stamps each posted action with the show clock as read during the call.
 */
#include "mixer/mixer_post.h"

#include "base/show_time.h"
#include "control/event.h"

namespace tv {

void mixer_post_done(const char* key, const char* value) {
    event_post(SHOW_TIME_MS.load(), key, value, 1, POST_DIRECT);
}

} // namespace tv
