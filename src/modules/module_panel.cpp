/*
 * Builds the parts that module panels have in common: a black background, byte pointers and
 * sliders over 32-bit levels, and a shared set of view controls. module_panel_begin must run
 * first, because it empties the panel and adds the background; a module then adds its own widgets,
 * and module_panel_finish prepares the panel and stores it in the call. A blank panel is those two
 * calls with nothing between them.
 */
#include "modules/module_panel.h"

#include <bit>

#include "gui/gui_draw.h"

namespace tv {

namespace {

void paint_black(int32_t x, int32_t y, CustomWidget*) {
    static const uint8_t black[3] = {0, 0, 0};
    panel_paint_background(x, y, black);
}

} // namespace

void module_panel_begin(Panel* panel, const char* title, CustomWidget* background) {
    // A set name or first link marks a panel that was built before; panel_init would otherwise
    // reset it before the old widgets were released.
    if (panel->name || panel->first) panel_release(panel);
    panel_init(panel, title, 0, 0, 0, 0);
    *background = CustomWidget{0, paint_black, panel_clear_cells, nullptr, 0};
    panel_add_widget(panel, 0, 0, background, WK_CUSTOM);
}

void module_panel_finish(Panel* panel, ModuleCall* call) {
    panel_prepare(panel);
    call->panel = panel;
}

void module_panel_blank(BlankModulePanel* p, const char* title, ModuleCall* call) {
    module_panel_begin(&p->panel, title, &p->background);
    module_panel_finish(&p->panel, call);
}

uint8_t* module_level_byte(int32_t* level) {
    static_assert(std::endian::native == std::endian::little, "a level's low byte comes first");
    // A write through this pointer leaves the upper three bytes alone, so the level must already
    // be 0..255: writing 5 over 300 (0x12C) gives 0x105, or 261.
    return reinterpret_cast<uint8_t*>(level);
}

ColourWidget module_colour(int32_t* red, int32_t* green, int32_t* blue) {
    ColourWidget c{};
    c.red = module_level_byte(red);
    c.green = module_level_byte(green);
    c.blue = module_level_byte(blue);
    c.last = -1;
    return c;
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

void module_view_controls(Panel* panel, ModuleViewControls* w, int32_t* alfa, int32_t* levels,
                          uint8_t* keep_bg, void (*save_pos)(), void (*colours)()) {
    w->alfa = module_slider("alfa", 0, 255, alfa, 3, 1);
    w->levels = module_slider(" lvl", 0, 255, levels, 3, 1);
    // module_slider sets the vertical flag, so both are turned here before they are added.
    w->alfa.flags = w->levels.flags = SLIDER_HORIZONTAL;
    panel_add_widget(panel, 6, 12, &w->alfa, WK_SLIDER);
    panel_add_widget(panel, 6, 14, &w->levels, WK_SLIDER);
    w->keep_bg =
        ToggleWidget{keep_bg, -1, "keep bg~166~#05#~160~~161~", "", "keep bg~166~#01#~162~~163~", ""};
    panel_add_widget(panel, 1, 10, &w->keep_bg, WK_TOGGLE);
    w->save_pos = ButtonWidget{"save pos", save_pos, ""};
    w->colours = ButtonWidget{"col", colours, ""};
    panel_add_widget(panel, 1, 20, &w->save_pos, WK_BUTTON);
    panel_add_widget(panel, 43, 21, &w->colours, WK_BUTTON);
}

} // namespace tv
