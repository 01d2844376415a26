// The event list: every control event of the show in time order, at once the schedule (pending
// events) and the recording (done events). All of it runs on the engine thread, without a lock.
#pragma once

#include <cstdint>

namespace tv {

struct Event {
    int32_t time_ms; // show time at which the event fires (signed)
    char* key;       // owned heap copy
    char* value;     // owned heap copy, or null when the event has no value
    uint8_t done;    // 0 pending, 1 fired (or applied already when it was posted)
    uint8_t depth;   // how many inserted scripts the event came through (0 for everything else)
    Event* next;     // the older neighbour
    Event* prev;     // the newer neighbour
};

// The fixed oldest record; it is never freed. Walking from it through prev reaches every event from
// the oldest to the newest and stops at EVENT_HEAD, the spare empty node at the newest end.
// The list is empty while EVENT_HEAD is EVENT_FIRST.
extern Event* const EVENT_FIRST;
extern Event* EVENT_HEAD;
// While 0 (for good after an allocation failure), event_post adds nothing.
extern uint8_t EVENT_RECORDING;
// The depth that events added from now on carry; the interpreter raises it while it posts the lines
// of an inserted script, and sets it back to 0.
extern uint8_t EVENT_POST_DEPTH;

// Longest line of script text as read; a saved line, its CR LF included, fits in it too.
constexpr int SCRIPT_LINE_MAX = 127;

// Returns non-zero when it took the event (the handler is then not called).
using EventFilter = int (*)(Event* event);
using EventHandler = void (*)(Event* event);

// Inserts a copy of the event in time order, after every event of the same time. done 1 records
// something already applied, done 0 queues it to run when due. Nothing while EVENT_RECORDING is 0
// or the configuration holds "norecord".
void event_post(int32_t time_ms, const char* key, const char* value, uint8_t done);
// Appends a copy at the newest end whatever its time (a script is read in file order); returns 0
// when memory ran out. Not gated by recording.
int event_append(int32_t time_ms, const char* key, const char* value, uint8_t done);

// Fires every pending event with time_ms <= now, oldest first: marks it done, offers it to the filter
// and, when the filter does not take it, expands its value macro and hands it to the handler.
// Events that the handler posts at its own time or later are reached in the same walk.
void event_fire_due(int32_t now, EventFilter filter, EventHandler handler);

// Frees every event; the list becomes empty.
void event_list_clear();
// Deletes every event later than t.
void event_cut_after(int32_t t);
// Time of the oldest event whose key equals the text exactly, else -1.
int32_t event_find_time(const char* key);
void event_mark_done_until(int32_t t);
void event_mark_pending_from(int32_t t);
// Number of events in the list.
int32_t event_count();
// Number of events in the list that came through inserted scripts (depth above 0).
int32_t event_inserted_count();

// time_ms + delta, kept within the 32-bit range.
inline int32_t event_time_add(int32_t time_ms, int64_t delta) {
    int64_t t = time_ms + delta;
    return t > INT32_MAX ? INT32_MAX : t < INT32_MIN ? INT32_MIN : static_cast<int32_t>(t);
}

} // namespace tv
