#include "engine/event_clock.h"

#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/show_time.h"
#include "base/util.h"
#include "control/script_defines.h"
#include "control/script_notices.h"
#include "control/script_time.h"
#include "engine/triggers.h"

namespace tv {

namespace {
// A text that reads (event_jump_time): with a sign, rest is the number or define after it.
int32_t jump_time(const Event* event, const std::string& text, const std::string& rest) {
    if (text == "<realtime>") return util_time_of_day_ms();
    if (script_is_clock_time(text.c_str())) return script_parse_clock_time(text.c_str());
    if (text[0] == '+' || text[0] == '-') {
        const int64_t offset = script_define_value(rest.c_str());
        return show_time_add(event->time_ms, text[0] == '+' ? offset : -offset);
    }
    return show_time_clamp(util_atoi(text));
}
} // namespace

bool event_jump_time(const Event* event, int32_t* t, const char* otherwise) {
    // Blanks around the time are none of it, as the number reader skips them: a tab before the sign
    // keeps the jump relative.
    const std::string text(util_trim_blanks(field_first(event->value ? event->value : "")));
    const bool relative = !text.empty() && (text[0] == '+' || text[0] == '-');
    const std::string rest = relative ? field_first(std::string_view(text).substr(1)) : std::string();
    const bool reads =
        text == "<realtime>" || (relative ? script_offset_reads(rest) : script_time_field_reads(text));
    if (!reads) {
        script_event_unusable(event, "unreadable time " + script_notice_word(text) + ": " + otherwise);
        return false;
    }
    // The time is the value's only field.
    script_event_extra_fields(event, 1);
    *t = jump_time(event, text, rest);
    return true;
}

void event_goto(int32_t event_time, int32_t t) {
    t = show_time_clamp(t);
    SHOW_TIME_OFFSET = t;
    SHOW_TIME_MS = t;
    if (t < event_time) {
        // The stretch from t plays again: the events in it run anew, the work they posted and the
        // triggers they armed give way to what they post and arm this time.
        event_replay_from(t);
        trigger_replay_from(t);
    } else {
        event_mark_done_until(show_time_add(t, -1));
    }
    CLOCK_BASE = clock_timer_base();
    // The next frame's elapsed time counts from t, so the modules do not tick by the jump.
    PREV_STEP_TIME = t;
}

} // namespace tv
