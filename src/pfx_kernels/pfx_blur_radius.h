// Blurs whose radius varies per pixel: from the brightness (LUMA BLUR) or from the local gradient
// (EMBOSS BLUR). Each output byte is the sum of eight samples at the radius, each divided by 8; the
// result is built in the channel's scratch frame, which then becomes the channel frame. The fourth byte
// of every pixel, and the outer ring EMBOSS BLUR does not compute, keep the source's values.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Levels run 0..255. Radius from k = blue + green + red: dark (1) gives level x k / 767, light (0) level x
// (767 - k) / 767.
void pfx_luma_blur(FrameSlot* slot, int32_t channel, int32_t dark, int32_t level);
// One radius per colour byte v: dark (1) gives level x v / 255, light (0) level x (255 - v) / 255.
void pfx_luma_blur_rgb(FrameSlot* slot, int32_t channel, int32_t dark, int32_t level);
// Radius per colour byte from its horizontal and vertical differences, scaled by level / 255.
void pfx_emboss_blur(FrameSlot* slot, int32_t channel, int32_t level);

} // namespace tv
