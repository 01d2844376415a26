// Module panels: the pieces every module panel starts and ends with, and the controls several share.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gui/panel.h"
#include "gui/widgets.h"

namespace tv {

// Starts a module panel (a zero rectangle, shown through a host's sub-panel slot) with its
// background: the black module painter, and the clearing of the panel's cells. A panel built
// before is released first, so a rebuild keeps one set of widgets.
void module_panel_begin(Panel* panel, const char* title, CustomWidget* background);
// Prepares the panel's widgets and hands the panel back in the call record.
void module_panel_finish(Panel* panel, ModuleCall* call);
// A panel of the background alone.
struct BlankModulePanel {
    Panel panel;
    CustomWidget background;
};
void module_panel_blank(BlankModulePanel* p, const char* title, ModuleCall* call);

// The low byte of a colour level 0..255 kept in a 32-bit word: what a colour picker edits.
uint8_t* module_level_byte(int32_t* level);
// A colour picker over three such levels.
ColourWidget module_colour(int32_t* red, int32_t* green, int32_t* blue);

// A vertical slider of w x h cells over value.
SliderWidget module_slider(const char* label, int32_t min, int32_t max, int32_t* value, uint8_t w = 3,
                           uint8_t h = 8);

// The controls that the map and star views lay out alike: the "alfa" and " lvl" sliders across
// (0..255) at (6, 12) and (6, 14), the "keep bg" switch at (1, 10), and the "save pos" and "col"
// buttons at (1, 20) and (43, 21) (a null click does nothing).
struct ModuleViewControls {
    SliderWidget alfa, levels;
    ToggleWidget keep_bg;
    ButtonWidget save_pos, colours;
};
void module_view_controls(Panel* panel, ModuleViewControls* w, int32_t* alfa, int32_t* levels,
                          uint8_t* keep_bg, void (*save_pos)(), void (*colours)());

} // namespace tv
