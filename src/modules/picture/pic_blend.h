// The ten-way blend of a row's frame with its scratch frame, shared by the picture pairs (alfapic,
// rotozoom): kernel 0..9 at a level 0..255.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

constexpr int32_t PIC_BLEND_COUNT = 10;

// Blends the frame in the slot (F) with the row's scratch frame (S) at the level:
//   0 crossfade, 1 keyed crossfade over a hard-edged ramp built for the row, 2 ramp blend through
//   the blend table, 3 multiply fade, 4 add fade, 5 saturating add fade, 6 difference fade,
//   7 S displaced by itself (and faded back toward F above level 126), 8 luma key, 9 luma cut.
// The result is left in the slot: kernel 7 builds it in S, which is then exchanged with the slot.
// Nothing happens for another kernel number, a row outside 0..3 or a row without a scratch frame.
void pic_blend_select(int32_t blend, int32_t row, FrameSlot* slot, int32_t level);

} // namespace tv
