// Colour kernels: hue rotation through the blend table, the ramp modulo, the negative, and the red and
// blue stereo picture of the grey values.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Level 0..383 moves every colour along red -> green -> blue -> red, one place per 128 levels, blending
// through ColtabTable; levels outside that range do nothing. count pixels, -1 for the whole frame. In
// place; the fourth byte is kept.
void pfx_hue_rotate(uint32_t* pixels, int32_t level, int32_t count);

// Blue becomes Y[y] mod blue, green X[x] mod green and red (Y[y] x X[x]) mod red, with X and Y triangle
// ramps 0..255..0 across the frame; a byte that is 0 stays 0. In place.
void pfx_modulo(uint32_t* pixels);

// Every pixel XOR 0xFFFFFF, in place.
void pfx_nega(uint32_t* pixels);

// The grey value g of every pixel spreads a x g / 255 pixels sideways (level a 0..320): its blue byte to
// the left, its red byte to the right, later pixels over earlier ones, on black. The grey values go to the
// channel's second scratch frame, the picture to its scratch frame, which then becomes the channel frame.
void pfx_gray_avg(FrameSlot* slot, int32_t channel, int32_t level);

} // namespace tv
