// The panel of the launchpad tool: the three switches, the nine sliders of the launch timing and the
// spectrum bands, and the boxes of the scene cut and the bands' targets.
#include "modules/launchpad/launchpad_tool.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

// The value pointers lead straight into the static LAUNCHPAD_TOOL block. They stay good across
// launchpad_tool_init, which assigns new contents to that block in place.
struct SliderPlace {
    const char* label;
    int32_t min, max;
    int32_t* value;
};

// The order here is the order on the panel, left to right. A band covers 256 values, so a pos
// slider at its top, 768, makes band_sum read values 768 to 1023.
const SliderPlace SLIDERS[] = {
    {"time", 100, 30000, &LAUNCHPAD_TOOL.interval},    {"trnd", 1, 10000, &LAUNCHPAD_TOOL.interval_rand},
    {"fade", 100, 5000, &LAUNCHPAD_TOOL.cut_duration}, {"mul1", 0, 10000, &LAUNCHPAD_TOOL.gain[0]},
    {"mul2", 0, 10000, &LAUNCHPAD_TOOL.gain[1]},       {"mul3", 0, 10000, &LAUNCHPAD_TOOL.gain[2]},
    {"pos1", 0, 768, &LAUNCHPAD_TOOL.start[0]},        {"pos2", 0, 768, &LAUNCHPAD_TOOL.start[1]},
    {"pos3", 0, 768, &LAUNCHPAD_TOOL.start[2]},
};
constexpr int32_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

const BoxEntry CUTS[3] = {{"CROSS", "^HELP^"}, {"ADDSA", "^HELP^"}, {"BLOOW", "^HELP^"}};
const BoxEntry TARGETS[3][3] = {
    {{"F1 RND", "^HELP^"}, {"F1 SIN", "^HELP^"}, {"F1 FRQ", "^HELP^"}},
    {{"F2 RND", "^HELP^"}, {"F2 SIN", "^HELP^"}, {"F2 FRQ", "^HELP^"}},
    {{"F3 RND", "^HELP^"}, {"F3 SIN", "^HELP^"}, {"F3 FRQ", "^HELP^"}},
};

// The widgets are handed to the panel by address, so they are members of one static object and
// those addresses stay valid after launchpad_tool_panel returns.
struct LaunchpadPanel {
    Panel panel;
    CustomWidget background;
    ToggleWidget randomize, crossfade, fft;
    SliderWidget sliders[SLIDER_COUNT];
    BoxWidget cut, target[3];
};
LaunchpadPanel PANEL{};

// Overwrites the whole widget, so building the panel again starts from fresh widgets while the
// switch itself stays in the byte behind value.
void add_toggle(ToggleWidget* t, uint8_t* value, const char* off, const char* on, int32_t x) {
    *t = ToggleWidget{value, -1, off, "^HELP^", on, "^HELP^"};
    panel_add_widget(&PANEL.panel, x, 1, t, WK_TOGGLE);
}

} // namespace

void launchpad_tool_panel(ModuleCall* call) {
    LaunchpadPanel& P = PANEL;
    LaunchpadToolState& s = LAUNCHPAD_TOOL;
    // The panel is begun before the first widget is added and finished, with the call record,
    // after the last.
    module_panel_begin(&P.panel, "LAUNCHPAD", &P.background);
    add_toggle(&P.randomize, &s.auto_launch, "randomize~166~#05#~160~~161~", "randomize~166~#01#~162~~163~",
               1);
    add_toggle(&P.crossfade, &s.with_cut, "crossfade~166~#05#~160~~161~", "crossfade~166~#01#~162~~163~", 15);
    add_toggle(&P.fft, &s.fft_on, "fft~166~#05#~160~~161~", "fft~166~#01#~162~~163~", 30);
    for (int32_t k = 0; k < SLIDER_COUNT; ++k) {
        P.sliders[k] =
            module_slider(SLIDERS[k].label, SLIDERS[k].min, SLIDERS[k].max, SLIDERS[k].value, 4, 8);
        // Sliders stand five columns apart: the first at column 1, the last (k = 8) at 1 + 5 * 8 =
        // 41.
        panel_add_widget(&P.panel, 1 + 5 * k, 3, &P.sliders[k], WK_SLIDER);
    }
    P.cut = BoxWidget{3, &s.cut, -1, CUTS};
    panel_add_widget(&P.panel, 7, 13, &P.cut, WK_BOX);
    for (int32_t k = 0; k < 3; ++k) {
        // The chosen entry is stored as an index, so TARGETS[k] must keep the order of GEN_VARS[k]
        // in the tool's step: RND 0, SIN 1, FRQ 2. The three boxes take rows 13 to 15.
        P.target[k] = BoxWidget{3, &s.target[k], -1, TARGETS[k]};
        panel_add_widget(&P.panel, 18, 13 + k, &P.target[k], WK_BOX);
    }
    module_panel_finish(&P.panel, call);
}

} // namespace tv
