#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/config.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/show_time.h"
#include "control/event.h"
#include "control/event_macros.h"
#include "control/text_copy.h"

namespace tv {

namespace {

Event FIRST_RECORD{};
// Work events in the list (depth above 0), and those posted in this frame.
int32_t WORK_EVENTS = 0;
int32_t WORK_THIS_FRAME = 0;
bool DEPTH_TOLD = false;
bool LIMIT_TOLD = false;

// The runs by number: each one's oldest node (null once its events are gone) and its cursor, before
// which every event of the run is done (null when all of them are).
std::vector<Event*> RUN_START;
std::vector<Event*> RUN_CURSOR;
// The node that took the last event inserted: where the next insertion looks first.
Event* LAST_INSERT = nullptr;
uint64_t ALLOC_FAILURES = 0;
// Set when events were made pending again (the clock jumped back) while a walk of firing ran.
bool REWOUND = false;

// An event whose filter or handler is running. Deleting it meanwhile only unlinks it: its texts and
// the node handed to the callbacks stay valid until the visit ends, and the walk then starts again
// from the cursor. The walk of firing that visits the event holds the visit.
struct Visit {
    Event* holder; // the node that holds the event's texts now
    Event* held;   // the heap node handed to the callbacks (null when they got a copy)
    bool hit;      // the event was deleted or moved during the visit
    bool doomed;   // held was unlinked: free it when the visit ends
    Event* anchor; // the node after which the next event posted for the event's time goes (null: none)
};
// The visits under way, the outermost first: deleting and moving events keeps them right.
std::vector<Visit*> VISITS;
// Texts and macro families of visited events, released once the outermost walk is done.
std::vector<char*> DEFERRED_TEXTS;
std::vector<MacroFamily*> DEFERRED_FAMILIES;

bool holds_visited(const Event* e) {
    for (const Visit* v : VISITS)
        if (v->holder == e) return true;
    return false;
}

void family_drop(MacroFamily* family) {
    if (family && --family->refs == 0) std::free(family);
}

// Frees the event's value and family, or keeps them until the walk is done when it is being visited.
void release_value(Event* e) {
    if (holds_visited(e)) {
        DEFERRED_TEXTS.push_back(e->value);
        DEFERRED_FAMILIES.push_back(e->family);
    } else {
        std::free(e->value);
        family_drop(e->family);
    }
}

// The texts of a visited event stay readable until the walk is done.
void release_texts(Event* e) {
    const bool visited = holds_visited(e);
    if (visited) {
        for (Visit* v : VISITS) v->hit = v->hit || v->holder == e;
        DEFERRED_TEXTS.push_back(e->key);
    } else {
        std::free(e->key);
    }
    release_value(e);
    std::free(e->unexpanded);
    e->unexpanded = nullptr;
    if (visited) return;
    e->key = e->value = nullptr;
    e->family = nullptr;
}

// The node no longer holds the event it held: the posts of a visit no longer go after it.
void forget_anchor(const Event* e) {
    for (Visit* v : VISITS)
        if (v->anchor == e) v->anchor = nullptr;
}

// Frees an unlinked heap node whose texts were released or handed on.
void drop_node(Event* e) {
    bool kept = false;
    for (Visit* v : VISITS) {
        if (v->held != e) continue;
        v->hit = true;
        // Only the outermost visit of the node frees it.
        if (!kept) v->doomed = true;
        kept = true;
    }
    if (!kept) std::free(e);
}

// An event moved from one node to another: a visit of it, and the posts after it, follow.
void move_holder(const Event* from, Event* to) {
    for (Visit* v : VISITS) {
        if (v->holder == from) {
            v->holder = to;
            v->hit = true;
        }
        if (v->anchor == from) v->anchor = to;
    }
}

void unlink(Event* e) {
    e->next->prev = e->prev;
    e->prev->next = e->next;
}

char* copy_text(const char* text, bool* failed) {
    if (!text) return nullptr;
    char* copy = control_text_copy(text);
    if (!copy) *failed = true;
    return copy;
}

// A new event of the texts as posted by origin, not linked yet.
Event new_event(int32_t time_ms, char* key, char* value, uint8_t done, PostOrigin origin,
                MacroFamily* family) {
    Event e{};
    e.time_ms = time_ms;
    e.key = key;
    e.value = value;
    e.done = done;
    e.depth = origin.depth;
    e.reposted = origin.depth > 0 && origin.reposted;
    e.source_ms = origin.source_ms;
    e.family = family;
    return e;
}

// The event of one node moves into another, which keeps its own links.
void take_event(Event* to, const Event* from) {
    Event* const next = to->next;
    Event* const prev = to->prev;
    *to = *from;
    to->next = next;
    to->prev = prev;
}

int64_t distance(const Event* e, int32_t t) {
    int64_t d = int64_t{e->time_ms} - t;
    return d < 0 ? -d : d;
}

bool in_run(const Event* e, int32_t run) {
    return e && e != EVENT_HEAD && e->run == run;
}

// The newest event not later than t, after which an event of time t goes (walking from the newest end,
// the first node whose older neighbour is not later than t); null when every event is later. A run
// whose oldest event is later than t holds none of them; in the newest run that starts no later, the
// place is found from whichever of its cursor, the last insertion and its newest event is nearest.
Event* newest_not_later(int32_t t) {
    for (int32_t k = int32_t(RUN_START.size()) - 1; k >= 0; --k) {
        ++EVENT_VISITS;
        Event* h = RUN_START[k];
        if (!h || h->time_ms > t) continue;
        // On a tie the later hint wins: among events of one time the newer is nearer the place, so
        // a long run of events at one time does not walk from its start at every insertion.
        for (Event* c : {RUN_CURSOR[k], LAST_INSERT, EVENT_HEAD->next})
            if (in_run(c, k) && distance(c, t) <= distance(h, t)) h = c;
        if (h->time_ms > t) {
            // The run's start is not later than t, so the walk ends inside the run.
            while (h->time_ms > t) {
                h = h->next;
                ++EVENT_VISITS;
            }
        } else {
            while (in_run(h->prev, k) && h->prev->time_ms <= t) {
                h = h->prev;
                ++EVENT_VISITS;
            }
        }
        return h;
    }
    return nullptr;
}

void run_add(Event* start) {
    RUN_START.push_back(start);
    RUN_CURSOR.push_back(start->done ? nullptr : start);
}

// A pending event placed in a run moves the run's cursor back to it when the cursor is later (the run is
// in time order, and equal times keep their order of posting).
void run_pending(Event* placed) {
    Event*& cursor = RUN_CURSOR[placed->run];
    if (!placed->done && (!cursor || cursor->time_ms > placed->time_ms)) cursor = placed;
}

// Where a post of time t goes in time order: the newest event not later than t (with first, earlier
// than t, so that it goes before every event of its time); null before every event.
Event* place_in_time(int32_t t, bool first) {
    if (EVENT_HEAD == EVENT_FIRST) return nullptr;
    return newest_not_later(first ? show_time_add(t, -1) : t);
}

// Where an appended event goes: after the newest event, whatever its time.
Event* place_at_end() {
    return EVENT_HEAD == EVENT_FIRST ? nullptr : EVENT_HEAD->next;
}

// Links the new event made after older (null: before every event; the newest event: at the newest
// end, where an event older than it begins a run of its own); node is the fresh node the list grows
// by. Returns the node that holds the event.
Event* link_event(Event* older, Event* node, Event made) {
    const bool empty = EVENT_HEAD == EVENT_FIRST;
    if (empty || older == EVENT_HEAD->next) {
        // The spare takes the event at the newest end and the new node becomes the spare.
        Event* placed = EVENT_HEAD;
        take_event(placed, &made);
        node->next = placed;
        placed->prev = node;
        EVENT_HEAD = node;
        if (empty) {
            placed->run = 0;
            RUN_START.clear();
            RUN_CURSOR.clear();
            run_add(placed);
        } else if (made.time_ms < older->time_ms) {
            // Appended out of time order: a run of its own begins.
            placed->run = int32_t(RUN_START.size());
            run_add(placed);
        } else {
            placed->run = older->run;
            run_pending(placed);
        }
        return placed;
    }
    if (!older) {
        // Older than every event: the fixed oldest record hands its event to the new node, and stays
        // the start of its run.
        *node = *EVENT_FIRST;
        node->next = EVENT_FIRST;
        node->prev->next = node;
        EVENT_FIRST->prev = node;
        move_holder(EVENT_FIRST, node);
        made.run = EVENT_FIRST->run;
        if (RUN_CURSOR[made.run] == EVENT_FIRST) RUN_CURSOR[made.run] = node;
        take_event(EVENT_FIRST, &made);
        run_pending(EVENT_FIRST);
        return EVENT_FIRST;
    }
    Event* newer = older->prev;
    made.run = older->run;
    made.prev = newer;
    made.next = older;
    *node = made;
    older->prev = node;
    newer->next = node;
    run_pending(node);
    return node;
}

// A new event of its texts (copied) as posted by origin, linked after older; null when memory ran out.
Event* add_event(Event* older, int32_t time_ms, const char* key, const char* value, uint8_t done,
                 PostOrigin origin, MacroFamily* family) {
    bool failed = false;
    char* key_copy = copy_text(key ? key : "", &failed);
    char* value_copy = copy_text(value, &failed);
    Event* node = static_cast<Event*>(mem_alloc_block(sizeof(Event)));
    if (failed || !node) {
        std::free(key_copy);
        std::free(value_copy);
        std::free(node);
        return nullptr;
    }
    if (family) ++family->refs;
    Event* placed = link_event(older, node, new_event(time_ms, key_copy, value_copy, done, origin, family));
    if (origin.depth > 0) {
        ++WORK_EVENTS;
        ++WORK_THIS_FRAME;
    }
    LAST_INSERT = placed;
    return placed;
}

// Node e leaves its place, its event going with it (replaced, when given, by the event that moves into
// e's place): the run's start and cursor and the hint move on to the next node of the run.
void forget_node(Event* e, Event* replacement) {
    const int32_t run = e->run;
    Event* newer = in_run(e->prev, run) ? e->prev : nullptr;
    Event* next = replacement ? replacement : newer;
    if (RUN_START[run] == e) RUN_START[run] = next;
    if (RUN_CURSOR[run] == e) RUN_CURSOR[run] = next;
    if (LAST_INSERT == e) LAST_INSERT = nullptr;
}

// Deletes the event e (not EVENT_HEAD). The fixed record takes over its newer neighbour's event,
// or becomes the empty list's spare when it was the only event.
void delete_event(Event* e) {
    if (e->depth > 0) --WORK_EVENTS;
    release_texts(e);
    forget_anchor(e);
    if (e != EVENT_FIRST) {
        forget_node(e, nullptr);
        unlink(e);
        drop_node(e);
        return;
    }
    Event* newer = EVENT_FIRST->prev;
    if (newer == EVENT_HEAD) {
        drop_node(newer);
        EVENT_FIRST->prev = nullptr;
        EVENT_FIRST->time_ms = 0;
        EVENT_FIRST->done = 0;
        EVENT_FIRST->depth = 0;
        EVENT_FIRST->reposted = 0;
        EVENT_HEAD = EVENT_FIRST;
        RUN_START.clear();
        RUN_CURSOR.clear();
        LAST_INSERT = nullptr;
        return;
    }
    // The first event's place goes to the next node of its run, or its run is left empty; the newer
    // event's node is then replaced by the fixed record.
    const bool same_run = newer->run == EVENT_FIRST->run;
    forget_node(EVENT_FIRST, same_run ? EVENT_FIRST : nullptr);
    forget_node(newer, EVENT_FIRST);
    take_event(EVENT_FIRST, newer);
    move_holder(newer, EVENT_FIRST);
    unlink(newer);
    drop_node(newer);
}

// The visit under way, in whose walk of firing the events posted now are posted; null outside a walk.
Visit* visit_under_way() {
    return VISITS.empty() ? nullptr : VISITS.back();
}

// Where a post of time t made during the visit goes: right after the visited event and what the visit
// posted for that time before, when t is the visited event's own time; else null (time order).
Event* visit_place(const Visit* v, int32_t t) {
    if (!v || v->hit || !v->anchor || v->holder->time_ms != t) return nullptr;
    return v->anchor;
}

// A post in time order, before the events of its time with first. During the visit, one for the
// visited event's time goes after what the visit placed last, and is placed last itself. False when
// memory ran out.
bool post(int32_t time_ms, const char* key, const char* value, uint8_t done, PostOrigin origin,
          MacroFamily* family, bool first, Visit* visit) {
    time_ms = show_time_clamp(time_ms);
    Event* anchor = first ? nullptr : visit_place(visit, time_ms);
    Event* placed =
        add_event(anchor ? anchor : place_in_time(time_ms, first), time_ms, key, value, done, origin, family);
    if (!placed) return false;
    if (anchor) visit->anchor = placed;
    return true;
}

// The walk is done with the visit, the innermost one under way.
void end_visit(const Visit& v) {
    VISITS.pop_back();
    if (v.doomed) std::free(v.held);
    if (VISITS.empty()) {
        for (char* text : DEFERRED_TEXTS) std::free(text);
        DEFERRED_TEXTS.clear();
        for (MacroFamily* family : DEFERRED_FAMILIES) family_drop(family);
        DEFERRED_FAMILIES.clear();
    }
}

// An event about to expand its macro keeps the value it had, to expand it anew when a jump of the
// clock back plays it again.
void keep_unexpanded(Event* e) {
    if (e->unexpanded || !event_value_has_macro(e->value)) return;
    e->unexpanded = control_text_copy(e->value);
}

// A macro that left the value as it was (an unknown name, an empty range) needs nothing kept.
void drop_unexpanded_if_same(Event* e) {
    if (!e->unexpanded || !e->value || std::strcmp(e->unexpanded, e->value) != 0) return;
    std::free(e->unexpanded);
    e->unexpanded = nullptr;
}

// Moves run k's cursor past the done events it stands on; returns it.
Event* advance_cursor(int32_t k) {
    Event*& cursor = RUN_CURSOR[k];
    while (in_run(cursor, k) && cursor->done) {
        cursor = cursor->prev;
        ++EVENT_VISITS;
    }
    if (!in_run(cursor, k)) cursor = nullptr;
    return cursor;
}

// Only the event that could not be stored is lost; the first failure is logged, then every thousandth.
void post_failed() {
    if (ALLOC_FAILURES++ == 0 || ALLOC_FAILURES % 1000 == 0)
        log("Record ALLOC ERROR - %llu event(s) dropped", static_cast<unsigned long long>(ALLOC_FAILURES));
}

} // namespace

Event* const EVENT_FIRST = &FIRST_RECORD;
Event* EVENT_HEAD = &FIRST_RECORD;
uint8_t EVENT_RECORDING = 1;
uint64_t EVENT_VISITS = 0;

bool event_work_allowed(uint8_t depth) {
    if (depth > WORK_DEPTH_MAX) {
        if (!DEPTH_TOLD) log("script > work depth");
        DEPTH_TOLD = true;
        return false;
    }
    if (depth > 0 && (WORK_THIS_FRAME >= WORK_EVENTS_PER_FRAME || WORK_EVENTS >= WORK_EVENTS_MAX)) {
        if (!LIMIT_TOLD) log("script > work limit");
        LIMIT_TOLD = true;
        return false;
    }
    return true;
}

void event_work_new_frame() {
    WORK_THIS_FRAME = 0;
    DEPTH_TOLD = LIMIT_TOLD = false;
}

void event_post(int32_t time_ms, const char* key, const char* value, uint8_t done, PostOrigin origin) {
    if (!EVENT_RECORDING || config_has("norecord")) return;
    if (!event_work_allowed(origin.depth)) return;
    if (!post(time_ms, key, value, done, origin, nullptr, false, visit_under_way())) post_failed();
}

void event_post_first(int32_t time_ms, const char* key, const char* value, uint8_t done, PostOrigin origin) {
    if (!EVENT_RECORDING || config_has("norecord")) return;
    if (!event_work_allowed(origin.depth)) return;
    if (!post(time_ms, key, value, done, origin, nullptr, true, nullptr)) post_failed();
}

bool event_post_step(Event* source, PostOrigin origin, int32_t time_ms, const char* key, const char* value) {
    if (!EVENT_RECORDING || config_has("norecord")) return false;
    if (!event_work_allowed(origin.depth)) return false;
    MacroFamily* family = source->family;
    if (!family) {
        family = static_cast<MacroFamily*>(mem_alloc_block(sizeof(MacroFamily)));
        if (!family) {
            post_failed();
            return false;
        }
        static uint32_t families = 0;
        *family = MacroFamily{MACRO_EVENTS_PER_LINE, 1, 0, ++families, {}};
        // The value before its macro expanded, which its notices quote beside each step's.
        if (source->unexpanded)
            std::snprintf(family->written, sizeof family->written, "%s", source->unexpanded);
        source->family = family;
    }
    if (family->left <= 0) {
        if (!family->told) {
            family->told = 1;
            log("script > the macros of one line gave %d events, the most they may: the rest is dropped (%s)",
                MACRO_EVENTS_PER_LINE, key);
        }
        return false;
    }
    --family->left;
    if (!post(time_ms, key, value, 0, origin, family, false, visit_under_way())) post_failed();
    return true;
}

int event_append(int32_t time_ms, const char* key, const char* value, uint8_t done) {
    const int32_t at = show_time_clamp(time_ms);
    return add_event(place_at_end(), at, key, value, done, POST_DIRECT, nullptr) ? 1 : 0;
}

void event_fire_due(int32_t now, EventFilter filter, EventHandler handler) {
    REWOUND = false;
    for (int32_t k = 0; k < int32_t(RUN_START.size()); ++k) {
        Event* e = advance_cursor(k);
        ++EVENT_VISITS;
        while (in_run(e, k)) {
            if (e->done) {
                e = e->prev;
                ++EVENT_VISITS;
                continue;
            }
            // The run is in time order: nothing after this event in it is due yet.
            if (e->time_ms > now) break;
            e->done = 1;
            // The fixed record may take over another event while the callbacks run, so they are
            // handed a copy of it; the heap nodes keep their event for as long as they live.
            Event first_view{};
            Event* view = e;
            if (e == EVENT_FIRST) {
                first_view = *e;
                view = &first_view;
            }
            Visit visit{e, view == e ? e : nullptr, false, false, e};
            VISITS.push_back(&visit);
            if (!(filter && filter(view)) && !visit.hit) {
                keep_unexpanded(e);
                event_expand_macros(e);
                drop_unexpanded_if_same(e);
                // The copy shows the event as its macros left it.
                first_view.value = e->value;
                first_view.unexpanded = e->unexpanded;
                first_view.family = e->family;
                if (handler) handler(view);
            }
            const bool restart = visit.hit;
            end_visit(visit);
            // The clock went back: what the old time made due waits for the new time to reach it, so
            // a jump back fires nothing more in this walk (copies of one jump would each replay the
            // whole list at once).
            if (REWOUND) return;
            // A deleted or refilled node no longer leads on through the list: every event before the
            // runs' cursors is done, so starting again from them reaches the rest.
            if (restart) {
                k = -1;
                break;
            }
            e = e->prev;
            ++EVENT_VISITS;
        }
    }
}

void event_list_clear() {
    while (EVENT_HEAD != EVENT_FIRST) delete_event(EVENT_HEAD->next);
    WORK_EVENTS = 0;
    // A new list's first lost event is told again.
    ALLOC_FAILURES = 0;
}

int32_t event_work_count() {
    return WORK_EVENTS;
}

void event_cut_after(int32_t t) {
    Event* e = EVENT_FIRST;
    while (e != EVENT_HEAD) {
        if (e->time_ms <= t) {
            e = e->prev;
            continue;
        }
        // The fixed record stays where it is and takes over the next event, so look at it again.
        Event* newer = e == EVENT_FIRST ? EVENT_FIRST : e->prev;
        delete_event(e);
        e = newer;
    }
}

int32_t event_find_time(const char* key) {
    for (Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        if (std::strcmp(e->key, key) == 0) return e->time_ms;
    return -1;
}

void event_mark_done_until(int32_t t) {
    for (Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        if (!e->done && e->time_ms <= t) e->done = 1;
}

void event_mark_pending_from(int32_t t) {
    for (Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        if (e->done && e->time_ms >= t) e->done = 0;
    RUN_CURSOR = RUN_START;
    REWOUND = true;
}

void event_replay_from(int32_t t) {
    Event* e = EVENT_FIRST;
    while (e != EVENT_HEAD) {
        if (e->reposted && e->source_ms >= t) {
            // The fixed record stays where it is and takes over the next event, so look at it again.
            Event* newer = e == EVENT_FIRST ? EVENT_FIRST : e->prev;
            delete_event(e);
            e = newer;
            continue;
        }
        if (e->done && e->time_ms >= t && e->unexpanded) {
            // It expands its macro anew, with a budget of its own.
            release_value(e);
            e->value = e->unexpanded;
            e->family = nullptr;
            e->unexpanded = nullptr;
        }
        e = e->prev;
    }
    event_mark_pending_from(t);
}

int32_t event_count() {
    int32_t n = 0;
    for (Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev) ++n;
    return n;
}

int32_t event_runs() {
    int32_t n = 0;
    for (const Event* start : RUN_START) n += start != nullptr;
    return n;
}

bool event_list_consistent() {
    if (EVENT_HEAD == EVENT_FIRST) return RUN_START.empty() || event_runs() == 0;
    int32_t run = EVENT_FIRST->run;
    if (RUN_START.size() != RUN_CURSOR.size() || RUN_START[run] != EVENT_FIRST) return false;
    std::vector<bool> seen(RUN_START.size(), false), cursor_met(RUN_START.size(), false);
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev) {
        if (e->run < 0 || size_t(e->run) >= RUN_START.size()) return false;
        if (e != EVENT_FIRST && e->run != e->next->run) {
            // A new run starts here: later in number, and its start is this node.
            if (e->run < e->next->run || RUN_START[e->run] != e) return false;
        } else if (e != EVENT_FIRST && e->time_ms < e->next->time_ms) {
            return false; // out of time order inside a run
        }
        if (seen[e->run] && RUN_START[e->run] == e) return false;
        seen[e->run] = true;
        if (RUN_CURSOR[e->run] == e) cursor_met[e->run] = true;
        if (!cursor_met[e->run] && !e->done) return false; // pending, yet before its run's cursor
    }
    for (size_t k = 0; k < RUN_START.size(); ++k) {
        if (!seen[k] && (RUN_START[k] || RUN_CURSOR[k])) return false;
        if (RUN_CURSOR[k] && !cursor_met[k]) return false;
    }
    return true;
}

} // namespace tv
