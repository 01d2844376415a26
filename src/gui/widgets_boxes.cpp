// Modulation-source pads and the arrow choice boxes.
#include <cstdio>

#include "base/numeric.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_hooks.h"
#include "gui/widgets.h"

namespace tv {

namespace {

// Runs text widgets that pick one entry from a cycle: source pads with a name and an on/off
// switch, and boxes with a name between two arrows. The wk_ functions wrap their record in small
// functions that read, write or name an entry and hand these to shared templates. Input changes
// the bound value; a later WIDGET_UPDATE finds that it differs from the last state kept in the
// record and prints. WIDGET_OPEN sets that state to -1, which no stored byte equals, to force the
// first print.
const char* const SWITCH_ON = "#01#~162~~163~";
const char* const SWITCH_OFF = "#05#~160~~161~";
const char* const TOUCHPAD_NAMES[2] = {"#03#tpx", "#03#tpy"};
const char* const GENERATOR_NAMES[4] = {"gn1", "gn2", "gn3", "gn4"};

// One position of a source cycle: its shown name and its code.
struct SourcePosition {
    const char* name;
    int32_t code;
};

void source_print(const char* name, uint8_t on) {
    gui_print(0, 0, "#03#%s~166~%s", name ? name : "", on ? SWITCH_ON : SWITCH_OFF);
}

// A left press on the name steps the position; on the switch it turns the source on or off.
template <class R, class At> void source_input(R* r, int32_t count, At at) {
    if (!GUI_MOUSE.left_pressed || count <= 0) return;
    // The hit areas follow the text at 8 pixels per character: a name of width 3 takes x 0 to 23
    // and its switch 32 to 47.
    const int32_t w = gui_text_width(at(r->position).name);
    if (gui_mouse_in_rect(0, 0, 8 * w - 1, 7)) {
        // While the source is off, a step moves the position but writes 0, so the choice is kept
        // for switching on.
        r->position = util_mod0(r->position + 1, count);
        *r->value = static_cast<uint8_t>(r->on ? at(r->position).code : 0);
    } else if (gui_mouse_in_rect(8 * w + 8, 0, 8 * w + 23, 7)) {
        *r->value = static_cast<uint8_t>(r->on ? 0 : at(r->position).code);
        // Flipped last, because the line above picks the new value from the old state: on writes
        // 0, off writes the code.
        r->on ^= 1;
    }
}

template <class R, class At> void source_update(R* r, At at) {
    // The position is compared too: stepping a source that is off leaves the value at 0, and the
    // new name would not be printed.
    if (*r->value == r->last_value && r->position == r->last_position) return;
    r->last_value = *r->value;
    r->last_position = r->position;
    source_print(at(r->position).name, r->on);
}

// The arrow boxes: "<name>" between two arrows; the right arrow steps up, the left one down, the
// wheel over the name by its notches, all wrapping within the count.
void box_print(const char* name) {
    gui_print(0, 0, "#0a#~17~~181~#00#%s#0a#~181~~16~", name ? name : "");
}

// The 64-bit argument keeps value plus step from overflowing. A C++ remainder takes the sign of
// the dividend, so a negative one is lifted: -1 with a count of 5 becomes 4.
int32_t box_wrap(int64_t v, int32_t count) {
    if (count <= 0) return 0;
    int64_t m = v % count;
    return static_cast<int32_t>(m < 0 ? m + count : m);
}

template <class Name> int32_t box_input(int32_t value, int32_t count, Name name_of) {
    if (count <= 0) return value;
    if (GUI_MOUSE.left_pressed) {
        // A name of width 4 puts the right arrow at x 48 to 61; the left arrow stays at 0 to 13.
        const int32_t w = gui_text_width(name_of(value));
        if (gui_mouse_in_rect(8 * w + 16, 0, 8 * w + 29, 7))
            value = box_wrap(int64_t{value} + 1, count);
        else if (gui_mouse_in_rect(0, 0, 13, 7))
            value = value <= 0 ? count - 1 : value - 1;
    }
    if (GUI_MOUSE.wheel) {
        // Measured again because a press handled above may have changed the value, and with it the
        // name.
        const int32_t w = gui_text_width(name_of(value));
        if (gui_mouse_in_rect(16, 0, 8 * w + 16, 7))
            value = box_wrap(int64_t{value} + GUI_MOUSE.wheel, count);
    }
    return value;
}

// Get, Set and Name hide where the value lives. *last holds the value last printed, with -1 for
// none yet.
template <class Get, class Set, class Name>
void box_message(uint8_t msg, int32_t count, int32_t* last, Get get, Set set, Name name_of) {
    switch (msg) {
    case WIDGET_OPEN: *last = -1; break;
    case WIDGET_UPDATE:
        if (get() != *last) {
            *last = get();
            box_print(name_of(*last));
        }
        break;
    case WIDGET_INPUT: {
        const int32_t before = get(), after = box_input(before, count, name_of);
        // Skipping unchanged values keeps a setter with side effects from running on idle input.
        if (after != before) set(after);
        break;
    }
    default: break;
    }
}

} // namespace

void wk_tpad(uint8_t msg, void* record) {
    auto* t = static_cast<TpadWidget*>(record);
    const int32_t count = GUI_HOOKS.touchpad_on() ? 4 : 2;
    auto at = [t](int32_t p) {
        // Positions 0 and 1 are the record's own pairs, 2 and 3 the touchpad axes. The masks keep
        // both array indexes at 0 or 1.
        if (p >= 2)
            return SourcePosition{TOUCHPAD_NAMES[(p - 2) & 1],
                                  p == 2 ? SOURCE_TOUCHPAD_X : SOURCE_TOUCHPAD_Y};
        return SourcePosition{t->names[p & 1], t->codes[p & 1] & 0xFF};
    };
    switch (msg) {
    case WIDGET_OPEN: {
        const uint8_t v = *t->value;
        t->position = 0;
        t->on = v != 0;
        // All four positions are searched even when count is 2, so a stored touchpad code keeps
        // its name. The first match wins; an unknown code leaves position 0.
        if (v)
            for (int32_t p = 0; p < 4; ++p)
                if (at(p).code == v) {
                    t->position = p;
                    break;
                }
        t->last_position = t->last_value = -1;
        break;
    }
    case WIDGET_UPDATE: source_update(t, at); break;
    case WIDGET_INPUT: source_input(t, count, at); break;
    default: break;
    }
}

void wk_tpad_cb(uint8_t msg, void* record) {
    auto* t = static_cast<TpadCbWidget*>(record);
    const bool all = GUI_HOOKS.pfx_gens_all() != 0;
    // The touchpad positions follow directly after these, at 4 and 5 or at 2 and 3, so count, at
    // and the open case must agree on this number.
    const int32_t own = all ? 4 : 2;
    const int32_t count = own + (GUI_HOOKS.touchpad_on() ? 2 : 0);
    auto at = [t, all, own](int32_t p) {
        if (p >= own) {
            const int32_t k = (p - own) & 1;
            return SourcePosition{TOUCHPAD_NAMES[k], k ? SOURCE_TOUCHPAD_Y : SOURCE_TOUCHPAD_X};
        }
        // With all set, position 2 gives code 3 and the name "gn3"; otherwise the record's two
        // codes choose the names.
        const int32_t code = all ? p + 1 : t->codes[p & 1];
        return SourcePosition{GENERATOR_NAMES[(code - 1) & 3], code & 0xFF};
    };
    switch (msg) {
    case WIDGET_OPEN: {
        const uint8_t v = *t->value;
        // Inverse of at(): with all set, value 3 gives position 2. For value 0, codes[0] = 2 gives
        // position 1, so switching on writes 2.
        if (v == SOURCE_TOUCHPAD_X || v == SOURCE_TOUCHPAD_Y)
            t->position = own + (v == SOURCE_TOUCHPAD_Y ? 1 : 0);
        else if (v)
            t->position = all ? v - 1 : (v == t->codes[0] ? 0 : 1);
        else
            t->position = all ? t->codes[0] - 1 : 0;
        t->on = v != 0;
        t->last_position = t->last_value = -1;
        break;
    }
    case WIDGET_UPDATE: source_update(t, at); break;
    case WIDGET_INPUT: source_input(t, count, at); break;
    default: break;
    }
}

void wk_box(uint8_t msg, void* record) {
    auto* b = static_cast<BoxWidget*>(record);
    // Kept to a byte, so 256 counts as 0 and box_input then leaves the value alone.
    const int32_t count = b->count & 0xFF;
    box_message(
        msg, count, &b->last, [b] { return int32_t{*b->value}; },
        [b](int32_t v) { *b->value = static_cast<uint8_t>(v); },
        [b, count](int32_t v) { return v >= 0 && v < count && b->entries ? b->entries[v].name : ""; });
}

void wk_box_cb(uint8_t msg, void* record) {
    auto* b = static_cast<BoxCbWidget*>(record);
    box_message(
        msg, b->count, &b->last, [b] { return b->get(); }, [b](int32_t v) { b->set(v); },
        [b](int32_t v) { return v >= 0 && v < b->count && b->entries ? b->entries[v].name : ""; });
}

void wk_cycle(uint8_t msg, void* record) {
    auto* c = static_cast<CycleWidget*>(record);
    // name_of gets the stored byte without a range check, so it can be asked about a value at or
    // above count.
    box_message(
        msg, c->count & 0xFF, &c->last, [c] { return int32_t{*c->value}; },
        [c](int32_t v) { *c->value = static_cast<uint8_t>(v); },
        [c](int32_t v) -> const char* { return c->name_of ? c->name_of(v) : ""; });
}

void wk_box_b(uint8_t msg, void* record) {
    auto* b = static_cast<BoxBWidget*>(record);
    box_message(
        msg, b->count, &b->last, [b] { return int32_t{*b->value}; },
        [b](int32_t v) { *b->value = static_cast<uint8_t>(v); },
        [b](int32_t v) -> const char* {
            // Each entry points to a string pointer that is followed when the name is needed. Text
            // swapped behind it appears at the next print, which takes a changed value or a
            // reopening.
            return v >= 0 && v < b->count && b->names && b->names[v] ? *b->names[v] : "";
        });
}

} // namespace tv
