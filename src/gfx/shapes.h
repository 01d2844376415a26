// Rectangle borders, blended pixels, midpoint rings and antialiased discs.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// Four solid lines (x0, y0)-(x1, y0)-(x1, y1)-(x0, y1)-(x0, y0).
void gfx_rect(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour);
// The same four lines antialiased at the alpha.
void gfx_rect_aa(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour,
                 uint8_t alpha);
// Inside the frame only: each colour byte becomes d (255 - alpha) / 256 + c alpha / 256; the fourth
// byte is kept.
void gfx_pixel_alpha(uint32_t* frame, int32_t x, int32_t y, uint32_t colour, uint8_t alpha);
// One-pixel ring of radius r about (cx, cy) by the midpoint method, clipped to the frame.
void gfx_ring(uint32_t* frame, int32_t cx, int32_t cy, int32_t r, const Rgb* colour);
// The same ring, each pixel blended by the alpha (points set twice blend twice).
void gfx_ring_alpha(uint32_t* frame, int32_t cx, int32_t cy, int32_t r, const Rgb* colour, uint8_t alpha);
void gfx_circle_alpha(uint32_t* frame, int32_t cx, int32_t cy, int32_t r, const Rgb* colour, uint8_t alpha);
// Filled disc of horizontal antialiased spans at the alpha; r below 0 draws nothing.
void gfx_disc_aa(uint32_t* frame, int32_t cx, int32_t cy, int32_t r, const Rgb* colour, uint8_t alpha);

} // namespace tv
