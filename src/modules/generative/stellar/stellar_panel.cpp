// The panel of stellar: the camera's sliders, the background switch and its two levels, and the two
// buttons of the layout, which do nothing.
#include "modules/generative/stellar/stellar.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

struct SliderPlace {
    const char* label;
    int32_t min, max;
    int32_t StellarState::*field;
};

const SliderPlace CAMERA[] = {
    {"posX", -10240, 10240, &StellarState::pos_x}, {"posY", -10240, 10240, &StellarState::pos_y},
    {"posZ", -10240, 10240, &StellarState::pos_z}, {"angX", 0, 1024, &StellarState::ang_x},
    {"angY", 0, 1024, &StellarState::ang_y},       {"angZ", 0, 1024, &StellarState::ang_z},
    {"zoom", 0, 4096, &StellarState::zoom},
};
constexpr int32_t CAMERA_COUNT = sizeof CAMERA / sizeof CAMERA[0];

struct StellarPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget camera[CAMERA_COUNT];
    ToggleWidget keep_bg;
    SliderWidget alfa, levels;
    ButtonWidget save_pos, colours;
};
StellarPanel PANEL{};

SliderWidget across(const char* label, int32_t* value) {
    SliderWidget s = module_slider(label, 0, 255, value, 3, 1);
    s.flags = SLIDER_HORIZONTAL;
    return s;
}

} // namespace

void stellar_panel(StellarState* st, ModuleCall* call) {
    StellarPanel& P = PANEL;
    module_panel_begin(&P.panel, "BLACK", &P.background);
    for (int32_t k = 0; k < CAMERA_COUNT; ++k) {
        P.camera[k] = module_slider(CAMERA[k].label, CAMERA[k].min, CAMERA[k].max, &(st->*CAMERA[k].field));
        panel_add_widget(&P.panel, 1 + 5 * k, 0, &P.camera[k], WK_SLIDER);
    }
    P.keep_bg =
        ToggleWidget{&st->keep_bg, -1, "keep bg~166~#05#~160~~161~", "", "keep bg~166~#01#~162~~163~", ""};
    panel_add_widget(&P.panel, 1, 10, &P.keep_bg, WK_TOGGLE);
    P.alfa = across("alfa", &st->alfa);
    P.levels = across(" lvl", &st->levels);
    panel_add_widget(&P.panel, 6, 12, &P.alfa, WK_SLIDER);
    panel_add_widget(&P.panel, 6, 14, &P.levels, WK_SLIDER);
    P.save_pos = ButtonWidget{"save pos", nullptr, ""};
    P.colours = ButtonWidget{"col", nullptr, ""};
    panel_add_widget(&P.panel, 1, 20, &P.save_pos, WK_BUTTON);
    panel_add_widget(&P.panel, 43, 21, &P.colours, WK_BUTTON);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
