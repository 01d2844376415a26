// The panel of the colour-level modules: "BLACK", three sliders over red, green and blue.
#pragma once

#include "modules/colour_levels.h"
#include "modules/module_panel.h"

namespace tv {

struct ColourLevelsPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget levels[3];
};

// Builds the panel over the levels (a module's template, which the GUI fills from the edited row
// around its input) and hands it back in the call record.
void colour_levels_panel(ColourLevelsPanel* p, ColourLevels* levels, ModuleCall* call);

} // namespace tv
