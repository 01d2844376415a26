// The event list: every control event of the show in time order, at once the schedule (pending
// events) and the recording (done events). All of it runs on the engine thread, without a lock.
#pragma once

#include <cstdint>

namespace tv {

// Longest line of script text as read; a saved line, its CR LF included, fits in it too.
constexpr int SCRIPT_LINE_MAX = 127;

// The events that the value macros of one script line (or one posted event) gave, however deeply
// nested: they share one budget, so a line can never fill the memory with its steps.
struct MacroFamily {
    int32_t left; // events the family may still post
    int32_t refs; // events that belong to it
    uint8_t told; // its bound was reached and logged
    uint32_t id;  // its number among the families made: what is told of its steps is told once
    char written[SCRIPT_LINE_MAX + 1]; // the value as its line wrote it, macros and all (cut to fit)
};

struct Event {
    int32_t time_ms;     // show time at which the event fires (signed)
    char* key;           // owned heap copy
    char* value;         // owned heap copy, or null when the event has no value
    uint8_t done;        // 0 pending, 1 fired (or applied already when it was posted)
    uint8_t depth;       // how many posting steps the event came through (0: a script line, live input)
    uint8_t reposted;    // 1: work of the event at source_ms, which posts it again when it runs again
    Event* next;         // the older neighbour
    Event* prev;         // the newer neighbour
    MacroFamily* family; // shared with the events its macros gave; null until it expands one
    int32_t run;         // the stretch of the list in time order that it belongs to
    int32_t source_ms;   // with reposted: the time of the event whose work it is
    char* unexpanded;    // owned: the value as it was before its macro was expanded, else null
};

// The fixed oldest record; it is never freed. Walking from it through prev reaches every event from
// the oldest to the newest and stops at EVENT_HEAD, the spare empty node at the newest end.
// The list is empty while EVENT_HEAD is EVENT_FIRST.
extern Event* const EVENT_FIRST;
extern Event* EVENT_HEAD;
// While 0 (for good after an allocation failure), event_post adds nothing.
extern uint8_t EVENT_RECORDING;
// Who posts an event: how many posting steps it came through, and whether it is the work of the
// event at source_ms, which posts it again when it runs again (reposted). Every post gives one.
struct PostOrigin {
    uint8_t depth;     // 0: a script line or live input; else the posting event's depth + 1
    int32_t source_ms; // with reposted: the time of the event whose work it is
    uint8_t reposted;  // 1: its source posts it again on replay (inserted lines, command pieces, what
                       // a time or music trigger posts, macro steps); 0: it plays again with the
                       // stretch it lies in, as live input does (what a key or joystick trigger posts)
};

// A script line, live input, a recorded change: nobody's work.
constexpr PostOrigin POST_DIRECT{0, 0, 0};

// Events that the value macros of one line may give in all, nested ones included.
constexpr int32_t MACRO_EVENTS_PER_LINE = 100000;

// Work that events post (depth above 0) is bounded, so that a script that posts itself, or many
// copies of itself, cannot grow without end: its depth, the work events posted in one frame (enough
// for the longest ramp a macro gives), and the work events the list holds at once (the record of a
// show of many hours).
constexpr uint8_t WORK_DEPTH_MAX = 16;
constexpr int32_t WORK_EVENTS_PER_FRAME = 25000;
constexpr int32_t WORK_EVENTS_MAX = 500000;

// The depth of the work of an event of that depth.
inline uint8_t event_work_depth(uint8_t depth) {
    return static_cast<uint8_t>(depth > WORK_DEPTH_MAX ? WORK_DEPTH_MAX + 1 : depth + 1);
}
// The origin of work posted for an event of that depth at source_ms.
inline PostOrigin post_work_origin(uint8_t depth, int32_t source_ms, uint8_t reposted = 1) {
    return PostOrigin{event_work_depth(depth), source_ms, reposted};
}
// The origin of the event's work: one step deeper, posted again when the event runs again.
inline PostOrigin event_work_origin(const Event* event) {
    return post_work_origin(event->depth, event->time_ms);
}
// True when work of that depth may be posted now. Else false, and said once a frame: "script > work
// depth" past WORK_DEPTH_MAX, "script > work limit" once this frame's or the list's bound is reached.
bool event_work_allowed(uint8_t depth);
// A new frame: the work count of the frame and the once-a-frame messages start again.
void event_work_new_frame();

// Returns non-zero when it took the event (the handler is then not called).
using EventFilter = int (*)(Event* event);
using EventHandler = void (*)(Event* event);

// Inserts a copy of the event in time order, after every event of the same time, as posted by
// origin. done 1 records something already applied, done 0 queues it to run when due. Nothing while
// EVENT_RECORDING is 0 or the configuration holds "norecord", nor work that event_work_allowed
// refuses. When memory runs out only this event is lost (logged). The time is kept within the
// show-time range.
// An event that a handler posts for the time of the event it runs goes right after that event (and
// after what it posted for that time before), so that the work of an event runs where the event
// stands: the later pieces of a command line come after the work of its earlier ones.
// The insertion looks for its place in the newest run that starts no later than its time, next to
// where events are being fired or were last inserted, so a live event costs a few steps however many
// events are still to come.
void event_post(int32_t time_ms, const char* key, const char* value, uint8_t done, PostOrigin origin);
// As event_post, but before every event of the same time: for something found done before the events
// of its time ran.
void event_post_first(int32_t time_ms, const char* key, const char* value, uint8_t done, PostOrigin origin);
// A step of a value macro of the event source, posted pending like event_post with origin, the
// source's work (event_work_origin(source)): it belongs to the source's macro family and uses up one
// event of its budget. False (nothing posted) once the budget is spent (the first time that is
// logged) or the work is refused.
bool event_post_step(Event* source, PostOrigin origin, int32_t time_ms, const char* key, const char* value);
// Appends a copy at the newest end whatever its time (a script is read in file order), as a script
// line (POST_DIRECT); returns 0 when memory ran out. Not gated by recording.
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

// Frees every event; the list becomes empty, with no event lost to a failed allocation yet.
void event_list_clear();
// Deletes every event later than t.
void event_cut_after(int32_t t);
// Time of the oldest event whose key equals the text exactly, else -1.
int32_t event_find_time(const char* key);
void event_mark_done_until(int32_t t);
void event_mark_pending_from(int32_t t);
// The clock went back to t, to play the stretch from there again: the work of the events at or after
// t leaves the list, since those events post it again when they run again; every other done event at
// or after t becomes pending, a macro it expanded back in its value (event_mark_pending_from).
void event_replay_from(int32_t t);
// Number of events in the list.
int32_t event_count();
// Number of work events in the list (depth above 0): inserted lines, command pieces, what triggers
// posted, macro steps.
int32_t event_work_count();
// Number of runs (stretches in time order) the list is kept as; 1 for a list in time order.
int32_t event_runs();
// True when the runs, their cursors and their starts are as they should be (for the tests).
bool event_list_consistent();
// Nodes visited by the walks of firing and inserting so far: the measure of their cost.
extern uint64_t EVENT_VISITS;

} // namespace tv
