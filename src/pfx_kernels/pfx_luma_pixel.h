// Pixelation whose cell size follows the brightness: each pixel (x, y) takes the pixel at
// (x - x mod e, y - y mod e), with e taken from the pixel itself. Built in the channel's scratch frame,
// which then becomes the channel frame.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Level 0..255. e from k = blue + green + red: dark (1) gives level x k / 767 + 1, light (0)
// level x (767 - k) / 767 + 1.
void pfx_luma_pixel(FrameSlot* slot, int32_t channel, int32_t dark, int32_t level);
// Byte by byte with one e per colour byte v: dark (1) level x v / 255 + 1, light (0)
// level x (255 - v) / 255 + 1; the fourth byte keeps the source's value.
void pfx_luma_pixel_rgb(FrameSlot* slot, int32_t channel, int32_t dark, int32_t level);

} // namespace tv
