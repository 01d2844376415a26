// The panel of alfapic: for each picture its position, swing, level and turn sliders, the turn
// switch and the picture counter; below them the blend's kernel, level and switch, the background
// clear and the overlay value, over a grey grid.
#include <cstddef>

#include "gui/gui_draw.h"
#include "modules/module_panel.h"
#include "modules/picture/alfapic/alfapic.h"
#include "modules/picture/pic_panel_parts.h"

namespace tv {

namespace {

// Turns a field into its byte offset within AlfapicPicture, so one slider table serves both
// pictures: the record's address is passed alongside it when the sliders are made.
#define AT(field) offsetof(AlfapicPicture, field)
// Each picture's section is 8 cells high: sliders 5 high from its top, then the switch and picture
// counter at cell 6. Picture 1 starts at row 0 and picture 2 at row 8.
constexpr int32_t SLIDER_H = 5, PICTURE_DY = 8;
// The columns advance by 3 cells, which the grid painter draws as 24 pixels; a slider added out of
// step would no longer sit between its lines.
const PicSliderPlace PICTURE_SLIDERS[] = {
    {"x", 0, 1024, AT(x), 1, 0},
    {"y", 0, 1024, AT(y), 4, 0},
    {"xx", -1280, 1280, AT(xx), 7, 0},
    {"yy", -1280, 1280, AT(yy), 10, 0},
    {"xa", 0, 1280, AT(xadd), 13, 0},
    {"xat", 0, 20000, AT(xaddt), 16, 0},
    {"ya", 0, 1280, AT(yadd), 19, 0},
    {"yat", 0, 20000, AT(yaddt), 22, 0},
    {"alf", 0, 255, AT(alfa), 25, 0},
    {"rtm", 0, 20000, AT(roto_time), 28, 0},
    {"ang", 0, 1024, AT(roto_angle), 31, 0},
    {"spn", 0, 20000, AT(roto_angle_add), 34, 0},
    {"swg", 0, 1024, AT(roto_time_angle), 37, 0},
    {"scl", 0, 1024, AT(roto_scale), 40, 0},
};
#undef AT
constexpr int32_t PICTURE_SLIDER_COUNT = sizeof PICTURE_SLIDERS / sizeof PICTURE_SLIDERS[0];
// These offsets count from AlfapicState, not from a picture, so the table must be used with the
// whole state. Row 16 is the first below the two picture sections.
const PicSliderPlace LEVEL_SLIDERS[] = {
    {"lvl", 0, 255, offsetof(AlfapicState, level), 1, 16},
    {"ovl", 0, 255, offsetof(AlfapicState, overlay), 4, 16},
};

const char* const TURN_OFF[2] = {"roto1~166~#05#~160~~161~", "roto2~166~#05#~160~~161~"};
const char* const TURN_ON[2] = {"roto1~166~#01#~162~~163~", "roto2~166~#01#~162~~163~"};
const char* const PICKER_LABELS[2] = {" pic1", " pic2"};

// Storage for the widgets. The panel is handed their addresses, so they are kept in a static
// object instead of on the builder's stack.
struct AlfapicPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget sliders[2][PICTURE_SLIDER_COUNT];
    SliderWidget levels[2];
    ToggleWidget turn[2];
    NumberWidget blend;
    ToggleWidget blend_mode, clear_bg;
};
AlfapicPanel PANEL{};

// The black background with a grey grid: a column line between the sliders and a line under each
// section.
void paint_grid(int32_t px, int32_t py, CustomWidget*) {
    static const uint8_t black[3] = {0, 0, 0}, grey[3] = {72, 72, 80};
    panel_paint_background(px, py, black);
    // One line more than there are sliders, to close the right side: 14 sliders give 15 lines,
    // from px + 7 to px + 343.
    for (int32_t k = 0; k <= PICTURE_SLIDER_COUNT; ++k) {
        const int32_t x = px + 8 + k * 24 - 1;
        gui_dotted_line(x, py, x, py + 2 * PICTURE_DY * 8 - 9, 2, grey);
    }
    for (int32_t s = 1; s <= 2; ++s) {
        // The constants follow from 8-pixel cells: the section lines fall at py + 59 and py + 123,
        // each 5 pixels above the next section's start.
        const int32_t y = py + s * PICTURE_DY * 8 - 5;
        gui_dotted_line(px + 7, y, px + 8 + PICTURE_SLIDER_COUNT * 24 - 1, y, 2, grey);
    }
}

} // namespace

// Builds the panel over the given state: the widgets receive pointers into st, so st must live as
// long as the panel is in use. The two picture sections come first, then the blend and background
// controls from row 16 down.
void alfapic_panel(ModuleCall* call, AlfapicState* st) {
    AlfapicPanel& P = PANEL;
    module_panel_begin(&P.panel, "BLACK", &P.background);
    P.background.draw = paint_grid;
    pic_panel_pickers_drop(&alfapic::table);
    for (int32_t k = 0; k < 2; ++k) {
        AlfapicPicture& pic = st->p[k];
        const int32_t y = k * PICTURE_DY;
        pic_panel_record_sliders(&P.panel, &pic, PICTURE_SLIDERS, PICTURE_SLIDER_COUNT, P.sliders[k], 2,
                                 SLIDER_H, y);
        // This switch sets roto, whose low byte decides in draw() between the plain and the turned
        // path.
        P.turn[k] = ToggleWidget{pic_panel_flag(&pic.roto), -1, TURN_OFF[k], "", TURN_ON[k], ""};
        panel_add_widget(&P.panel, 1, y + SLIDER_H + 1, &P.turn[k], WK_TOGGLE);
        // The picker can be null; the section is then built without a picture counter.
        if (CounterWidget* c = pic_panel_picker(PICKER_LABELS[k], &alfapic::table, &pic.pic))
            panel_add_widget(&P.panel, 12, y + SLIDER_H + 1, c, WK_COUNTER);
    }
    pic_panel_record_sliders(&P.panel, st, LEVEL_SLIDERS, 2, P.levels, 2, SLIDER_H);
    // The limits 0 and 9 match the kernel range noted at AlfapicState::blend.
    P.blend = NumberWidget{" blend", 0, 9, &st->blend, 0};
    panel_add_widget(&P.panel, 8, 16, &P.blend, WK_NUMBER);
    P.blend_mode = ToggleWidget{pic_panel_flag(&st->blend_mode), -1, "mix~166~#05#~160~~161~", "",
                                "mix~166~#01#~162~~163~",        ""};
    panel_add_widget(&P.panel, 8, 18, &P.blend_mode, WK_TOGGLE);
    P.clear_bg = ToggleWidget{pic_panel_flag(&st->clear_bg), -1, "clear~166~#05#~160~~161~", "",
                              "clear~166~#01#~162~~163~",    ""};
    panel_add_widget(&P.panel, 8, 20, &P.clear_bg, WK_TOGGLE);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
