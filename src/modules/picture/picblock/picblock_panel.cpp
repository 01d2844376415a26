// The panel of picblock: the block and source size sliders, the period, the alpha pulse, the drawing
// switches, the photo steps and the colour of the border rectangles.
#include "modules/picture/pic_panel.h"
#include "modules/picture/picblock/picblock_parts.h"

namespace tv {

namespace {

using S = PicblockState;

// The ranges are narrower than those of the parameter lines, so a loaded state can hold values no
// slider reaches, such as a v5 of 5000 against 512 here. rndw, rndh, spd and atim start at 1, as
// the render uses them as divisors or periods.
const PicSlider<S> SLIDERS[] = {
    {"wid", 1, 512, &S::v1, 1, 0, 4},      {"hei", 1, 512, &S::v2, 6, 0, 4},
    {"rndw", 1, 512, &S::v3, 11, 0, 4},    {"rndh", 1, 512, &S::v4, 16, 0, 4},
    {"w+", 1, 512, &S::v5, 21, 0, 4},      {"h+", 1, 512, &S::v6, 26, 0, 4},
    {"w+sn", 0, 1000, &S::v7, 31, 0, 4},   {"h+sn", 0, 1000, &S::v8, 36, 0, 4},
    {"spd", 1, 1000, &S::v9, 41, 0, 4},    {"alfa", 0, 255, &S::v10, 41, 10, 4},
    {"atim", 1, 2000, &S::v11, 36, 10, 4}, {"aamp", 0, 255, &S::v12, 31, 10, 4},
};
constexpr size_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

// shadir matters only while shad is on, and clear bg undoes what keep bg restores.
const PicToggle<S> TOGGLES[] = {
    {PIC_TOGGLE_OFF("keep bg"), PIC_TOGGLE_ON("keep bg"), &S::keep_bg, 1, 10},
    {PIC_TOGGLE_OFF("fade pic"), PIC_TOGGLE_ON("fade pic"), &S::fade_pic, 1, 12},
    {PIC_TOGGLE_OFF("shad"), PIC_TOGGLE_ON("shad"), &S::shad, 1, 14},
    {PIC_TOGGLE_OFF("shadir"), PIC_TOGGLE_ON("shadir"), &S::shad_dir, 1, 16},
    {PIC_TOGGLE_OFF("clear bg"), PIC_TOGGLE_ON("clear bg"), &S::clear_bg, 1, 18},
    {PIC_TOGGLE_OFF("round"), PIC_TOGGLE_ON("round"), &S::round, 1, 20},
    {PIC_TOGGLE_OFF("overlay"), PIC_TOGGLE_ON("overlay"), &S::overlay, 20, 20},
};
constexpr size_t TOGGLE_COUNT = sizeof TOGGLES / sizeof TOGGLES[0];

const ListEntry STEPS[2] = {{0, 0, "prev", ""}, {5, 0, "next", ""}};

PicTablePanel<SLIDER_COUNT, TOGGLE_COUNT> PANEL{};
// The callbacks receive no state, so they reach the edited row through this pointer; it is null
// until picblock_panel has run.
PicblockState* EDITED = nullptr;

void step(int32_t entry) {
    // The new photo is first cut from when the next time slot begins.
    EDITED->photo = pic_table_step(&picblock::photos, EDITED->photo, pic_panel_step_of(entry));
}

void take_colour() {
    pic_panel_palette_colour(&EDITED->col_r, &EDITED->col_g, &EDITED->col_b);
}

} // namespace

void picblock_panel(ModuleCall* call, PicblockState* st) {
    // Set on each build, before the widgets are made, so that the steps and the colour act on the
    // row being shown.
    EDITED = st;
    auto& P = PANEL;
    pic_panel_tables(&P, "BLACK", st, SLIDERS, TOGGLES, PicPanelExtras{20, 10, STEPS, step, take_colour});
    module_panel_finish(&P.panel, call);
}

} // namespace tv
