// Show-clock jumps of the script: "goto" moves the clock, and "timeline_delete_up" cuts the event
// list after a time read the same way.
#pragma once

#include <cstdint>

#include "control/event.h"

namespace tv {

// The time an event's value names into *t: "<realtime>" the time of day, a clock time hh:mm:ss.mmm,
// '+' or '-' and a number or define relative to the event's time, else a whole number of
// milliseconds; kept within the show-time range. A value that does not read whole names no time:
// false, told with what the event then does not do (otherwise, such as "no jump"). A field after the
// time is told as read by nothing.
bool event_jump_time(const Event* event, int32_t* t, const char* otherwise);
// Moves the show clock to t as the event at event_time asks: a jump back plays the stretch from t
// again (event_replay_from, trigger_replay_from), a jump ahead skips it. The clock runs on from t.
void event_goto(int32_t event_time, int32_t t);

} // namespace tv
