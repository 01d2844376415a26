// Steps of the key transitions that modules use as well.
#pragma once

#include <cstdint>

namespace tv {

// Every pixel of src whose b + g + r exceeds 765 - 3 x level replaces the pixel of dst.
void trans_lumakey_copy(uint32_t* dst, const uint32_t* src, int32_t level);
// Every pixel of src whose b + g + r is below 765 - 3 x level replaces the pixel of dst.
void trans_lumacut_copy(uint32_t* dst, const uint32_t* src, int32_t level);
// Every inner pixel of dst with a 4-neighbour in src whose b + g + r exceeds 765 - 3 x level takes the
// colour.
void trans_lumakey_border(uint32_t* dst, const uint32_t* src, int32_t level, uint32_t colour);
// Blends dst towards src through the blend table, each pixel weighted by the ramp slot's row3 word at
// 6 x level + (b + g + r) of the src pixel.
void trans_ramp_blend(int32_t slot, uint32_t* dst, const uint32_t* src, int32_t level);
// Darkens dst by src's brightness: each channel of dst becomes T[127 - L][channel], with L the ramp slot's
// row3 word at 6 x level + (b + g + r) of the src pixel, divided by 256 (level 0..255).
void trans_lumashade_luma(int32_t slot, uint32_t* dst, const uint32_t* src, int32_t level);

} // namespace tv
