// The panel of picliner: the line count, sweep and wobble, the source-offset wave and its phase
// modulation, the opacity pulse, the drawing switches and the picture steps.
#include "modules/picture/pic_panel.h"
#include "modules/picture/picliner/picliner.h"

namespace tv {

namespace {

using S = PiclinerState;

// The five periods v2, v3, v8, v9_s and v11 have 1 as their lower bound, so the panel does not
// offer a zero period. Swings and phase steps go down to 0, which stills a wave or puts the lines
// in step with each other.
const PicSlider<S> SLIDERS[] = {
    {"cnt", 1, 64, &S::v1, 1, 0},        {"spd", 1, 10000, &S::v2, 5, 0},
    {"sin", 1, 20000, &S::v3, 9, 0},     {"sam", 0, 640, &S::v4, 13, 0},
    {"sml", 0, 2000, &S::v5, 17, 0},     {"x+", 1, 4000, &S::v6, 21, 0},
    {"x+*", 1, 20000, &S::v7, 25, 0},    {"tps", 1, 20000, &S::v8, 29, 0},
    {"pos", 0, 512, &S::v9, 33, 0},      {"m", 0, 2000, &S::v9_m, 37, 0},
    {"s", 1, 20000, &S::v9_s, 40, 0, 2}, {"a", 0, 2000, &S::v9_a, 43, 0, 2},
    {"al", 0, 255, &S::v10, 21, 12, 2},  {"at", 1, 20000, &S::v11, 24, 12, 2},
    {"aa", 0, 255, &S::v12, 27, 12, 2},  {"mm", 0, 10000, &S::v13, 30, 12, 2},
};
constexpr size_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

const PicToggle<S> TOGGLES[] = {
    {PIC_TOGGLE_OFF("keep bg"), PIC_TOGGLE_ON("keep bg"), &S::keep_bg, 1, 10},
    {PIC_TOGGLE_OFF("hor"), PIC_TOGGLE_ON("hor"), &S::hor, 1, 12},
    {PIC_TOGGLE_OFF("ver"), PIC_TOGGLE_ON("ver"), &S::ver, 1, 14},
    {PIC_TOGGLE_OFF("dirH"), PIC_TOGGLE_ON("dirH"), &S::dirh, 1, 16},
    {PIC_TOGGLE_OFF("dirV"), PIC_TOGGLE_ON("dirV"), &S::dirv, 1, 18},
};
constexpr size_t TOGGLE_COUNT = sizeof TOGGLES / sizeof TOGGLES[0];

const ListEntry STEPS[2] = {{0, 0, "prev", ""}, {5, 0, "next", ""}};

PicTablePanel<SLIDER_COUNT, TOGGLE_COUNT> PANEL{};
// The step callback gets an entry number and no state, so the state being edited reaches it
// through this pointer. It is null until picliner_panel has run.
PiclinerState* EDITED = nullptr;

// Turns the clicked entry into a step and replaces the index with the one the picture list gives
// for it.
void step(int32_t entry) {
    EDITED->photo = pic_table_step(&picliner::table, EDITED->photo, pic_panel_step_of(entry));
}

} // namespace

void picliner_panel(ModuleCall* call, PiclinerState* st) {
    EDITED = st;
    auto& P = PANEL;
    // The last extra is null because this state has no colour for a palette to fill.
    pic_panel_tables(&P, "BLACK", st, SLIDERS, TOGGLES, PicPanelExtras{20, 10, STEPS, step, nullptr});
    module_panel_finish(&P.panel, call);
}

} // namespace tv
