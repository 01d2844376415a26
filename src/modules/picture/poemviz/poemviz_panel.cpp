// The panel of poemviz: the motion sliders in four groups (the zoom and the three offsets, then the
// three angles), a button that brings the motion back to its reset values and one that stops the
// spins.
#include "modules/module_panel.h"
#include "modules/picture/poemviz/poemviz.h"

namespace tv {

namespace {

// A pointer to member instead of an address lets this constant table exist before any state does;
// poemviz_panel joins it to the edited state when the panel is built.
struct SliderPlace {
    const char* label;
    int32_t min, max;
    int32_t PoemvizState::*field;
    int32_t x, y;
};

// TOP and LOW are the panel rows of the two slider groups. The buttons at row 19 sit below both.
constexpr int32_t PERIOD_MAX = 60000, TOP = 0, LOW = 9;
// The ranges follow the units of poemviz_motion. An offset base counts tenths, so 5120 moves the
// cloud by 512; an angle constant of 1024 is a full turn; an angle amplitude of 1024 swings by one
// radian. Zoom period and spins may be 0, which switches that motion off, while the other periods
// start at 1.
const SliderPlace SLIDERS[] = {
    {"zm", 0, 4096, &PoemvizState::zoom_base, 1, TOP},
    {"zmT", 0, PERIOD_MAX, &PoemvizState::zoom_period, 4, TOP},
    {"zmA", 0, 1 << 20, &PoemvizState::zoom_amp, 7, TOP},
    {"x", -5120, 5120, &PoemvizState::x_base, 11, TOP},
    {"xT", 1, PERIOD_MAX, &PoemvizState::x_period, 14, TOP},
    {"xA", 0, 1024, &PoemvizState::x_amp, 17, TOP},
    {"y", -5120, 5120, &PoemvizState::y_base, 21, TOP},
    {"yT", 1, PERIOD_MAX, &PoemvizState::y_period, 24, TOP},
    {"yA", 0, 1024, &PoemvizState::y_amp, 27, TOP},
    {"z", -5120, 5120, &PoemvizState::z_base, 31, TOP},
    {"zT", 1, PERIOD_MAX, &PoemvizState::z_period, 34, TOP},
    {"zA", 0, 1024, &PoemvizState::z_amp, 37, TOP},
    {"a1", 0, 1024, &PoemvizState::a1_const, 1, LOW},
    {"1T", 1, PERIOD_MAX, &PoemvizState::a1_period, 4, LOW},
    {"1A", 0, 4096, &PoemvizState::a1_amp, 7, LOW},
    {"1S", 0, PERIOD_MAX, &PoemvizState::a1_spin, 10, LOW},
    {"a2", 0, 1024, &PoemvizState::a2_const, 14, LOW},
    {"2T", 1, PERIOD_MAX, &PoemvizState::a2_period, 17, LOW},
    {"2A", 0, 4096, &PoemvizState::a2_amp, 20, LOW},
    {"2S", 0, PERIOD_MAX, &PoemvizState::a2_spin, 23, LOW},
    {"a3", 0, 1024, &PoemvizState::a3_const, 27, LOW},
    {"3T", 1, PERIOD_MAX, &PoemvizState::a3_period, 30, LOW},
    {"3A", 0, 4096, &PoemvizState::a3_amp, 33, LOW},
    {"3S", 0, PERIOD_MAX, &PoemvizState::a3_spin, 36, LOW},
};
constexpr int32_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

struct PoemvizPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget sliders[SLIDER_COUNT];
    ButtonWidget reset, stop;
};
PoemvizPanel PANEL{};
// Button callbacks take no argument, so the state they change is kept here. poemviz_panel must set
// it before a click can arrive.
PoemvizState* EDITED = nullptr;

void reset_click() {
    poemviz_motion_reset(EDITED);
}

void stop_click() {
    // A spin of 0 drops the spin term from the angle, so the cloud jumps to its constant plus
    // swing instead of freezing where it is. With a spin of 4000 at time 1000, a quarter turn
    // disappears.
    EDITED->a1_spin = EDITED->a2_spin = EDITED->a3_spin = 0;
}

} // namespace

void poemviz_panel(ModuleCall* call, PoemvizState* st) {
    EDITED = st;
    module_panel_begin(&PANEL.panel, "POEMVIZ", &PANEL.background);
    for (int32_t k = 0; k < SLIDER_COUNT; ++k) {
        const SliderPlace& s = SLIDERS[k];
        // The slider gets the address of the field inside st, so a new motion field needs only a
        // row in SLIDERS.
        PANEL.sliders[k] = module_slider(s.label, s.min, s.max, &(st->*s.field), 2, 7);
        panel_add_widget(&PANEL.panel, s.x, s.y, &PANEL.sliders[k], WK_SLIDER);
    }
    PANEL.reset = ButtonWidget{"#09#~175~reset~134~", reset_click, ""};
    PANEL.stop = ButtonWidget{"#09#~175~stop spin~134~", stop_click, ""};
    panel_add_widget(&PANEL.panel, 1, 19, &PANEL.reset, WK_BUTTON);
    panel_add_widget(&PANEL.panel, 12, 19, &PANEL.stop, WK_BUTTON);
    module_panel_finish(&PANEL.panel, call);
}

} // namespace tv
