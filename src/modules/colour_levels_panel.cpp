/*
 * Builds a panel whose three sliders, ranging over 0..255, are each given the address of one
 * level.
 */
#include "modules/colour_levels_panel.h"

namespace tv {

void colour_levels_panel(ColourLevelsPanel* p, ColourLevels* levels, ModuleCall* call) {
    module_panel_begin(&p->panel, "BLACK", &p->background);
    int32_t* fields[3] = {&levels->red_level, &levels->green_level, &levels->blue_level};
    static const char* const labels[3] = {"  r", "  g", "  b"};
    for (int32_t k = 0; k < 3; ++k) {
        p->levels[k] = module_slider(labels[k], 0, 255, fields[k]);
        // The sliders stand six cells apart, at x 1, 7 and 13.
        panel_add_widget(&p->panel, 1 + 6 * k, 0, &p->levels[k], WK_SLIDER);
    }
    module_panel_finish(&p->panel, call);
}

} // namespace tv
