// Constant tables of the posteffects: the dither threshold matrices and the two tone curves of the emboss
// light.
#pragma once

#include <cstdint>

namespace tv {

// Threshold matrices, row by row: 4 x 4, 4 x 4, 16 x 16 and 8 x 8 (the last two a radial dot).
extern const uint8_t DITHER_BAYER4[16];
extern const uint8_t DITHER_CROSS4[16];
extern const uint8_t DITHER_DOT16[256];
extern const uint8_t DITHER_DOT8[64];

// Tone curves towards which the emboss light moves as its level rises above or falls below 64.
extern const uint8_t EMBOSS_CURVE_BRIGHT[256];
extern const uint8_t EMBOSS_CURVE_DARK[256];

} // namespace tv
