/*
 * Points each slider and the number of the same index at one int of the generator, then writes
 * layout entries that point at the row's records, so generator and row must both outlive the panel
 * built from them.
 */
#include "gui_live/live_gen_row.h"

namespace tv {

void live_gen_row(LiveGenRow& r, Generator& g, const char* label) {
    static const char* const SLIDER_LABELS[4] = {"#02#r", "#02#s", "#02#f", "#02#h"};
    static const char* const NUMBER_LABELS[4] = {"#02#~169~rnd", "#02#~169~sin", "#02#~169~frq",
                                                 "#02#~169~hld"};
    int32_t* values[4] = {&g.jitter, &g.radius, &g.speed, &g.interval};
    for (int32_t k = 0; k < 4; ++k) {
        r.sliders[k] = SliderWidget{
            SLIDER_VERTICAL, SLIDER_LABELS[k], 1, 4, 0, 127, values[k], -1, nullptr, 0, nullptr, {}};
        r.numbers[k] = NumberWidget{NUMBER_LABELS[k], 0, 127, values[k], -1};
    }
    r.label = LabelWidget{label};
    r.meter = MeterWidget{2, 5, &g.centre, &g.out_y, 10, {}};
}

void live_gen_row_add(WidgetLayoutEntry*& e, LiveGenRow& r, int32_t x, int32_t y) {
    // Sliders stand two cells apart, so the four end where the label column starts at x + 8.
    for (int32_t k = 0; k < 4; ++k) *e++ = {WK_SLIDER, x + 2 * k, y, &r.sliders[k]};
    *e++ = {WK_LABEL, x + 8, y, &r.label};
    for (int32_t k = 0; k < 4; ++k) *e++ = {WK_NUMBER, x + 8, y + 1 + k, &r.numbers[k]};
    *e++ = {WK_METER, x + 16, y, &r.meter};
}

} // namespace tv
