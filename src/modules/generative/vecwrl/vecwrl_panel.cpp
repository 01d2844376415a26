// The panel of vecwrl: the view's start, zoom and sway sliders, the tilt and extrusion, the alpha and
// dimming, the two switches, the button that logs the view as a keyframe line and the one that takes
// the palette's first colour.
#include <algorithm>

#include "base/log.h"
#include "modules/generative/colors/colors.h"
#include "modules/generative/vecwrl/vecwrl.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

struct SliderPlace {
    const char* label;
    int32_t min, max;
    int32_t VecWorldState::*field;
    int32_t x, y;
};

// The sway periods and amplitudes of the latitude and the zoom take the longitude's ranges.
const SliderPlace SLIDERS[] = {
    {"stln", 0, 720, &VecWorldState::v1, 1, 0},         {"stla", 1, 360, &VecWorldState::v2, 6, 0},
    {"zoom", 1, 1024, &VecWorldState::v3, 11, 0},       {"sln", 1, 20000, &VecWorldState::v4, 16, 0},
    {"sam", 1, 90, &VecWorldState::v5, 21, 0},          {"slo", 1, 20000, &VecWorldState::v6, 26, 0},
    {"sam", 1, 90, &VecWorldState::v7, 31, 0},          {"szm", 1, 20000, &VecWorldState::v8, 36, 0},
    {"sam", 1, 90, &VecWorldState::v9, 41, 0},          {"zed", 0, 640, &VecWorldState::zed, 31, 10},
    {"r-y", -512, 512, &VecWorldState::tilt_y, 36, 10}, {"r-x", -512, 512, &VecWorldState::tilt_x, 41, 10},
};
constexpr int32_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

struct VecwrlPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget sliders[SLIDER_COUNT];
    ModuleViewControls view;
    ToggleWidget path_on;
};
VecwrlPanel PANEL{};
VecWorldState* EDITED = nullptr;

// The view as the fields of a keyframe line after its duration.
void save_pos() {
    const VecWorldState& s = *EDITED;
    log("%d,%d,%d,%d,%d,%d", s.v1, s.v2, s.v3, s.tilt_y, s.tilt_x, s.zed);
}

void take_palette() {
    const PaletteEntry& c = TOOL_PALETTE[0];
    EDITED->colour1[0] = static_cast<uint8_t>(std::clamp(c.red, 0, 255));
    EDITED->colour1[1] = static_cast<uint8_t>(std::clamp(c.green, 0, 255));
    EDITED->colour1[2] = static_cast<uint8_t>(std::clamp(c.blue, 0, 255));
}

} // namespace

void vecwrl_panel(VecWorldState* st, ModuleCall* call) {
    VecwrlPanel& P = PANEL;
    EDITED = st;
    module_panel_begin(&P.panel, "BLACK", &P.background);
    for (int32_t k = 0; k < SLIDER_COUNT; ++k) {
        const SliderPlace& s = SLIDERS[k];
        P.sliders[k] = module_slider(s.label, s.min, s.max, &(st->*s.field));
        panel_add_widget(&P.panel, s.x, s.y, &P.sliders[k], WK_SLIDER);
    }
    module_view_controls(&P.panel, &P.view, &st->alfa, &st->levels, &st->keep_bg, save_pos, take_palette);
    P.path_on =
        ToggleWidget{&st->path_on, -1, "int on~166~#05#~160~~161~", "", "int on~166~#01#~162~~163~", ""};
    panel_add_widget(&P.panel, 1, 16, &P.path_on, WK_TOGGLE);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
