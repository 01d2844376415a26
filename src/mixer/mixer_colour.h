// The mixer's colour stage: brightness, contrast, colorize and a key range through three per-channel
// look-up tables from MIX_FRAME into OUTPUT_FRAME.
#pragma once

#include <array>
#include <cstdint>

namespace tv {

// A closed ring of 256 hues, three bytes r, g, b each.
extern const std::array<std::array<uint8_t, 3>, 256> HUE_WHEEL;
// Brightening and darkening curves, monotone, 0 -> 0 and 255 -> 255.
extern const std::array<uint8_t, 256> BRIGHTNESS_CURVE_UP;
extern const std::array<uint8_t, 256> BRIGHTNESS_CURVE_DOWN;

// Rebuilds the tables from the mixer's settings (MIXER.color_lut, GREY_TABLE).
void mixer_color_tables();
// Builds the tables and maps MIX_FRAME into OUTPUT_FRAME.
void mixer_color();
// The compose's step.
void mixer_stage_color();

} // namespace tv
