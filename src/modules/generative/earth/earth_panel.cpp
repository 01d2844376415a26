// The panel of earth: the ring sliders, the four sway sliders nothing reads, and the pad that moves
// the ring centre.
#include "modules/generative/earth/earth.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

struct SliderPlace {
    const char* label;
    int32_t min, max;
    int32_t EarthState::*field;
    int32_t sway; // index into the sway words, -1 for the field
};

const SliderPlace SLIDERS[] = {
    {"radi", 0, 800, &EarthState::radius, -1},
    {"sphe", 1, 1024, &EarthState::sphere, -1},
    {"phas", 2, 128, &EarthState::phases, -1},
    {"Emul", 1, 1024, &EarthState::emul, -1},
    {"step", 1, 1024, &EarthState::step, -1},
    {"slo", 1, 20000, nullptr, 0},
    {"sam", 1, 90, nullptr, 1},
    {"szm", 1, 20000, nullptr, 2},
    {"sam", 1, 90, nullptr, 3},
};
constexpr int32_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

struct EarthPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget sliders[SLIDER_COUNT];
    PadWidget centre;
};
EarthPanel PANEL{};

} // namespace

void earth_panel(EarthState* st, ModuleCall* call) {
    EarthPanel& P = PANEL;
    module_panel_begin(&P.panel, "BLACK", &P.background);
    for (int32_t k = 0; k < SLIDER_COUNT; ++k) {
        const SliderPlace& s = SLIDERS[k];
        int32_t* value = s.field ? &(st->*s.field) : &st->sway[s.sway];
        P.sliders[k] = module_slider(s.label, s.min, s.max, value);
        panel_add_widget(&P.panel, 1 + 5 * k, 0, &P.sliders[k], WK_SLIDER);
    }
    P.centre = PadWidget{65, 65, -1280, 1280, -720, 720, &st->centre_x, &st->centre_y, 0, 0, nullptr, 0, {}};
    panel_add_widget(&P.panel, 1, 10, &P.centre, WK_PAD);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
