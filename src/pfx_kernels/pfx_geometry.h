// Kernels that move pixels of a frame or of single rows: a rectangle stretched over the frame, the
// seamless tiling blend of the frame's edges, and the rotate and shift of one colour byte of a row.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Stretches the rectangle (x0, y0) - (x1, y1) over the whole frame by nearest samples in 16.16 steps,
// into the channel's scratch frame, which then becomes the channel frame. A rectangle reaching past the
// frame is cut to it.
void pfx_stretch_rect(FrameSlot* slot, int32_t channel, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Blends the n outermost columns into the opposite ones, then the n outermost rows, in place, so that
// the picture tiles without seams; the fourth byte is kept. A width below 1 does nothing; the blend never
// reaches further than the frame.
void pfx_tile(uint32_t* pixels, int32_t n);

// One colour byte of a row of FRAME_WIDTH pixels (the pointers address that byte of the first pixel,
// pixels 4 bytes apart): destination byte k takes source byte (k + n) mod width.
void pfx_row_rotate(const uint8_t* src, uint8_t* dst, int32_t n);
// The same byte displaced by n modulo the width: while width - n > n the row moves left by n, else right
// by width - n; the pixels left behind get 0.
void pfx_row_channel_shift(const uint8_t* src, uint8_t* dst, int32_t n);

} // namespace tv
