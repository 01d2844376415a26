// The panel of gridconnect: the background and pen colours, the line type and the camera distance.
#include <bit>

#include "modules/generative/gridconnect/gridconnect.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

// The pickers write the low byte of each colour word.
static_assert(std::endian::native == std::endian::little);

struct GridConnectPanel {
    Panel panel;
    CustomWidget background;
    ColourWidget bg, pen;
    NumberWidget type;
    SliderWidget distance;
};
GridConnectPanel PANEL{};

ColourWidget picker(int32_t* red, int32_t* green, int32_t* blue) {
    return ColourWidget{reinterpret_cast<uint8_t*>(red),
                        reinterpret_cast<uint8_t*>(green),
                        reinterpret_cast<uint8_t*>(blue),
                        -1,
                        0,
                        {},
                        0,
                        0};
}

} // namespace

void gridconnect_panel(GridConnectState* st, ModuleCall* call) {
    GridConnectPanel& P = PANEL;
    module_panel_begin(&P.panel, "BLACK", &P.background);
    P.bg = picker(&st->bg_red, &st->bg_green, &st->bg_blue);
    P.pen = picker(&st->pen_red, &st->pen_green, &st->pen_blue);
    panel_add_widget(&P.panel, 1, 0, &P.bg, WK_COLOUR);
    panel_add_widget(&P.panel, 7, 0, &P.pen, WK_COLOUR);
    P.type = NumberWidget{"#0e#~169~~170~TYPE", 0, 1, &st->type, -1};
    panel_add_widget(&P.panel, 1, 10, &P.type, WK_NUMBER);
    P.distance = module_slider("dist", -1000, 1000, &st->distance);
    panel_add_widget(&P.panel, 1, 12, &P.distance, WK_SLIDER);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
