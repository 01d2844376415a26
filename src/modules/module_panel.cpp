#include "modules/module_panel.h"

#include "base/log.h"
#include "gui/gui_draw.h"

namespace tv {

namespace {

void paint_black(int32_t x, int32_t y, CustomWidget*) {
    static const uint8_t black[3] = {0, 0, 0};
    panel_paint_background(x, y, black);
}

} // namespace

void module_panel_not_built(std::atomic<bool>* told, const char* module) {
    if (!told->exchange(true)) log("> %s < the panel is not built yet", module);
}

void module_panel_begin(Panel* panel, const char* title, CustomWidget* background) {
    if (panel->name || panel->first) panel_release(panel);
    panel_init(panel, title, 0, 0, 0, 0);
    *background = CustomWidget{0, paint_black, panel_clear_cells, nullptr, 0};
    panel_add_widget(panel, 0, 0, background, WK_CUSTOM);
}

void module_panel_finish(Panel* panel, ModuleCall* call) {
    panel_prepare(panel);
    call->panel = panel;
}

SliderWidget module_slider(const char* label, int32_t min, int32_t max, int32_t* value, uint8_t w,
                           uint8_t h) {
    SliderWidget s{};
    s.flags = SLIDER_VERTICAL;
    s.label = label;
    s.width = w;
    s.height = h;
    s.min = min;
    s.max = max;
    s.value = value;
    s.help = "";
    return s;
}

} // namespace tv
