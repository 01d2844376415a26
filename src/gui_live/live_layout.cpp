/*
 * Walks a list up to its end marker and hands each record to the panel at its shifted cell; a null
 * list adds nothing, so a panel can be started empty and get its widgets later.
 */
#include "gui_live/live_layout.h"

namespace tv {

void live_panel_add_list(Panel* panel, const WidgetLayoutEntry* list, int32_t dx, int32_t dy) {
    if (!panel || !list) return;
    for (const WidgetLayoutEntry* e = list; e->kind != LAYOUT_END_KIND; ++e)
        panel_add_widget(panel, e->x + dx, e->y + dy, e->record, e->kind);
}

void live_panel_build(Panel* panel, const char* title, int32_t x, int32_t y, int32_t w, int32_t h,
                      const WidgetLayoutEntry* list) {
    panel_init(panel, title, x, y, w, h);
    live_panel_add_list(panel, list);
}

WidgetNode* live_panel_node(Panel* panel, const void* record) {
    if (!panel) return nullptr;
    for (WidgetNode* n = panel->first; n; n = n->next)
        if (n->record == record) return n;
    return nullptr;
}

} // namespace tv
