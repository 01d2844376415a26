/*
 * Builds the generator links and knob groups in the caller's storage and appends their layout
 * entries, which point into the group, so a group must be filled before use and must not move
 * afterwards.
 */
#include "gui_live/live_pfx_widgets.h"

namespace tv {

// Page 0 gives the pair 1 and 2, any other page 3 and 4.
TpadCbWidget live_gen_link(uint8_t* selector, int32_t page) {
    const int32_t first = page ? 3 : 1;
    return TpadCbWidget{{first, first + 1}, selector, 0, 0, 0, -1, -1};
}

// Overwrites the whole group. The caption goes to the number alone, since the toggle carries only
// its switch.
void live_knob_group(LiveKnobGroup& g, const char* caption, int32_t min, int32_t max, int32_t* level,
                     uint8_t* on, uint8_t* selector, int32_t page) {
    g.knob = KnobWidget{nullptr, min, max, level, -1, nullptr, 0, {}};
    g.on = ToggleWidget{on,     -1, "#0e#~159~~166~#05#~160~~161~", nullptr, "#0e#~159~~166~#01#~162~~163~",
                        nullptr};
    g.link = live_gen_link(selector, page);
    g.number = NumberWidget{caption, min, max, level, -1};
}

void live_knob_group_add(WidgetLayoutEntry*& e, LiveKnobGroup& g, int32_t x, int32_t y) {
    *e++ = {WK_KNOB, x, y, &g.knob};
    *e++ = {WK_TOGGLE, x + 3, y, &g.on};
    *e++ = {WK_TPAD_CB, x + 8, y, &g.link};
    *e++ = {WK_NUMBER, x, y + 3, &g.number};
}

// The order is the stored blend value.
const BoxEntry LIVE_FADE_BLEND_NAMES[LIVE_FADE_BLENDS] = {
    {"CRS", nullptr}, {"LUM", nullptr}, {"LSH", nullptr}, {"COL", nullptr}, {"ADD", nullptr},
    {"ADS", nullptr}, {"DIF", nullptr}, {"OFF", nullptr}, {"LMC", nullptr}, {"LCI", nullptr}};

} // namespace tv
