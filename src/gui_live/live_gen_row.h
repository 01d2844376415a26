// A generator's row of widgets: its four values as sliders r, s, f, h and as numbers rnd, sin, frq,
// hld beside a label, and the meter of its output.
#pragma once

#include <cstdint>

#include "base/generator.h"
#include "gui/widgets.h"
#include "gui_live/live_layout.h"

namespace tv {

struct LiveGenRow {
    SliderWidget sliders[4];
    LabelWidget label;
    NumberWidget numbers[4];
    MeterWidget meter;
};

// Binds the row's records to the generator.
void live_gen_row(LiveGenRow& row, Generator& gen, const char* label);
// Appends the row's ten layout entries with its first slider at cell (x, y); the cursor moves on.
void live_gen_row_add(WidgetLayoutEntry*& at, LiveGenRow& row, int32_t x, int32_t y);

} // namespace tv
