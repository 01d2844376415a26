// Layout lists of the live control screen: a panel's widgets as a static list of {kind, cell x, cell y,
// record}, ended by an entry of kind -1, and the builder step that turns a list into a panel.
#pragma once

#include <cstdint>

#include "gui/panel.h"

namespace tv {

struct WidgetLayoutEntry {
    int32_t kind; // WidgetKind, -1 ends the list
    int32_t x, y; // cells, relative to the panel
    void* record;
};
constexpr int32_t LAYOUT_END_KIND = -1;

// Starts the panel (title, position and size in cells) and adds the list's widgets in order.
void live_panel_build(Panel* panel, const char* title, int32_t x, int32_t y, int32_t w, int32_t h,
                      const WidgetLayoutEntry* list);
// Adds the list's widgets, each moved by (dx, dy) cells, to a panel already started.
void live_panel_add_list(Panel* panel, const WidgetLayoutEntry* list, int32_t dx = 0, int32_t dy = 0);
// The node of a panel's widget by its record, or null.
WidgetNode* live_panel_node(Panel* panel, const void* record);

} // namespace tv
