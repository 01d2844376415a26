// Fixed neighbourhood blurs of a channel's frame and the border fill that completes them. Each blur sums
// its samples byte by byte (all four bytes), shifts the sum down and writes the inner region of the
// channel's scratch frame, which then becomes the channel frame; pfx_blur_fill_border rebuilds the border.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Blur sizes 1 to 6 of the BLUR effect; each leaves a border of its margin unwritten (1, 1, 2, 2, 3, 4).
void pfx_blur_size1(FrameSlot* slot, int32_t channel);
void pfx_blur3(FrameSlot* slot, int32_t channel);
void pfx_blur_size3(FrameSlot* slot, int32_t channel);
void pfx_blur_size4(FrameSlot* slot, int32_t channel);
void pfx_blur_size5(FrameSlot* slot, int32_t channel);
void pfx_blur_size6(FrameSlot* slot, int32_t channel);

// Mirrors the n outermost rows and columns (n 1..4) from those next to them, in place. Another n fills
// the top and bottom rows only (when they fit in the frame).
void pfx_blur_fill_border(uint32_t* pixels, int32_t n);

} // namespace tv
