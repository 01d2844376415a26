// Contour lines at regular brightness levels: a pixel (or a colour byte) is kept where its neighbours lie
// on both sides of a level, in the channel's scratch frame on black. Mode 0 shows the contours on black
// (the scratch becomes the channel frame), 1 adds them to the frame, 2 subtracts them; another mode leaves
// the frame.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Steps below 16 are taken as 16, above 255 as 255.
constexpr int32_t PFX_COUNTOUR_STEP_MIN = 16;

// Levels d = 3 step, 6 step, ... below 768 of the sums blue + green + red of the right, upper and lower
// neighbours; the whole pixel is kept where they are neither all above d nor all at or below d.
void pfx_countour_luma(FrameSlot* slot, int32_t channel, int32_t step, int32_t mode);
// Levels e = step, 2 step, ... below 256 for each colour byte and its four direct neighbours.
void pfx_countour_rgb(FrameSlot* slot, int32_t channel, int32_t step, int32_t mode);

} // namespace tv
