// Sliding box blurs of a channel's frame: the result is built in the channel's scratch frame, which
// then becomes the channel frame.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Box of `size` pixels along each row (pfx_blur_h), down each column (pfx_blur_v), or both in turn.
// Sizes larger than the frame allows are reduced to the largest box that fits.
void pfx_blur_h(FrameSlot* slot, int32_t size, int32_t channel);
void pfx_blur_v(FrameSlot* slot, int32_t size, int32_t channel);
void pfx_blur_hv(FrameSlot* slot, int32_t size, int32_t channel);

} // namespace tv
