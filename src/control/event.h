// The event list: every control event of the show in time order, at once the schedule (pending
// events) and the recording (done events). All of it runs on the engine thread, without a lock.
#pragma once

#include <cstdint>

namespace tv {

// The events that the value macros of one script line (or one posted event) gave, however deeply
// nested: they share one budget, so a line can never fill the memory with its steps.
struct MacroFamily {
    int32_t left; // events the family may still post
    int32_t refs; // events that belong to it
    uint8_t told; // its bound was reached and logged
};

struct Event {
    int32_t time_ms;     // show time at which the event fires (signed)
    char* key;           // owned heap copy
    char* value;         // owned heap copy, or null when the event has no value
    uint8_t done;        // 0 pending, 1 fired (or applied already when it was posted)
    uint8_t depth;       // how many inserted scripts the event came through (0 for everything else)
    Event* next;         // the older neighbour
    Event* prev;         // the newer neighbour
    MacroFamily* family; // shared with the events its macros gave; null until it expands one
    int32_t run;         // the stretch of the list in time order that it belongs to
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
// Events that the value macros of one line may give in all, nested ones included.
constexpr int32_t MACRO_EVENTS_PER_LINE = 100000;

// Returns non-zero when it took the event (the handler is then not called).
using EventFilter = int (*)(Event* event);
using EventHandler = void (*)(Event* event);

// Inserts a copy of the event in time order, after every event of the same time. done 1 records
// something already applied, done 0 queues it to run when due. Nothing while EVENT_RECORDING is 0
// or the configuration holds "norecord". When memory runs out only this event is lost (logged).
// The insertion looks for its place in the newest run that starts no later than its time, next to
// where events are being fired or were last inserted, so a live event costs a few steps however many
// events are still to come.
void event_post(int32_t time_ms, const char* key, const char* value, uint8_t done);
// As event_post, but before every event of the same time: for something found done before the events
// of its time ran.
void event_post_first(int32_t time_ms, const char* key, const char* value, uint8_t done);
// A step of a value macro of the event source: posted pending like event_post, it belongs to the
// source's macro family and uses up one event of its budget. False (nothing posted) once the budget
// is spent; the first time that is logged.
bool event_post_step(Event* source, int32_t time_ms, const char* key, const char* value);
// Appends a copy at the newest end whatever its time (a script is read in file order); returns 0
// when memory ran out. Not gated by recording.
int event_append(int32_t time_ms, const char* key, const char* value, uint8_t done);

// Fires every pending event with time_ms <= now, oldest first: marks it done, offers it to the filter
// and, when the filter does not take it, expands its value macro and hands it to the handler.
// Events that the handler posts at its own time or later are reached in the same walk.
//
// The list is kept as runs: stretches in time order, numbered from the oldest. Only appending out of
// order (a script whose times go backwards) starts a new run; inserting in time order never does. Each
// run has a cursor past its leading done events, and its walk ends at its first event still to come,
// so firing costs the due events and one step per run, not the length of the list.
// A handler that makes events pending again (a jump of the clock back, event_mark_pending_from) ends
// the walk: the events the old time made due fire once the new time reaches them.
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
// Number of runs (stretches in time order) the list is kept as; 1 for a list in time order.
int32_t event_runs();
// True when the runs, their cursors and their starts are as they should be (for the tests).
bool event_list_consistent();
// Nodes visited by the walks of firing and inserting so far: the measure of their cost.
extern uint64_t EVENT_VISITS;

// time_ms + delta, kept within the 32-bit range.
inline int32_t event_time_add(int32_t time_ms, int64_t delta) {
    int64_t t = time_ms + delta;
    return t > INT32_MAX ? INT32_MAX : t < INT32_MIN ? INT32_MIN : static_cast<int32_t>(t);
}

} // namespace tv
