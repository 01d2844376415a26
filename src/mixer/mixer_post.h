// Recording the mixer's own actions in the event list as done events at the show time.
#pragma once

namespace tv {

// Posts a done event (key, value) at the current show time.
void mixer_post_done(const char* key, const char* value);

} // namespace tv
