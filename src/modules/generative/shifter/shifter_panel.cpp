// The panel of shifter: the fade speed, the scroll pad with its resets and its damping, and the
// preview place.
#include "gfx/picture_ops.h"
#include "gui/gui_draw.h"
#include "modules/generative/shifter/shifter.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

constexpr int32_t PREVIEW_W = 80, PREVIEW_H = 60;
constexpr int32_t PAD_SIZE = 65, PAD_RANGE = 64;

// The widgets need static storage: the panel is given their addresses, and they are used after
// shifter_panel has returned.
struct ShifterPanel {
    Panel panel;
    CustomWidget background;
    CallbackWidget redraw;
    PadWidget pad;
    TextRowWidget resets;
    SliderWidget damp, fade;
    AnimWidget preview;
};
ShifterPanel PANEL{};
Picture PREVIEW{};
// The state the reset buttons act on. Their callback receives only an index, so shifter_panel
// stores the state here before it adds the row of buttons.
ShifterState* EDITED = nullptr;

const ListEntry RESET_ENTRIES[3] = {{0, 0, "~165~~135~rst~134~", "^HELP^"},
                                    {0, 1, "~165~~135~r~134~", "^HELP^"},
                                    {0, 2, "~165~~135~r~134~", "^HELP^"}};

// Entry 0 clears both offsets, entry 1 only x and entry 2 only y, as each test excludes the other
// axis's button.
void reset_click(int32_t index) {
    if (index != 2) EDITED->pad_x = 0;
    if (index != 1) EDITED->pad_y = 0;
}

// The preview stays drawn: every update restarts its countdown.
void keep_preview(uint8_t) {
    PANEL.preview.countdown = GUI_REDRAW_FRAMES;
}

} // namespace

void shifter_panel_release() {
    gfx_pic_free(&PREVIEW);
}

void shifter_panel(ShifterState* st, ModuleCall* call) {
    ShifterPanel& P = PANEL;
    EDITED = st;
    // The panel can be built again, so the preview of the previous build is freed before a new one
    // is allocated into the same picture.
    shifter_panel_release();
    gfx_pic_alloc(&PREVIEW, PREVIEW_W, PREVIEW_H);
    module_panel_begin(&P.panel, "SHIFTER", &P.background);
    P.redraw = CallbackWidget{1 << WIDGET_UPDATE, keep_preview};
    panel_add_widget(&P.panel, 0, 0, &P.redraw, WK_CALLBACK);
    // The pad is bound straight to the state's offsets, so a drag on it takes effect without a
    // callback.
    P.pad = PadWidget{PAD_SIZE,   PAD_SIZE, -PAD_RANGE, PAD_RANGE, -PAD_RANGE, PAD_RANGE, &st->pad_x,
                      &st->pad_y, 0,        0,          nullptr,   0,          {}};
    panel_add_widget(&P.panel, 5, 0, &P.pad, WK_PAD);
    P.resets = TextRowWidget{3, reset_click, RESET_ENTRIES};
    panel_add_widget(&P.panel, 13, 5, &P.resets, WK_TEXT_ROW);
    // At 0 the pad offset counts in full, and at 64 the renderer scales it to nothing.
    P.damp = module_slider("", 0, 64, &st->pad_damp, 3, 4);
    P.fade = module_slider("", 0, 127, &st->fade_speed, 3, 4);
    panel_add_widget(&P.panel, 14, 0, &P.damp, WK_SLIDER);
    panel_add_widget(&P.panel, 1, 0, &P.fade, WK_SLIDER);
    P.preview = AnimWidget{&PREVIEW, "", nullptr, nullptr, 0};
    panel_add_widget(&P.panel, 1, 9, &P.preview, WK_ANIM);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
