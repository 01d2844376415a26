// Resources the widgets draw from, made in code: the knob's arc map and the colour picker's base
// image (with the hue strip taken from the hue wheel).
#pragma once

#include <cstdint>

namespace tv {

constexpr int32_t KNOB_SIZE = 24;
constexpr uint8_t KNOB_HUB = 224, KNOB_OUTSIDE = 255; // map entries from 224 on are not on the arc
constexpr int32_t PICKER_SIZE = 40;

// Each pixel's position along the knob's 270-degree arc around (11, 11), 0..223 clockwise from the
// lower left; the hub (radius below 4) is 224, everything off the arc 255.
const uint8_t* gui_knob_map();
// 40 x 40 pixels: a 32 x 32 grey gradient whose mirror gives the colour weight, and the hue strip
// in rows 32..39.
const uint32_t* gui_picker_base();
// Entry i of the hue wheel as red, green, blue bytes.
void gui_hue(int32_t i, uint8_t* rgb);
// The hue wheel entry nearest to a colour by the sum of channel differences (the first of equals).
int32_t gui_hue_nearest(uint8_t r, uint8_t g, uint8_t b);

} // namespace tv
