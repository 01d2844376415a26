// Relief by a light table: the gradients of each colour byte index a 512 x 512 light table, and the
// relief built in the channel's scratch frame is blended back into the channel frame.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

constexpr int32_t PFX_EMBOSS_TABLE_BYTES = 512 * 512;

// For every inner pixel and each of blue, green and red, with L, R, A, B that byte of the left, right,
// above and below neighbours: relief = table[(A - B + 255) x 512 + (L - R + 255)]. Then by type: 0
// crossfades the frame towards the relief at level x 255 / 127 (level 0..127), 1 adds it, 2 subtracts
// it; another type leaves the frame. Finally the 1-pixel border is mirrored from inside. The frame slot
// is not exchanged.
void pfx_emboss(FrameSlot* slot, int32_t channel, const uint8_t* table, int32_t type, int32_t level);

} // namespace tv
