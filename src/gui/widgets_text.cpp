// Lists, buttons, choices, labels, texts, text rows, key hooks and text input.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/mem.h"
#include "base/numeric.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/panel.h"
#include "gui/widgets.h"

namespace tv {

namespace {

// Printed behind the selected entry of a list whose style is zero, and wiped again by
// list_print_normal.
constexpr uint8_t LIST_MARK = 251;

// An index outside the list prints nothing, so a getter may return -1 to show that no entry is
// selected. The text is copied first because gui_text_upper changes its buffer in place and the
// entry must stay as it is; a text longer than the buffer is cut.
void list_print_selected(const ListWidget* l, int32_t i) {
    if (i < 0 || i >= l->count || !l->entries) return;
    const ListEntry& e = l->entries[i];
    char upper[GUI_TEXT_MAX];
    std::snprintf(upper, sizeof upper, "%s", e.text ? e.text : "");
    gui_text_upper(upper);
    if (l->style)
        gui_print(e.x, e.y, "#%02x#%s", l->highlight, upper);
    else
        gui_print(e.x, e.y, "#%02x#%s#00#%c", l->highlight, upper, LIST_MARK);
}

void list_print_normal(const ListWidget* l, int32_t i, bool erase_mark) {
    if (i < 0 || i >= l->count || !l->entries) return;
    const ListEntry& e = l->entries[i];
    const char* text = e.text ? e.text : "";
    // erase_mark is set when an entry loses the selection. The space printed after the text then
    // covers the mark, which a list with a style never had.
    if (!erase_mark)
        gui_print(e.x, e.y, "#%x#%s", l->normal, text);
    else if (l->style)
        gui_print(e.x, e.y, "#%02x#%s", l->normal, text);
    else
        gui_print(e.x, e.y, "#%02x#%s ", l->normal, text);
}

// Every entry whose text lies under the pointer gets the click.
template <class Click> void entries_clicked(const ListEntry* entries, int32_t count, Click click) {
    if (!entries) return;
    for (int32_t i = 0; i < count; ++i) {
        const ListEntry& e = entries[i];
        const int32_t w = gui_text_width(e.text);
        // Cells become pixels with inclusive ends: an entry at cell 2, 1 with a width of 5 covers
        // x 16 to 55 and y 8 to 15.
        if (gui_mouse_in_rect(8 * e.x, 8 * e.y, 8 * e.x + 8 * w - 1, 8 * e.y + 7)) click(i);
    }
}

// A typed text shown as it was typed: the markup characters are doubled.
std::string shown_plain(const char* text, size_t from, size_t count) {
    std::string out;
    // from and count refer to typed characters, so the result can be longer than count: "a#1"
    // becomes "a##1". The loop also stops at the end of the text, but from must not lie beyond it.
    for (size_t i = from; i < from + count && text[i]; ++i) {
        const char c = text[i];
        if (c == '#' || c == '~' || c == '^') out += c;
        out += c;
    }
    return out;
}

// Ends the edit but leaves the rest to the next WIDGET_UPDATE, which redraws because of changed
// and, because of ended, gives the keys back and calls on_accept. This holds for Enter and Escape
// alike, so on_accept also runs after a cancelled edit.
void text_input_end(TextInputWidget* t, bool restore) {
    if (restore && t->backup) std::memcpy(t->text, t->backup, std::strlen(t->backup) + 1);
    t->editing = 0;
    t->ended = 1;
    t->changed = 1;
    GUI_CAPTURE.held = 0;
    gui_text_cursor_hide();
}

// Characters the text may hold: its maximum length, within the owner's buffer.
int32_t text_input_capacity(const TextInputWidget* t) {
    int32_t cap = std::max(t->max_length, 0);
    // One byte is kept for the terminator: a maximum of 20 in a 14 byte buffer gives 13. A buffer
    // size of 0 or less leaves max_length as the sole limit.
    if (t->buffer_size > 0) cap = std::min(cap, t->buffer_size - 1);
    return cap;
}

} // namespace

void wk_list(uint8_t msg, void* record) {
    auto* l = static_cast<ListWidget*>(record);
    switch (msg) {
    case WIDGET_OPEN:
        // Without a getter the list shows the index already stored in selected, and the update
        // case then never finds a change.
        l->selected = l->get ? l->get() : l->selected;
        for (int32_t i = 0; i < l->count; ++i) {
            if (i == l->selected)
                list_print_selected(l, i);
            else
                list_print_normal(l, i, false);
        }
        break;
    case WIDGET_UPDATE: {
        const int32_t now = l->get ? l->get() : l->selected;
        if (now == l->selected) break;
        // The old entry must be repainted before selected is overwritten, since its index is kept
        // nowhere else.
        list_print_normal(l, l->selected, true);
        l->selected = now;
        list_print_selected(l, now);
        break;
    }
    case WIDGET_INPUT:
        // The click only calls on_click. The highlight moves in a later update, once the getter
        // reports the new index.
        if (GUI_MOUSE.left_pressed && l->on_click) entries_clicked(l->entries, l->count, l->on_click);
        break;
    default: break;
    }
}

void wk_button(uint8_t msg, void* record) {
    auto* b = static_cast<ButtonWidget*>(record);
    if (msg == WIDGET_OPEN) gui_print(0, 0, "%s", b->label ? b->label : "");
    // left_pressed makes the button act on the press, within the one row its label covers: a label
    // of 6 cells reacts from x 0 to 47.
    if (msg == WIDGET_INPUT && GUI_MOUSE.left_pressed && b->on_click &&
        gui_mouse_in_rect(0, 0, 8 * gui_text_width(b->label) - 1, 7))
        b->on_click();
}

void wk_choice(uint8_t msg, void* record) {
    auto* c = static_cast<ChoiceWidget*>(record);
    auto print = [c] {
        // An index outside the entries leaves the screen as it is.
        if (c->current >= 0 && c->current < c->count && c->entries)
            gui_print(0, 0, "%s", c->entries[c->current].text ? c->entries[c->current].text : "");
    };
    switch (msg) {
    case WIDGET_OPEN:
        c->current = c->get();
        print();
        break;
    case WIDGET_UPDATE:
        if (c->get() != c->current) {
            c->current = c->get();
            print();
        }
        break;
    case WIDGET_INPUT: {
        if (!GUI_MOUSE.left_pressed || !c->set || c->count <= 0) break;
        const char* text =
            c->current >= 0 && c->current < c->count && c->entries ? c->entries[c->current].text : "";
        // A click asks for the next entry and wraps at the end: with 3 entries and current at 2,
        // util_mod0(3, 3) gives 0. current itself changes in the update case, when get returns the
        // new index.
        if (gui_mouse_in_rect(0, 0, 8 * gui_text_width(text) - 1, 7))
            c->set(util_mod0(c->current + 1, c->count));
        break;
    }
    default: break;
    }
}

void wk_label(uint8_t msg, void* record) {
    auto* l = static_cast<LabelWidget*>(record);
    if (msg == WIDGET_OPEN) gui_print(0, 0, "%s", l->text ? l->text : "");
}

void wk_text(uint8_t msg, void* record) {
    auto* t = static_cast<TextWidget*>(record);
    switch (msg) {
    case WIDGET_OPEN:
    case WIDGET_UPDATE: {
        // The getter may fill scratch or return a text of its own. scratch ends with this case, so
        // the text is copied into the record before it is kept.
        char scratch[TEXT_WIDGET_BYTES] = {};
        const char* now = t->get_text ? t->get_text(t->arg, scratch) : "";
        if (!now) now = "";
        // Only as many characters are compared as t->text can hold. Comparing a longer text in
        // full would find a difference, and print again, on every update.
        if (msg == WIDGET_UPDATE && std::strncmp(now, t->text, sizeof t->text - 1) == 0) break;
        std::snprintf(t->text, sizeof t->text, "%s", now);
        // Kept for the click test, because the width changes with the text.
        t->width = gui_text_width(t->text);
        gui_print(0, 0, "%s", t->text);
        break;
    }
    case WIDGET_INPUT:
        // Reached on every input event over the text, whatever the buttons do.
        if (t->on_click && gui_mouse_in_rect(0, 0, 8 * t->width, 7)) t->on_click(t->arg);
        break;
    default: break;
    }
}

void wk_text_row(uint8_t msg, void* record) {
    auto* r = static_cast<TextRowWidget*>(record);
    switch (msg) {
    case WIDGET_OPEN:
        for (int32_t i = 0; r->entries && i < r->count; ++i)
            gui_print(r->entries[i].x, r->entries[i].y, "%s", r->entries[i].text ? r->entries[i].text : "");
        break;
    case WIDGET_INPUT:
        if (GUI_MOUSE.left_pressed && r->on_click) entries_clicked(r->entries, r->count, r->on_click);
        break;
    case WIDGET_HIDE:
        for (int32_t i = 0; r->entries && i < r->count; ++i) {
            const ListEntry& e = r->entries[i];
            // gui_print takes positions within the widget, while the cell fill needs the origin
            // added. Each entry's cells are wiped over the width of its own text.
            gui_cells_fill(GUI_ORIGIN.x + e.x, GUI_ORIGIN.y + e.y, gui_text_width(e.text), 1, 255, 0);
        }
        break;
    default: break;
    }
}

// GUI_KEYS_TAKEN is a plain flag, not a count: hiding this hook clears it for everyone, and so
// does a text input that finishes its edit. on_input receives each input message, not just keys.
void wk_key_hook(uint8_t msg, void* record) {
    auto* k = static_cast<KeyHookWidget*>(record);
    if (msg == WIDGET_OPEN && k->take_keys) GUI_KEYS_TAKEN = 1;
    if (msg == WIDGET_HIDE && k->take_keys) GUI_KEYS_TAKEN = 0;
    if (msg == WIDGET_INPUT && k->on_input) k->on_input(msg, k);
}

void wk_text_input(uint8_t msg, void* record) {
    auto* t = static_cast<TextInputWidget*>(record);
    // Without a text buffer the widget ignores every message.
    if (!t->text) return;
    switch (msg) {
    case WIDGET_FREE:
        std::free(t->backup);
        t->backup = nullptr;
        break;
    case WIDGET_OPEN:
        t->label_width = static_cast<uint8_t>(std::clamp(gui_text_width(t->label), 0, 255));
        gui_print(0, 0, "%s", t->label ? t->label : "");
        // The backup survives closing and reopening and is released by WIDGET_FREE. Its size
        // follows max_length plus the terminator, which limits what may be copied into it.
        if (!t->backup) mem_alloc(&t->backup, static_cast<uint32_t>(std::max(t->max_length, 0) + 1));
        t->changed = 1;
        break;
    case WIDGET_UPDATE: {
        if (t->changed) {
            const size_t len = std::strlen(t->text);
            const size_t vis = static_cast<size_t>(std::max(t->visible, 0));
            std::string shown;
            // A text shorter than the field is shown whole and padded: 4 characters in a field of
            // 13 get 9 fill characters. A longer one shows its end, where typing happens: 20
            // characters in 13 cells start at the eighth.
            if (len < vis) {
                shown = shown_plain(t->text, 0, len) + "#0c#";
                for (size_t i = len; i < vis; ++i) shown += "~207~";
            } else {
                shown = shown_plain(t->text, len - vis, vis);
            }
            // The left edge character differs when the start of the text is out of view.
            gui_print(t->label_width, 0, "#0c#%s#00#%s#0c#~209~", len <= vis ? "~208~" : "~203~",
                      shown.c_str());
            // The cursor stands after the label, the left edge character and the visible text: a
            // label of 4 and 5 typed characters put it in column 10.
            if (t->editing)
                gui_set_text_pos(t->label_width + 1 + static_cast<int32_t>(std::min(len, vis)), 0);
            t->changed = 0;
        }
        if (t->ended) {
            // Cleared before the callback, so that one edit leads to one call.
            t->ended = 0;
            GUI_KEYS_TAKEN = 0;
            if (t->on_accept) t->on_accept();
        }
        break;
    }
    case WIDGET_INPUT: {
        if (!t->editing) {
            if (GUI_MOUSE.left_pressed &&
                gui_mouse_in_rect(0, 0, 8 * (t->label_width + t->visible) + 31, 7)) {
                if (t->backup) {
                    // Limited to max_length because the backup has no more room, even if the
                    // owner's text is longer.
                    const size_t n =
                        std::min(std::strlen(t->text), static_cast<size_t>(std::max(t->max_length, 0)));
                    std::memcpy(t->backup, t->text, n);
                    t->backup[n] = 0;
                }
                t->editing = 1;
                t->changed = 1;
                gui_set_text_pos(
                    t->label_width + 1 +
                        std::min<int32_t>(static_cast<int32_t>(std::strlen(t->text)), t->visible),
                    0);
                gui_text_cursor_show();
                // The capture and the keys stay with this input from here: text_input_end frees
                // the capture, and the update after it frees the keys.
                GUI_CAPTURE.held = 1;
                GUI_KEYS_TAKEN = 1;
            }
            break;
        }
        if (GUI_MOUSE.mode != GUI_IN_CHAR) break;
        const uint8_t c = GUI_MOUSE.key;
        const size_t len = std::strlen(t->text);
        // Characters are added at the end, with capitals stored as small letters; when the text is
        // full they are dropped. Backspace likewise removes from the end, as there is no cursor
        // position inside the text.
        if (c >= 32 && c <= 127) {
            if (static_cast<int32_t>(len) < text_input_capacity(t)) {
                t->text[len] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                t->text[len + 1] = 0;
                t->changed = 1;
            }
        } else if (c == 8) {
            if (len > 0) t->text[len - 1] = 0;
            t->changed = 1;
        } else if (c == 13 || c == 27) {
            // 13 is Enter, which keeps the text, and 27 is Escape, which puts the backup back.
            text_input_end(t, c == 27);
        }
        break;
    }
    default: break;
    }
}

} // namespace tv
