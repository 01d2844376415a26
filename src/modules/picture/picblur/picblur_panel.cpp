// The panel of picblur: a live preview of the edited row, picture steps in the group, the scale and
// its animation, and the GIF speed.
#include <cstdlib>

#include "base/frames.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "gui/gui_draw.h"
#include "mixer/fader_block.h"
#include "modules/module_panel.h"
#include "modules/picture/picblur/picblur_parts.h"

namespace tv {

namespace {

constexpr int32_t PREVIEW_W = 80, PREVIEW_H = 60, PREVIEW_ROWS = 4;

struct PicblurPanel {
    Panel panel;
    CustomWidget background;
    CallbackWidget preview_tick;
    AnimWidget preview;
    TextRowWidget steps;
    SliderWidget scale, anim_time, anim_min, gif;
    ToggleWidget anim;
};

PicblurPanel PANEL{};
Picture PREVIEWS[PREVIEW_ROWS]{};
PicblurState* EDITED = nullptr;

const ListEntry STEP_ENTRIES[2] = {{0, 0, "~175~prev~134~", "^HELP^"}, {7, 0, "~175~next~134~", "^HELP^"}};

void step(int32_t direction) {
    const int32_t i = picblur_step_in_group(EDITED, direction);
    if (i >= 0) picblur_select(EDITED, i);
}

void steps_click(int32_t index) {
    step(index == 0 ? -1 : 1);
}

void preview_input(AnimWidget*) {
    const int32_t wheel = GUI_MOUSE.wheel;
    if (!wheel || !gui_mouse_in_rect(0, 0, PREVIEW_W - 1, PREVIEW_H - 1)) return;
    for (int32_t n = std::abs(wheel); n > 0; --n) step(wheel < 0 ? -1 : 1);
}

// The edited row's latest frame, sampled into its preview. The frame the row rendered for the mix is
// used rather than a render of its own: a second render each frame would advance the row's module
// twice per frame (its persistence, its clock) and cost the show a fifth of its frame rate.
void preview_tick(uint8_t) {
    const int32_t row = GUI_EDIT_ROW;
    if (row < 0 || row >= PREVIEW_ROWS || !CHANNEL_FRAME[row]) return;
    Picture& p = PREVIEWS[row];
    if (!p.pixels) return;
    const uint32_t* src = CHANNEL_FRAME[row];
    auto* dst = reinterpret_cast<uint32_t*>(p.pixels);
    for (int32_t y = 0; y < PREVIEW_H; ++y) {
        const uint32_t* line = src + int64_t{y} * FRAME_HEIGHT / PREVIEW_H * FRAME_WIDTH;
        for (int32_t x = 0; x < PREVIEW_W; ++x)
            dst[y * PREVIEW_W + x] = line[int64_t{x} * FRAME_WIDTH / PREVIEW_W];
    }
    PANEL.preview.picture = &p;
    PANEL.preview.countdown = 1;
}

SliderWidget slider(const char* label, int32_t min, int32_t max, int32_t* value) {
    return module_slider(label, min, max, value, 3, 4);
}

} // namespace

void picblur_panel_release() {
    for (Picture& p : PREVIEWS) gfx_pic_free(&p);
}

void picblur_panel(PicblurState* st, ModuleCall* call) {
    EDITED = st;
    picblur_panel_release();
    for (Picture& p : PREVIEWS) gfx_pic_alloc(&p, PREVIEW_W, PREVIEW_H);
    PicblurPanel& P = PANEL;
    module_panel_begin(&P.panel, "PICBLUR", &P.background);
    P.preview_tick = CallbackWidget{1 << WIDGET_UPDATE, preview_tick};
    panel_add_widget(&P.panel, 0, 0, &P.preview_tick, WK_CALLBACK);
    P.preview = AnimWidget{&PREVIEWS[0], "", preview_input, nullptr, 0};
    panel_add_widget(&P.panel, 1, 0, &P.preview, WK_ANIM);
    P.steps = TextRowWidget{2, steps_click, STEP_ENTRIES};
    panel_add_widget(&P.panel, 12, 1, &P.steps, WK_TEXT_ROW);
    P.scale = slider("SCL", 0, 255, &st->scale);
    P.anim_time = slider("scT", 2, 10000, &st->scale_anim_time);
    P.anim_min = slider("scM", 0, 255, &st->scale_anim_min);
    P.gif = slider("gif", 0, 255, &st->gif_speed);
    panel_add_widget(&P.panel, 30, 1, &P.scale, WK_SLIDER);
    panel_add_widget(&P.panel, 34, 1, &P.anim_time, WK_SLIDER);
    panel_add_widget(&P.panel, 38, 1, &P.anim_min, WK_SLIDER);
    panel_add_widget(&P.panel, 42, 1, &P.gif, WK_SLIDER);
    P.anim = ToggleWidget{
        &st->scale_anim, -1, "sc anim~166~#05#~160~~161~", "^HELP^", "sc anim~166~#01#~162~~163~", "^HELP^"};
    panel_add_widget(&P.panel, 34, 7, &P.anim, WK_TOGGLE);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
