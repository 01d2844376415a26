// The panel of vq-schm: the scheme values, the background switch, the scheme toggle and the steps
// through the seven drawings.
#include "base/show_time.h"
#include "modules/picture/pic_panel.h"
#include "modules/picture/vq_schm/vq_schm.h"

namespace tv {

namespace {

using S = SchemeState;

constexpr int32_t TYPES = 7;
constexpr int32_t TILES = 6; // the drawing that sets its grid when reached

// Low ends of 1 hold for the sliders only; a parsed line can still bring 0 into the same members.
const PicSlider<S> SLIDERS[] = {
    {"spd", 1, 512, &S::v1, 1, 0, 4},     {"divs", 1, 4096, &S::v2, 6, 0, 4},
    {"subs", 0, 128, &S::v3, 11, 0, 4},   {"amp1", 1, 1024, &S::v4, 16, 0, 4},
    {"amp2", 1, 1024, &S::v5, 21, 0, 4},  {"tim1", 1, 10000, &S::v6, 26, 0, 4},
    {"tim2", 1, 10000, &S::v7, 31, 0, 4}, {"tim3", 1, 10000, &S::v8, 36, 0, 4},
    {"tim4", 1, 10000, &S::v9, 41, 0, 4},
};
constexpr size_t SLIDER_COUNT = sizeof SLIDERS / sizeof SLIDERS[0];

const PicToggle<S> TOGGLES[] = {{PIC_TOGGLE_OFF("keep bg"), PIC_TOGGLE_ON("keep bg"), &S::keep_bg, 1, 10}};
constexpr size_t TOGGLE_COUNT = 1;

const ListEntry SCHEME_STEPS[2] = {{0, 0, "prev", ""}, {5, 0, "next", ""}};
const ListEntry TYPE_STEPS[2] = {{0, 0, "fx--", ""}, {5, 0, "fx++", ""}};

PicTablePanel<SLIDER_COUNT, TOGGLE_COUNT> PANEL{};
TextRowWidget TYPE_ROW{}; // the steps through the drawings
// The callbacks receive just an int32_t, so they reach the state through this pointer. It is null
// until vq_schm_panel sets it, which must happen before a callback runs.
SchemeState* EDITED = nullptr;

void toggle_scheme(int32_t) {
    EDITED->scheme = 1 - EDITED->scheme;
}

} // namespace

void vq_schm_step_type(SchemeState* st, int32_t step, int32_t now) {
    // The second remainder brings negative results back into 0..6: from type 0 a step of -1 gives
    // -1, then 6, the tiles.
    st->type = ((st->type + step) % TYPES + TYPES) % TYPES;
    if (st->type == TILES) {
        // For the tiles v1 is the peak size, where 256 means a full cell, and v2 and v3 are
        // columns and rows: a grid of 4 x 3.
        st->v1 = 256;
        st->v2 = 4;
        st->v3 = 3;
    }
    // The tick still measures from the old start, which type 0 uses for its scroll; after it, the
    // new start puts the cycles at step 0, level 0.
    vq_schm_tick(st, now);
    st->start = now;
}

void vq_schm_panel(ModuleCall* call, SchemeState* st) {
    EDITED = st;
    auto& P = PANEL;
    pic_panel_tables(&P, "BLACK", st, SLIDERS, TOGGLES,
                     PicPanelExtras{20, 10, SCHEME_STEPS, toggle_scheme, nullptr});
    // The widget's callback captures nothing, so it works on EDITED and reads the clock when it is
    // pressed, not when the panel is built.
    TYPE_ROW = TextRowWidget{2,
                             [](int32_t entry) {
                                 vq_schm_step_type(EDITED, pic_panel_step_of(entry),
                                                   SHOW_TIME_MS.load(std::memory_order_relaxed));
                             },
                             TYPE_STEPS};
    panel_add_widget(&P.panel, 20, 12, &TYPE_ROW, WK_TEXT_ROW);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
