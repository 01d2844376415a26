// The panel runtime: a panel is a named rectangle of cells with an ordered list of widgets. Panels
// are opened, closed and drawn here, and pointer and key input is routed to their widgets: to the
// widget that holds the pointer, else by hit-testing the registered visible panels, with a key-only
// path for the key-hook widgets.
#pragma once

#include <cstdint>

namespace tv {

struct WidgetNode {
    int32_t kind;
    int32_t x, y; // cells, relative to the panel
    uint8_t visible;
    void* record;
    WidgetNode* next;
};

struct Panel {
    char* name;
    int32_t x, y, w, h; // cells; w x h is the hit area of a registered panel
    uint8_t visible;
    WidgetNode* first;
};

// Keys go to the GUI (and Esc does not ask to quit) while set.
extern uint8_t GUI_KEYS_TAKEN;
// The row and the channel whose module state and posteffect settings the GUI edits.
extern int32_t GUI_EDIT_ROW;
extern int32_t GUI_EDIT_CHANNEL;

void panel_init(Panel* panel, const char* title, int32_t x, int32_t y, int32_t w, int32_t h);
void panel_add_widget(Panel* panel, int32_t x, int32_t y, void* record, int32_t kind);
void panel_register(Panel* panel);
void panel_prepare(Panel* panel);
void panel_open(Panel* panel);
void panel_close(Panel* panel);
void panel_draw(Panel* panel);
void gui_draw_all();
void panel_input(Panel* panel);
void gui_input();
void widget_hide(Panel* panel, const void* record);
void widget_show(Panel* panel, const void* record);

// Releases a panel's title and widget nodes, each widget's pictures first (WIDGET_FREE); the panel
// record and the widget records are their owner's.
void panel_release(Panel* panel);
// Forgets every registered panel, releasing each, the capture and the keys a text widget took.
void panel_release_all();

} // namespace tv
