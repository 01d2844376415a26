// The panel of mtadist: a slider for each of the wave and spectrum values, in their ranges.
#include "modules/picture/mtadist/mtadist.h"
#include "modules/picture/pic_panel.h"

namespace tv {

namespace {

using S = WaveDistState;

// The two periods and the drift time start at 1, so no slider can set them to zero. With the
// default size of 3 by 8, neighbours stand 4 apart and the second row starts at 10.
const PicSlider<S> SLIDERS[] = {
    {"d1a", 0, 64, &S::div1_add, 1, 0},          {"d1m", 0, 4096, &S::div1_mul, 5, 0},
    {"d2a", 0, 64, &S::div2_add, 9, 0},          {"d2m", 0, 4096, &S::div2_mul, 13, 0},
    {"t_1", 1, 60000, &S::time1, 17, 0},         {"t1m", 0, 64, &S::time1_mul, 21, 0},
    {"t1a", 0, 2048, &S::time1_amp, 25, 0},      {"t_2", 1, 60000, &S::time2, 29, 0},
    {"t2a", 0, 2048, &S::time2_amp, 33, 0},      {"t2m", 1, 30000, &S::time2_fft_mul, 37, 0},
    {"h_s", 1, 128, &S::hor_shift_speed, 1, 10}, {"hfm", 0, 60000, &S::hor_fft_mul, 5, 10},
};
// Sizes the widget array; pic_panel_sliders takes both arrays with one N, so differing lengths do
// not compile.
constexpr size_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

struct MtadistPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget sliders[SLIDER_COUNT];
};
// Static, because the panel is handed the addresses of these widgets.
MtadistPanel PANEL{};

} // namespace

void mtadist_panel(ModuleCall* call, WaveDistState* st) {
    module_panel_begin(&PANEL.panel, "BLACK", &PANEL.background);
    pic_panel_sliders(&PANEL.panel, PANEL.sliders, st, SLIDERS);
    module_panel_finish(&PANEL.panel, call);
}

} // namespace tv
