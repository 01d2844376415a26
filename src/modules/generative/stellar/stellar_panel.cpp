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
    ModuleViewControls view;
};
StellarPanel PANEL{};

} // namespace

void stellar_panel(StellarState* st, ModuleCall* call) {
    StellarPanel& P = PANEL;
    module_panel_begin(&P.panel, "BLACK", &P.background);
    for (int32_t k = 0; k < CAMERA_COUNT; ++k) {
        P.camera[k] = module_slider(CAMERA[k].label, CAMERA[k].min, CAMERA[k].max, &(st->*CAMERA[k].field));
        panel_add_widget(&P.panel, 1 + 5 * k, 0, &P.camera[k], WK_SLIDER);
    }
    module_view_controls(&P.panel, &P.view, &st->alfa, &st->levels, &st->keep_bg, nullptr, nullptr);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
