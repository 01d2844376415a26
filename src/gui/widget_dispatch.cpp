/*
 * Routes a message to a widget's kind function through a table indexed by kind number, so the
 * table's order must follow WidgetKind. It also keeps the redraw countdown the kinds share.
 */
#include "gui/gui_draw.h"
#include "gui/panel.h"
#include "gui/widgets.h"

namespace tv {

namespace {

// The kind functions by kind number; WK_NONE has none.
constexpr WidgetKindFn KINDS[WK_KIND_COUNT] = {
    wk_slider, wk_number,   wk_list,     wk_button, wk_choice,   wk_label,      wk_text,      wk_custom,
    wk_pics,   wk_text_row, wk_subpanel, wk_anim,   wk_callback, wk_colour,     wk_meter,     wk_knob,
    wk_toggle, wk_pad,      wk_tpad,     wk_box,    wk_key_hook, wk_text_input, wk_icon_grid, wk_counter,
    wk_box_cb, wk_zones,    wk_drag,     wk_pad_cb, wk_cycle,    wk_knob_cb,    wk_tpad_cb,   wk_slider_cb,
    nullptr,   wk_field,    wk_box_b,    wk_float,
};

} // namespace

WidgetKindFn widget_kind_fn(int32_t kind) {
    return kind >= 0 && kind < WK_KIND_COUNT ? KINDS[kind] : nullptr;
}

void widget_dispatch(uint8_t msg, const WidgetNode* node) {
    if (!node || !node->record) return;
    if (WidgetKindFn fn = widget_kind_fn(node->kind)) fn(msg, node->record);
}

// A change restarts the countdown even while one is running, and that same update already uses up
// one step. The result is true for GUI_REDRAW_FRAMES updates in a row, then false until the value
// changes again.
bool widget_redraw_due(int32_t value, int32_t* last, int32_t* countdown) {
    if (value != *last) *countdown = GUI_REDRAW_FRAMES;
    if (*countdown <= 0) {
        *last = value;
        return false;
    }
    --*countdown;
    *last = value;
    return true;
}

} // namespace tv
