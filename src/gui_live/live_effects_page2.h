// The posteffects editor's second effects page: the colour, blur, 3D and distortion groups over the
// edited channel's settings.
#pragma once

#include <cstdint>

#include "gfx/picture.h"
#include "gui/panel.h"
#include "gui_live/live_layout.h"

namespace tv {

// Starts the page's panel: its painter, its groups, then the shared rows of the list given.
void live_effects_page2_build(Panel* page, const WidgetLayoutEntry* shared);

// The gamma group's value text for a level 0..255 ("#02#~231~=#00#" and the value with three decimals)
// and its 24 x 24 curve into an 8-bit picture of that size.
const char* live_gamma_text(int32_t level, char* scratch, int32_t size);
void live_gamma_curve(int32_t level, Picture* curve);

} // namespace tv
