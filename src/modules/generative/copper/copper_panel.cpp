// The panel of copper: the bars' sliders in the top row, the window, colour waves and shade size
// below, and the drawing switches at the right.
#include "modules/generative/copper/copper.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

// One slider; the member pointer lets the same table serve whatever state copper_panel is given.
struct SliderPlace {
    const char* label;
    int32_t min, max;
    int32_t CopperState::*field;
    int32_t x, y;
    uint8_t width;
};

using S = CopperState;
// The field tells sliders with the same label apart: x appears as position, period and amplitude.
// The ranges are narrower than the parser's, so a loaded bar_size of 500 is accepted though the
// slider ends at 128. Periods start at 1, and the shade size at 32, the smallest that gives the
// ramps a pixel a step.
const SliderPlace SLIDERS[] = {
    {"cnt", 1, 32, &S::bar_cnt, 1, 0, 3},
    {"size", 1, 128, &S::bar_size, 6, 0, 3},
    {"stim", 1, 20000, &S::time2, 11, 0, 3},
    {"samp", 1, 64, &S::amp2, 16, 0, 3},
    {"tpos", 1, 20000, &S::time1, 21, 0, 3},
    {"tadd", 1, 2048, &S::mul1, 26, 0, 3},
    {"alfa", 0, 128, &S::alfa, 31, 0, 3},
    {"at", 1, 20000, &S::alfa_time, 36, 0, 3},
    {"aa", 0, 128, &S::alfa_amp, 39, 0, 3},
    {"lvl", 0, 255, &S::levels, 43, 0, 3},
    {"x", 0, 1280, &S::x, 1, 10, 1},
    {"y", 0, 720, &S::y, 2, 10, 1},
    {"w", 0, 1280, &S::w, 3, 10, 1},
    {"h", 0, 720, &S::h, 4, 10, 1},
    {"x", 1, 20000, &S::sx, 6, 10, 1},
    {"x", 0, 640, &S::ax, 7, 10, 1},
    {"y", 1, 20000, &S::sy, 8, 10, 1},
    {"y", 0, 480, &S::ay, 9, 10, 1},
    {"w", 1, 20000, &S::sw, 10, 10, 1},
    {"w", 0, 640, &S::aw, 11, 10, 1},
    {"h", 1, 20000, &S::sh, 12, 10, 1},
    {"h", 0, 480, &S::ah, 13, 10, 1},
    {"R", 0, 255, &S::col_r, 15, 10, 1},
    {"t", 1, 20000, &S::col_rs, 16, 10, 1},
    {"a", 0, 255, &S::col_ra, 17, 10, 1},
    {"m", 0, 3000, &S::col_rm, 18, 10, 1},
    {"G", 0, 255, &S::col_g, 20, 10, 1},
    {"t", 1, 20000, &S::col_gs, 21, 10, 1},
    {"a", 0, 255, &S::col_ga, 22, 10, 1},
    {"m", 0, 3000, &S::col_gm, 23, 10, 1},
    {"B", 0, 255, &S::col_b, 25, 10, 1},
    {"t", 1, 20000, &S::col_bs, 26, 10, 1},
    {"a", 0, 255, &S::col_ba, 27, 10, 1},
    {"m", 0, 3000, &S::col_bm, 28, 10, 1},
    {"ss", 32, 256, &S::shade_size, 30, 10, 1},
};
// Taken from the table so the widget array in CopperPanel grows with it.
constexpr int32_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

// One switch on a byte field, with the text for each of its two states.
struct TogglePlace {
    uint8_t CopperState::*field;
    int32_t y;
    const char* off;
    const char* on;
};
const TogglePlace TOGGLES[] = {
    {&S::keep_bg, 10, "keep bg~166~#05#~160~~161~", "keep bg~166~#01#~162~~163~"},
    {&S::clear_bg, 12, "clear bg~166~#05#~160~~161~", "clear bg~166~#01#~162~~163~"},
    {&S::erase, 14, "erase~166~#05#~160~~161~", "erase~166~#01#~162~~163~"},
    {&S::time_ds, 16, "time ds~166~#05#~160~~161~", "time ds~166~#01#~162~~163~"},
    {&S::dir_h, 18, "hor~166~#05#~160~~161~", "hor~166~#01#~162~~163~"},
    {&S::dir_v, 19, "ver~166~#05#~160~~161~", "ver~166~#01#~162~~163~"},
    {&S::shade, 21, "shade~166~#05#~160~~161~", "shade~166~#01#~162~~163~"},
};
constexpr int32_t TOGGLE_COUNT = sizeof TOGGLES / sizeof TOGGLES[0];

// Holds the widgets whose addresses go to panel_add_widget; as one static object it outlives the
// build, and building again overwrites it.
struct CopperPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget sliders[SLIDER_COUNT];
    ToggleWidget toggles[TOGGLE_COUNT];
};
CopperPanel PANEL{};

} // namespace

void copper_panel(CopperState* st, ModuleCall* call) {
    module_panel_begin(&PANEL.panel, "QX-COPPER", &PANEL.background);
    for (int32_t k = 0; k < SLIDER_COUNT; ++k) {
        const SliderPlace& s = SLIDERS[k];
        // The slider receives the address of the field in st, so st must outlive the panel;
        // copper_dispatch passes the static template.
        PANEL.sliders[k] = module_slider(s.label, s.min, s.max, &(st->*s.field), s.width, 8);
        panel_add_widget(&PANEL.panel, s.x, s.y, &PANEL.sliders[k], WK_SLIDER);
    }
    for (int32_t k = 0; k < TOGGLE_COUNT; ++k) {
        const TogglePlace& t = TOGGLES[k];
        // As with the sliders, the switch points at the byte inside st.
        PANEL.toggles[k] = ToggleWidget{&(st->*t.field), -1, t.off, "^HELP^", t.on, "^HELP^"};
        panel_add_widget(&PANEL.panel, 35, t.y, &PANEL.toggles[k], WK_TOGGLE);
    }
    // Comes last, once the widgets are in; this hands the panel over in the call record.
    module_panel_finish(&PANEL.panel, call);
}

} // namespace tv
