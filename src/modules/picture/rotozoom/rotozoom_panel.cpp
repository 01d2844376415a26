// The panel of rotozoom: for each picture its offset, turn and zoom sliders, the direction switch and
// the picture counter; beside them the alpha and its swing, and the blend kernel.
#include <cstddef>

#include "modules/module_panel.h"
#include "modules/picture/pic_panel_parts.h"
#include "modules/picture/rotozoom/rotozoom.h"

namespace tv {

namespace {

// Offsets count from the start of one RotozoomPicture, so the same slider table serves both
// pictures.
#define AT(field) offsetof(RotozoomPicture, field)
// The second picture's controls start 7 rows below the first, which leaves room for sliders of
// height 5.
constexpr int32_t SLIDER_H = 5, PICTURE_DY = 7;
// The angle ends at 255 because 256 would be a full turn and equal 0. The zoom starts at 1 so that
// the slider cannot set a fixed zoom of 0. Periods reach down to 0, which switches the motion off.
const PicSliderPlace PICTURE_SLIDERS[] = {
    {"x", -512, 512, AT(x), 1, 0},     {"y", -512, 512, AT(y), 4, 0},     {"ang", 0, 255, AT(ans), 7, 0},
    {"spn", 0, 20000, AT(anp), 10, 0}, {"swT", 0, 20000, AT(ant), 13, 0}, {"swA", 0, 512, AT(ana), 16, 0},
    {"zom", 1, 1024, AT(zms), 19, 0},  {"zmT", 0, 20000, AT(zmt), 22, 0}, {"zmA", 0, 512, AT(zma), 25, 0},
};
#undef AT
constexpr int32_t PICTURE_SLIDER_COUNT = sizeof PICTURE_SLIDERS / sizeof PICTURE_SLIDERS[0];
// These offsets count from the whole RotozoomState, so this table must be used with st and not
// with a picture. Row 14 lies below both picture groups.
const PicSliderPlace ALPHA_SLIDERS[] = {
    {"alf", 0, 255, offsetof(RotozoomState, alfa), 1, 14},
    {"alT", 0, 20000, offsetof(RotozoomState, alfa_t), 4, 14},
    {"alA", 0, 255, offsetof(RotozoomState, alfa_a), 7, 14},
};

const char* const DIR_OFF[2] = {"dir1~166~#05#~160~~161~", "dir2~166~#05#~160~~161~"};
const char* const DIR_ON[2] = {"dir1~166~#01#~162~~163~", "dir2~166~#01#~162~~163~"};
const char* const PICKER_LABELS[2] = {" pic1", " pic2"};

struct RotozoomPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget sliders[2][PICTURE_SLIDER_COUNT];
    // One widget for each row of ALPHA_SLIDERS; a new row also needs the count of 3 changed here
    // and in the call below.
    SliderWidget alpha[3];
    ToggleWidget dir[2];
    NumberWidget blend;
};
RotozoomPanel PANEL{};

} // namespace

void rotozoom_panel(ModuleCall* call, RotozoomState* st) {
    RotozoomPanel& P = PANEL;
    module_panel_begin(&P.panel, "BLACK", &P.background);
    // The pickers of this table are dropped before the loop asks for new ones tied to the current
    // st.
    pic_panel_pickers_drop(&rotozoom::table);
    for (int32_t k = 0; k < 2; ++k) {
        RotozoomPicture& pic = st->p[k];
        // The first picture's controls start at row 0, the second's at row 7.
        const int32_t y = k * PICTURE_DY;
        pic_panel_record_sliders(&P.panel, &pic, PICTURE_SLIDERS, PICTURE_SLIDER_COUNT, P.sliders[k], 2,
                                 SLIDER_H, y);
        P.dir[k] = ToggleWidget{pic_panel_flag(&pic.adir), -1, DIR_OFF[k], "", DIR_ON[k], ""};
        panel_add_widget(&P.panel, 30, y, &P.dir[k], WK_TOGGLE);
        // When no picker is returned the counter is left out and the rest of the panel is still
        // built.
        if (CounterWidget* c = pic_panel_picker(PICKER_LABELS[k], &rotozoom::table, &pic.p))
            panel_add_widget(&P.panel, 30, y + 2, c, WK_COUNTER);
    }
    pic_panel_record_sliders(&P.panel, st, ALPHA_SLIDERS, 3, P.alpha, 2, SLIDER_H);
    // The limits 0 to 9 match the ten blend kernels that keys X and Z step through.
    P.blend = NumberWidget{" blend", 0, 9, &st->blend, 0};
    panel_add_widget(&P.panel, 12, 14, &P.blend, WK_NUMBER);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
