#include "engine/triggers.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "base/fields.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/show_time.h"
#include "control/event.h"
#include "control/script_notices.h"
#include "control/script_time.h"
#include "control/text_copy.h"
#include "platform/input_devices.h"
#include "platform/music.h"

namespace tv {

static_assert(TRIG_KEY_DOWN == TRIGGER_KEY_DOWN && TRIG_JOY_DOWN == TRIGGER_JOY_DOWN &&
                  TRIG_JOY_UP == TRIGGER_JOY_UP,
              "the polls fire the trigger types by these numbers");

namespace {

Trigger FIRST_RECORD{0, TRIG_NONE, nullptr, 0, 0, nullptr, nullptr};

constexpr const char* TYPE_WORDS[] = {"time",   "module_instrument", "module_position", "key_down",
                                      "key_up", "joy_button_down",   "joy_button_up",   "joy_analog"};

std::string field(const char* text, int n) {
    return field_nth(text ? text : "", n, ',', 1);
}

// The raw text after the n-th comma (n from 1), or null when the text has fewer commas.
const char* after_comma(const char* text, int n) {
    for (; n > 0 && text; --n) {
        text = std::strchr(text, ',');
        if (text) ++text;
    }
    return text;
}

// The first character of field n, or 0 when the field is empty.
char first_char(const char* text, int n) {
    const std::string f = field(text, n);
    return f.empty() ? 0 : f[0];
}

// A condition field is missing or does not read: the trigger is spent. The line that armed it is
// named with the arming event's time and its text as the script gave it ("trigger,<type>,<text>").
uint8_t bad_data(const Trigger* t, const std::string& what) {
    log("bad trigger data");
    std::string key = "trigger";
    std::string value = std::string(TYPE_WORDS[t->type]) + "," + (t->text ? t->text : "");
    Event armed{};
    armed.time_ms = t->owner_time;
    armed.key = key.data();
    armed.value = value.data();
    script_event_unusable(&armed, what + ": the trigger never fires");
    return 1;
}

// The notice of the event that asked for a trigger, when there is one.
void tell(const Event* from, const std::string& what) {
    if (from) script_event_unusable(from, what);
}

// Posts the trigger's event: the field after the condition fields is the key, the text after the
// comma that follows it the value (none without that comma). It is the arming event's work; what a
// key or joystick set off is not posted again when that event runs again.
void post_event(const Trigger* t, int condition_fields) {
    const std::string key = field(t->text, condition_fields);
    const bool live = t->type == TRIG_KEY_DOWN || t->type == TRIG_KEY_UP || t->type == TRIG_JOY_DOWN ||
                      t->type == TRIG_JOY_UP;
    event_post(SHOW_TIME_MS.load(), key.c_str(), after_comma(t->text, condition_fields + 1), 0,
               post_work_origin(t->depth, t->owner_time, live ? 0 : 1));
}

uint8_t check_time(Trigger* t) {
    const std::string when = field(t->text, 0);
    if (when.empty()) return bad_data(t, "no trigger time");
    // A time that does not read whole is no time: it is never read as the number it begins with.
    if (!script_time_field_reads(when))
        return bad_data(t, "unreadable trigger time " + script_notice_word(when));
    if (field(t->text, 1).empty()) return 0; // nothing to post: it never fires
    if (SHOW_TIME_MS.load() < trigger_time_of(when)) return 0;
    post_event(t, 1);
    return 1;
}

uint8_t check_instrument(Trigger* t) {
    const std::string slot_text = field(t->text, 0);
    const int32_t slot = util_atoi(slot_text);
    if (slot_text.empty()) return bad_data(t, "no instrument slot");
    if (slot < 0 || slot >= TRACKER_INSTRUMENT_COUNT)
        return bad_data(t, "no instrument slot " + script_notice_word(slot_text));
    TrackerInstrument& in = TRACKER_INSTRUMENTS[slot];
    if (!in.fired) return 0;
    in.fired = 0;
    if (!field(t->text, 1).empty()) post_event(t, 1);
    return 0;
}

uint8_t check_position(Trigger* t) {
    const std::string order = field(t->text, 0), row = field(t->text, 1);
    if (order.empty() || row.empty()) return bad_data(t, "no song order and row");
    if (util_atoi(order) != MODULE_ORDER || util_atoi(row) != MODULE_ROW) return 0;
    post_event(t, 2);
    return 0;
}

uint8_t check_key(Trigger* t) {
    const char c = first_char(t->text, 0);
    if (!c || c != util_tolower(static_cast<char>(INPUT_EVENT.key))) return 0;
    if (field(t->text, 1).empty()) return 1;
    post_event(t, 1);
    return 0;
}

uint8_t check_joy(Trigger* t) {
    const std::string n = field(t->text, 0);
    if (n.empty()) return 0;
    const int32_t wanted = t->type == TRIG_JOY_DOWN ? 1 : 2;
    if (JOY_BUTTON_STATE[util_clamp(util_atoi(n), 1, 32) - 1] != wanted) return 0;
    if (field(t->text, 1).empty()) return 1;
    post_event(t, 1);
    return 0;
}

bool in_list(const Trigger* t) {
    for (const Trigger* n = TRIGGER_FIRST; n != TRIGGER_TAIL; n = n->next)
        if (n == t) return true;
    return false;
}

// Removes the trigger from the list and frees it: 1 when the list became empty, else 0.
int drop(Trigger* t) {
    std::free(t->text);
    t->text = nullptr;
    if (t != TRIGGER_FIRST) {
        t->prev->next = t->next;
        t->next->prev = t->prev;
        std::free(t);
        return 0;
    }
    // The fixed first record takes over its newer neighbour (the spare, when it was the only one).
    Trigger* newer = t->next;
    const bool emptied = newer == TRIGGER_TAIL;
    Trigger* const prev = t->prev;
    *t = *newer;
    t->prev = prev;
    if (t->next) t->next->prev = t;
    if (emptied) TRIGGER_TAIL = t;
    std::free(newer);
    return emptied ? 1 : 0;
}

// The notice of a trigger event without its type word or its condition text.
std::string no_argument(const char* type_word, const char* nothing) {
    if (!type_word || !type_word[0]) return std::string("no trigger type: ") + nothing;
    return "no condition for trigger " + script_notice_word(type_word) + ": " + nothing;
}

} // namespace

Trigger* const TRIGGER_FIRST = &FIRST_RECORD;
Trigger* TRIGGER_TAIL = &FIRST_RECORD;

int32_t trigger_time_of(const std::string& when) {
    // Within the show-time range, as event times are: a time past its end fires once the clock is there.
    return script_is_clock_time(when.c_str()) ? script_parse_clock_time(when.c_str())
                                              : show_time_clamp(util_atoi(when));
}

int32_t trigger_type_of(const char* type_word) {
    if (!type_word) return TRIG_NONE;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(TYPE_WORDS)); ++i)
        if (std::strcmp(type_word, TYPE_WORDS[i]) == 0) return i;
    return TRIG_NONE;
}

void trigger_add(int32_t owner_time, const char* type_word, const char* text, uint8_t depth,
                 const Event* from) {
    if (!type_word || !type_word[0] || !text) {
        log("!! error insert trigger");
        tell(from, no_argument(type_word, "nothing is armed"));
        return;
    }
    const int32_t type = trigger_type_of(type_word);
    if (type == TRIG_NONE) {
        log("trigger: unknown type '%s'", type_word);
        tell(from, "unknown trigger type " + script_notice_word(type_word) + ": nothing is armed");
        return;
    }
    char* copy = control_text_copy(text);
    Trigger* spare = static_cast<Trigger*>(mem_alloc_block(sizeof(Trigger)));
    if (!copy || !spare) {
        // The allocator has logged it; nothing is armed.
        std::free(copy);
        std::free(spare);
        return;
    }
    Trigger* t = TRIGGER_TAIL;
    t->owner_time = owner_time;
    t->type = type;
    t->text = copy;
    t->done = 0;
    t->depth = depth;
    spare->type = TRIG_NONE;
    spare->prev = t;
    t->next = spare;
    TRIGGER_TAIL = spare;
}

void trigger_remove(int32_t owner_time, const char* type_word, const char* text, const Event* from) {
    (void)owner_time;
    if (!type_word || !type_word[0] || !text) {
        log("!! error trigger remove");
        tell(from, no_argument(type_word, "nothing is removed"));
        return;
    }
    const int32_t type = trigger_type_of(type_word);
    if (type == TRIG_NONE) {
        tell(from, "unknown trigger type " + script_notice_word(type_word) + ": nothing is removed");
        return;
    }
    if (type == TRIG_INSTRUMENT || type == TRIG_POSITION) {
        const int fields = type == TRIG_INSTRUMENT ? 1 : 2;
        for (Trigger* t = TRIGGER_FIRST; t != TRIGGER_TAIL; t = t->next) {
            if (t->type != type || t->done) continue;
            bool same = true;
            for (int f = 0; f < fields; ++f) same = same && field(t->text, f) == field(text, f);
            if (same) t->done = 1;
        }
    } else if (type == TRIG_KEY_DOWN || type == TRIG_KEY_UP) {
        // The oldest trigger on the same key character goes, and only that one: a removal takes back
        // one arming. The search stops at the match also when it is the fixed first record, whose
        // place its newer neighbour then takes; going on from there would test that neighbour's
        // content as if it were the next trigger, so a second match would go too, or one be skipped.
        const char c = first_char(text, 0);
        for (Trigger* t = TRIGGER_FIRST; t != TRIGGER_TAIL; t = t->next) {
            if (t->type == type && first_char(t->text, 0) == c) {
                trigger_unlink(t);
                return;
            }
        }
    }
}

void trigger_fire(int32_t type, TriggerCheck check) {
    if (!check) return;
    // The tail is read anew after each check; a check only posts events, it arms nothing.
    for (Trigger* t = TRIGGER_FIRST; t != TRIGGER_TAIL; t = t->next)
        if (t->type == type && !t->done) t->done = check(t);
}

uint8_t trigger_check(Trigger* t) {
    switch (t->type) {
    case TRIG_TIME: return check_time(t);
    case TRIG_INSTRUMENT: return check_instrument(t);
    case TRIG_POSITION: return check_position(t);
    case TRIG_KEY_DOWN:
    case TRIG_KEY_UP: return check_key(t);
    case TRIG_JOY_DOWN:
    case TRIG_JOY_UP: return check_joy(t);
    default: return 0;
    }
}

int trigger_unlink(Trigger* t) {
    if (!t || !in_list(t)) return -1;
    log("trigger > removed %s,%s", TYPE_WORDS[t->type], t->text ? t->text : "");
    return drop(t);
}

void trigger_replay_from(int32_t t) {
    Trigger* n = TRIGGER_FIRST;
    while (n != TRIGGER_TAIL) {
        if (n->owner_time < t) {
            n = n->next;
            continue;
        }
        // The fixed first record takes over the next trigger, so look at it again.
        Trigger* next = n == TRIGGER_FIRST ? TRIGGER_FIRST : n->next;
        drop(n);
        n = next;
    }
}

int32_t trigger_count() {
    int32_t n = 0;
    for (const Trigger* t = TRIGGER_FIRST; t != TRIGGER_TAIL; t = t->next) ++n;
    return n;
}

void trigger_list_clear() {
    while (TRIGGER_TAIL != TRIGGER_FIRST) {
        Trigger* last = TRIGGER_TAIL->prev;
        std::free(last->text);
        last->text = nullptr;
        if (last == TRIGGER_FIRST) {
            std::free(TRIGGER_TAIL);
            *TRIGGER_FIRST = Trigger{0, TRIG_NONE, nullptr, 0, 0, nullptr, nullptr};
            TRIGGER_TAIL = TRIGGER_FIRST;
        } else {
            last->prev->next = TRIGGER_TAIL;
            TRIGGER_TAIL->prev = last->prev;
            std::free(last);
        }
    }
}

} // namespace tv
