// The panel of screw: the emitter and particle sliders and the button that forgets the clicks.
#include "modules/generative/screw/screw.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

// One row of the slider table. The field is a member pointer, so the table is independent of any
// state and is bound to one when the panel is built.
struct SliderPlace {
    const char* label;
    int32_t min, max;
    int32_t ScrewState::*field;
    int32_t x;
};

// The fade slider sits after the button, clear of the others.
const SliderPlace SLIDERS[] = {
    {"ds+", 1, 2000, &ScrewState::_dsa, 1}, {"ang", 0, 1000, &ScrewState::_a, 5},
    {"sin", 0, 1000, &ScrewState::_as, 9},  {"rnd", 1, 32768, &ScrewState::_ar, 13},
    {"sz+", 0, 2000, &ScrewState::_sa, 17}, {"cnt", 1, 256, &ScrewState::_c, 21},
    {"rnd", 1, 256, &ScrewState::_cr, 25},  {"fad", 1, 5000, &ScrewState::_fd, 33},
};
constexpr int32_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

// The widgets are passed on by address, so they are kept in one static object and not on the stack
// of screw_panel.
struct ScrewPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget sliders[SLIDER_COUNT];
    ButtonWidget forget;
};
ScrewPanel PANEL{};
ScrewState* EDITED = nullptr;

// The callback takes no argument and finds its state through EDITED, which screw_panel must have
// set. With the count at 0 the next click starts a new time base; particles already alive run on.
void forget_clicks() {
    EDITED->record_count = 0;
    EDITED->record_start = -1;
}

} // namespace

void screw_panel(ScrewState* st, ModuleCall* call) {
    EDITED = st;
    module_panel_begin(&PANEL.panel, "BLACK", &PANEL.background);
    for (int32_t k = 0; k < SLIDER_COUNT; ++k) {
        const SliderPlace& s = SLIDERS[k];
        // Resolves the member pointer against st, which gives the slider the address of the field
        // itself.
        PANEL.sliders[k] = module_slider(s.label, s.min, s.max, &(st->*s.field));
        panel_add_widget(&PANEL.panel, s.x, 0, &PANEL.sliders[k], WK_SLIDER);
    }
    PANEL.forget = ButtonWidget{"#09#~175~r~134~", forget_clicks, ""};
    panel_add_widget(&PANEL.panel, 28, 0, &PANEL.forget, WK_BUTTON);
    module_panel_finish(&PANEL.panel, call);
}

} // namespace tv
