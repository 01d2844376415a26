#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/config.h"
#include "base/log.h"
#include "base/mem.h"
#include "control/event.h"
#include "control/event_macros.h"
#include "control/text_copy.h"

namespace tv {

namespace {

Event FIRST_RECORD{};
// Events in the list that came through inserted scripts (depth above 0).
int32_t INSERTED_EVENTS = 0;

// An event whose filter or handler is running. Deleting it meanwhile only unlinks it: its texts and
// the node handed to the callbacks stay valid until the visit ends, and the walk then starts again
// from the oldest event.
struct Visit {
    Event* holder; // the node that holds the event's texts now
    Event* held;   // the heap node handed to the callbacks (null when they got a copy)
    bool hit;      // the event was deleted or moved during the visit
    bool doomed;   // held was unlinked: free it when the visit ends
};
std::vector<Visit> VISITS;
// Texts of visited events, released once the outermost walk is done.
std::vector<char*> DEFERRED_TEXTS;

bool holds_visited(const Event* e) {
    for (const Visit& v : VISITS)
        if (v.holder == e) return true;
    return false;
}

// The texts of a visited event stay readable until the walk is done.
void release_texts(Event* e) {
    if (holds_visited(e)) {
        for (Visit& v : VISITS) v.hit = v.hit || v.holder == e;
        DEFERRED_TEXTS.push_back(e->key);
        DEFERRED_TEXTS.push_back(e->value);
        return;
    }
    std::free(e->key);
    std::free(e->value);
    e->key = e->value = nullptr;
}

// Frees an unlinked heap node whose texts were released or handed on.
void drop_node(Event* e) {
    bool kept = false;
    for (Visit& v : VISITS) {
        if (v.held != e) continue;
        v.hit = true;
        // Only the outermost visit of the node frees it.
        if (!kept) v.doomed = true;
        kept = true;
    }
    if (!kept) std::free(e);
}

// A visited event's texts moved from one node to another.
void move_holder(const Event* from, Event* to) {
    for (Visit& v : VISITS)
        if (v.holder == from) {
            v.holder = to;
            v.hit = true;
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

void fill(Event* e, int32_t time_ms, char* key, char* value, uint8_t done, uint8_t depth) {
    e->time_ms = time_ms;
    e->key = key;
    e->value = value;
    e->done = done;
    e->depth = depth;
}

// Inserts in time order from the newest end, or at the newest end with at_end.
bool insert(int32_t time_ms, const char* key, const char* value, uint8_t done, bool at_end) {
    Event* stop = EVENT_HEAD;
    if (!at_end)
        while (stop != EVENT_FIRST && stop->next->time_ms > time_ms) stop = stop->next;

    bool failed = false;
    char* key_copy = copy_text(key ? key : "", &failed);
    char* value_copy = copy_text(value, &failed);
    Event* node = static_cast<Event*>(mem_alloc_block(sizeof(Event)));
    if (failed || !node) {
        std::free(key_copy);
        std::free(value_copy);
        std::free(node);
        return false;
    }

    if (stop == EVENT_HEAD) {
        // The spare takes the event and the new node becomes the spare.
        fill(stop, time_ms, key_copy, value_copy, done, EVENT_POST_DEPTH);
        node->next = stop;
        stop->prev = node;
        EVENT_HEAD = node;
    } else if (stop == EVENT_FIRST) {
        // Older than every event: the fixed oldest record hands its event to the new node.
        *node = *EVENT_FIRST;
        node->next = EVENT_FIRST;
        node->prev->next = node;
        EVENT_FIRST->prev = node;
        move_holder(EVENT_FIRST, node);
        fill(EVENT_FIRST, time_ms, key_copy, value_copy, done, EVENT_POST_DEPTH);
    } else {
        fill(node, time_ms, key_copy, value_copy, done, EVENT_POST_DEPTH);
        node->prev = stop;
        node->next = stop->next;
        stop->next->prev = node;
        stop->next = node;
    }
    if (EVENT_POST_DEPTH > 0) ++INSERTED_EVENTS;
    return true;
}

// Deletes the event e (not EVENT_HEAD). The fixed record takes over its newer neighbour's event,
// or becomes the empty list's spare when it was the only event.
void delete_event(Event* e) {
    if (e->depth > 0) --INSERTED_EVENTS;
    release_texts(e);
    if (e != EVENT_FIRST) {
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
        EVENT_HEAD = EVENT_FIRST;
        return;
    }
    fill(EVENT_FIRST, newer->time_ms, newer->key, newer->value, newer->done, newer->depth);
    move_holder(newer, EVENT_FIRST);
    unlink(newer);
    drop_node(newer);
}

void end_visit() {
    Visit v = VISITS.back();
    VISITS.pop_back();
    if (v.doomed) std::free(v.held);
    if (VISITS.empty()) {
        for (char* text : DEFERRED_TEXTS) std::free(text);
        DEFERRED_TEXTS.clear();
    }
}

bool visit_hit() {
    return VISITS.back().hit;
}

} // namespace

Event* const EVENT_FIRST = &FIRST_RECORD;
Event* EVENT_HEAD = &FIRST_RECORD;
uint8_t EVENT_RECORDING = 1;
uint8_t EVENT_POST_DEPTH = 0;

void event_post(int32_t time_ms, const char* key, const char* value, uint8_t done) {
    if (!EVENT_RECORDING || config_has("norecord")) return;
    if (!insert(time_ms, key, value, done, false)) {
        EVENT_RECORDING = 0;
        log("Record ALLOC ERROR - stopping event recording");
    }
}

int event_append(int32_t time_ms, const char* key, const char* value, uint8_t done) {
    return insert(time_ms, key, value, done, true) ? 1 : 0;
}

void event_fire_due(int32_t now, EventFilter filter, EventHandler handler) {
    Event* e = EVENT_FIRST;
    while (e != EVENT_HEAD) {
        if (e->done || e->time_ms > now) {
            e = e->prev;
            continue;
        }
        e->done = 1;
        // The fixed record may take over another event while the callbacks run, so they are handed
        // a copy of it; the heap nodes keep their event for as long as they live.
        Event first_view{};
        Event* view = e;
        if (e == EVENT_FIRST) {
            first_view = *e;
            view = &first_view;
        }
        VISITS.push_back({e, view == e ? e : nullptr, false, false});
        if (!(filter && filter(view)) && !visit_hit()) {
            event_expand_macros(e);
            first_view.value = e->value;
            if (handler) handler(view);
        }
        bool restart = visit_hit();
        end_visit();
        // A deleted or refilled node no longer leads on through the list: every event already
        // fired is done, so starting again from the oldest reaches the rest.
        e = restart ? EVENT_FIRST : e->prev;
    }
}

void event_list_clear() {
    while (EVENT_HEAD != EVENT_FIRST) delete_event(EVENT_HEAD->next);
    INSERTED_EVENTS = 0;
}

int32_t event_inserted_count() {
    return INSERTED_EVENTS;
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
}

int32_t event_count() {
    int32_t n = 0;
    for (Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev) ++n;
    return n;
}

} // namespace tv
