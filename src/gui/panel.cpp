/*
 * Keeps panels as linked lists of widget nodes and delivers messages to the widgets through
 * widget_dispatch. A panel is set up with panel_init, filled with panel_add_widget and made known
 * with panel_register; registration order decides both drawing order and who is offered input
 * first. Widgets learn their place from the globals GUI_ORIGIN and GUI_MOUSE, so the routing code
 * saves these and restores them afterwards. gui_input brackets each event with hooks that load and
 * store the edited row and channel, and a held GUI_CAPTURE sends the event to its holder alone.
 */
#include "gui/panel.h"

#include <cstdlib>
#include <cstring>

#include "base/mem.h"
#include "gui/gui_draw.h"
#include "gui/gui_hooks.h"
#include "gui/widgets.h"

namespace tv {

uint8_t GUI_KEYS_TAKEN = 0;
int32_t GUI_EDIT_ROW = 0;
int32_t GUI_EDIT_CHANNEL = 0;

namespace {

// A list cell refers to a panel without owning it: panel_release_all frees the cell and the
// panel's contents, but not the Panel itself.
struct RegisteredPanel {
    Panel* panel;
    RegisteredPanel* next;
};
RegisteredPanel* REGISTERED = nullptr;

// Origin, panel size and relative pointer, saved around every dispatch so that nested dispatch
// (a sub-panel) returns to its caller's context.
struct DispatchContext {
    GuiOrigin origin;
    int32_t x, y;
};
DispatchContext save_context() {
    return DispatchContext{GUI_ORIGIN, GUI_MOUSE.x, GUI_MOUSE.y};
}
void restore_context(const DispatchContext& c) {
    GUI_ORIGIN = c.origin;
    GUI_MOUSE.x = c.x;
    GUI_MOUSE.y = c.y;
}

bool registered(const Panel* panel) {
    for (RegisteredPanel* r = REGISTERED; r; r = r->next)
        if (r->panel == panel) return true;
    return false;
}

// Sends a message to every widget (only the visible ones unless all), each with the panel's origin.
void send_all(Panel* panel, uint8_t msg, bool all) {
    if (!panel) return;
    const DispatchContext saved = save_context();
    for (WidgetNode* n = panel->first; n; n = n->next) {
        if (!all && !n->visible) continue;
        GUI_ORIGIN = GuiOrigin{panel->x + n->x, panel->y + n->y, panel->w, panel->h};
        widget_dispatch(msg, n);
    }
    restore_context(saved);
}

// After a widget's input: when the capture is held it stops the routing; a holder not yet
// recorded is recorded with its position in surface pixels.
bool capture_taken(const WidgetNode* n) {
    if (!GUI_CAPTURE.held) return false;
    // When a widget routes input on to a sub-panel, the inner widget is recorded first; the outer
    // call then finds latched set and keeps that holder.
    if (!GUI_CAPTURE.latched) {
        // GUI_ORIGIN must still be the widget's own here, so this runs before the context is
        // restored. Cell 5 is stored as pixel 40, and gui_input divides it back to 5.
        GUI_CAPTURE.node = GuiCaptureNode{n->kind, GUI_ORIGIN.x * 8, GUI_ORIGIN.y * 8, n->visible, n->record};
        GUI_CAPTURE.latched = 1;
    }
    return true;
}

WidgetNode* find_widget(Panel* panel, const void* record) {
    for (WidgetNode* n = panel->first; n; n = n->next)
        if (n->record == record) return n;
    return nullptr;
}

} // namespace

// Overwrites the name and the widget list without freeing them, so a panel already in use needs
// panel_release first.
void panel_init(Panel* panel, const char* title, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!panel) return;
    const char* t = title ? title : "";
    const size_t n = std::strlen(t);
    panel->name = nullptr;
    mem_alloc(&panel->name, static_cast<uint32_t>(n + 1));
    if (panel->name) std::memcpy(panel->name, t, n + 1);
    panel->x = x;
    panel->y = y;
    panel->w = w;
    panel->h = h;
    panel->visible = 0;
    panel->first = nullptr;
}

// New widgets start visible and go to the end of the list, so they are drawn after the earlier
// ones and offered input after them.
void panel_add_widget(Panel* panel, int32_t x, int32_t y, void* record, int32_t kind) {
    if (!panel) return;
    WidgetNode* node = nullptr;
    mem_alloc(&node, sizeof(WidgetNode));
    if (!node) return;
    *node = WidgetNode{kind, x, y, 1, record, nullptr};
    // Walks to the link that holds null, which makes an empty list the same case as a filled one.
    WidgetNode** tail = &panel->first;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
}

void panel_register(Panel* panel) {
    // A second entry for the same panel would have it drawn twice per turn and given keys twice.
    if (!panel || registered(panel)) return;
    RegisteredPanel* cell = nullptr;
    mem_alloc(&cell, sizeof(RegisteredPanel));
    if (!cell) return;
    *cell = RegisteredPanel{panel, nullptr};
    RegisteredPanel** tail = &REGISTERED;
    while (*tail) tail = &(*tail)->next;
    *tail = cell;
}

// Hidden widgets are prepared as well, because widget_show later sends them only WIDGET_OPEN.
void panel_prepare(Panel* panel) {
    send_all(panel, WIDGET_PREPARE, true);
}

void panel_open(Panel* panel) {
    if (!panel) return;
    panel->visible = 1;
    send_all(panel, WIDGET_OPEN, false);
}

// The widgets get no message, and the panel stays registered for a later panel_open.
void panel_close(Panel* panel) {
    if (panel) panel->visible = 0;
}

void panel_draw(Panel* panel) {
    send_all(panel, WIDGET_UPDATE, false);
}

void gui_draw_all() {
    for (RegisteredPanel* r = REGISTERED; r; r = r->next)
        if (r->panel->visible) panel_draw(r->panel);
}

// Works relative to the context of the caller, who must have set GUI_ORIGIN and the pointer to
// this panel's corner; the panel's own x and y are not added. With the pointer at 100, a widget at
// cell 3 sees 100 - 24 = 76.
void panel_input(Panel* panel) {
    if (!panel || !panel->visible) return;
    const DispatchContext saved = save_context();
    for (WidgetNode* n = panel->first; n; n = n->next) {
        if (!n->visible) continue;
        GUI_MOUSE.x = saved.x - n->x * 8;
        GUI_MOUSE.y = saved.y - n->y * 8;
        GUI_ORIGIN = GuiOrigin{saved.origin.x + n->x, saved.origin.y + n->y, saved.origin.w, saved.origin.h};
        widget_dispatch(WIDGET_INPUT, n);
        if (capture_taken(n)) break;
    }
    restore_context(saved);
}

void gui_input() {
    GUI_HOOKS.layer_restore(GUI_EDIT_ROW);
    GUI_HOOKS.pfx_to_edit(GUI_EDIT_CHANNEL);
    const DispatchContext saved = save_context();
    // Typed characters are not included: without a capture they take the last branch and reach the
    // widgets of the panels under the pointer. While a widget holds the capture, keys go to it as
    // well.
    if (!GUI_CAPTURE.held && (GUI_MOUSE.mode == GUI_IN_KEY || GUI_MOUSE.mode == GUI_IN_COMMAND)) {
        // Keys reach only the key hooks of the visible panels.
        for (RegisteredPanel* r = REGISTERED; r; r = r->next) {
            Panel* p = r->panel;
            if (!p->visible) continue;
            for (WidgetNode* n = p->first; n; n = n->next) {
                if (!n->visible || n->kind != WK_KEY_HOOK) continue;
                GUI_ORIGIN = GuiOrigin{p->x + n->x, p->y + n->y, p->w, p->h};
                GUI_MOUSE.x = saved.x - GUI_ORIGIN.x * 8;
                GUI_MOUSE.y = saved.y - GUI_ORIGIN.y * 8;
                // No capture test follows, so one key hook does not keep the key from the others.
                widget_dispatch(WIDGET_INPUT, n);
            }
        }
    } else if (GUI_CAPTURE.held) {
        const GuiCaptureNode& c = GUI_CAPTURE.node;
        GUI_ORIGIN.x = c.x / 8;
        GUI_ORIGIN.y = c.y / 8;
        GUI_MOUSE.x = saved.x - c.x;
        GUI_MOUSE.y = saved.y - c.y;
        // A temporary node built from the recorded copy; whatever the widget changes in it is lost
        // after the call.
        WidgetNode holder{c.kind, 0, 0, c.visible, c.record, nullptr};
        widget_dispatch(WIDGET_INPUT, &holder);
    } else {
        // Without this, a new capture would find latched still set from an earlier one, and input
        // would go to the old holder.
        GUI_CAPTURE.latched = 0;
        bool stop = false;
        for (RegisteredPanel* r = REGISTERED; r && !stop; r = r->next) {
            Panel* p = r->panel;
            if (!p->visible) continue;
            // The far edges are exclusive: a panel at cell 10, 20 cells wide, covers pixels 80 to
            // 239.
            if (saved.x < p->x * 8 || saved.x >= (p->x + p->w) * 8 || saved.y < p->y * 8 ||
                saved.y >= (p->y + p->h) * 8)
                continue;
            for (WidgetNode* n = p->first; n; n = n->next) {
                if (!n->visible) continue;
                GUI_ORIGIN = GuiOrigin{p->x + n->x, p->y + n->y, p->w, p->h};
                GUI_MOUSE.x = saved.x - GUI_ORIGIN.x * 8;
                GUI_MOUSE.y = saved.y - GUI_ORIGIN.y * 8;
                // Only the panel's bounds were tested, so a widget has to check for itself whether
                // the pointer is over it.
                widget_dispatch(WIDGET_INPUT, n);
                if (capture_taken(n)) {
                    stop = true;
                    break;
                }
            }
        }
    }
    restore_context(saved);
    // A widget may have moved the edit to another row or channel, storing the old one's copy as it
    // went: the copies now hold the new one's.
    GUI_HOOKS.layer_save(GUI_EDIT_ROW);
    GUI_HOOKS.pfx_from_edit(GUI_EDIT_CHANNEL);
}

// Does nothing for an unregistered panel, an unknown record or a widget already hidden, so
// repeated calls send WIDGET_HIDE once.
void widget_hide(Panel* panel, const void* record) {
    if (!panel || !registered(panel)) return;
    WidgetNode* n = find_widget(panel, record);
    if (!n || !n->visible) return;
    const DispatchContext saved = save_context();
    GUI_ORIGIN = GuiOrigin{panel->x + n->x, panel->y + n->y, panel->w, panel->h};
    widget_dispatch(WIDGET_HIDE, n);
    restore_context(saved);
    // Cleared after the dispatch, so the widget still counts as visible while it handles the
    // message.
    n->visible = 0;
}

void widget_show(Panel* panel, const void* record) {
    if (!panel || !registered(panel)) return;
    WidgetNode* n = find_widget(panel, record);
    if (!n || n->visible) return;
    const DispatchContext saved = save_context();
    GUI_ORIGIN = GuiOrigin{panel->x + n->x, panel->y + n->y, panel->w, panel->h};
    widget_dispatch(WIDGET_OPEN, n);
    restore_context(saved);
    n->visible = 1;
}

// Leaves the panel in the registered list, where its cleared visible flag keeps it from drawing
// and input. A registered Panel must therefore stay in memory until panel_release_all has run.
void panel_release(Panel* panel) {
    if (!panel) return;
    for (WidgetNode* n = panel->first; n;) {
        // The link is read first because the node is freed before the loop moves on.
        WidgetNode* next = n->next;
        widget_dispatch(WIDGET_FREE, n);
        std::free(n);
        n = next;
    }
    panel->first = nullptr;
    std::free(panel->name);
    panel->name = nullptr;
    panel->visible = 0;
}

void panel_release_all() {
    for (RegisteredPanel* r = REGISTERED; r;) {
        RegisteredPanel* next = r->next;
        panel_release(r->panel);
        std::free(r);
        r = next;
    }
    REGISTERED = nullptr;
    // No widget is left to give back the pointer or the keys (a text being edited).
    GUI_CAPTURE = GuiCapture{};
    GUI_KEYS_TAKEN = 0;
}

} // namespace tv
