// The panel of picslicer: the strip waves, the photo steps, the strip switches, level and skip
// pattern, the mesh's grids, switches and level, and the mesh colour.
#include "modules/picture/pic_panel.h"
#include "modules/picture/picslicer/picslicer.h"

namespace tv {

namespace {

using S = PicslicerState;

// The ranges are narrower than those of the saved keys, so a loaded setting can lie outside its
// slider. "siza" starts at 1, which halves to 0 and means strips of constant size. A mesh level of
// 1024 is 4 pixels per unit of brightness, or 76 pixels at the brightest, 19.
const PicSlider<S> SLIDERS[] = {
    {"size", 1, 320, &S::v1, 1, 0, 4},
    {"sizs", 1, 10000, &S::v2, 6, 0, 4},
    {"siza", 1, 320, &S::v3, 11, 0, 4},
    {"sizm", 0, 4000, &S::v4, 16, 0, 4},
    {"sin1", 1, 20000, &S::v5, 21, 0, 4},
    {"mul1", 1, 4000, &S::v6, 26, 0, 4},
    {"sin2", 1, 20000, &S::v7, 31, 0, 4},
    {"mul2", 1, 4000, &S::v8, 36, 0, 4},
    {"shds", 1, 128, &S::v9, 41, 0, 4},
    {"pal", 0, 255, &S::photo_alfa, 23, 10, 8, 1, 1},
    {"sk", 0, 8, &S::skip, 34, 10, 4, 1, 1},
    {"sa", 0, 8, &S::skip_add, 41, 10, 4, 1, 1},
    {"p x", -128, 128, &S::pos_x, 1, 12, 4},
    {"p y", -128, 128, &S::pos_y, 6, 12, 4},
    {"l x", -1024, 1024, &S::level_x, 11, 12, 4},
    {"l y", -1024, 1024, &S::level_y, 16, 12, 4},
    {"p2x", -128, 128, &S::pos2_x, 21, 12, 4},
    {"p2y", -128, 128, &S::pos2_y, 26, 12, 4},
    {"l2x", -1024, 1024, &S::level2_x, 31, 12, 4},
    {"l2y", -1024, 1024, &S::level2_y, 36, 12, 4},
    {"alfa", 0, 255, &S::overlay_alfa, 41, 12, 4},
    {"lvl", 0, 255, &S::levels, 23, 21, 8, 1, 1},
};
constexpr size_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

const PicToggle<S> TOGGLES[] = {
    {PIC_TOGGLE_OFF("sh"), PIC_TOGGLE_ON("sh"), &S::shade, 6, 10},
    {PIC_TOGGLE_OFF("H"), PIC_TOGGLE_ON("H"), &S::dir_h, 12, 10},
    {PIC_TOGGLE_OFF("V"), PIC_TOGGLE_ON("V"), &S::dir_v, 16, 10},
    {PIC_TOGGLE_OFF("kb"), PIC_TOGGLE_ON("kb"), &S::keep_bg, 1, 21},
    {PIC_TOGGLE_OFF("3dplane"), PIC_TOGGLE_ON("3dplane"), &S::overlay, 7, 21},
};
constexpr size_t TOGGLE_COUNT = sizeof TOGGLES / sizeof TOGGLES[0];

const ListEntry STEPS[2] = {{0, 0, "<<", ""}, {2, 0, ">>", ""}};

PicTablePanel<SLIDER_COUNT, TOGGLE_COUNT> PANEL{};
// The two callbacks below get no state argument and work on this pointer, which is null until the
// panel has been built.
PicslicerState* EDITED = nullptr;

// Moves the photo index through the module's own photo list, by the step that belongs to the
// clicked entry.
void step(int32_t entry) {
    EDITED->photo = pic_table_step(&picslicer::photos, EDITED->photo, pic_panel_step_of(entry));
}

// Hands the palette helper the three mesh colour bytes to fill; strips and edge lines do not use
// them.
void take_colour() {
    pic_panel_palette_colour(&EDITED->col_r, &EDITED->col_g, &EDITED->col_b);
}

} // namespace

void picslicer_panel(ModuleCall* call, PicslicerState* st) {
    // Set before the callbacks are handed over, because both dereference it.
    EDITED = st;
    auto& P = PANEL;
    pic_panel_tables(&P, "BLACK", st, SLIDERS, TOGGLES, PicPanelExtras{1, 10, STEPS, step, take_colour});
    module_panel_finish(&P.panel, call);
}

} // namespace tv
