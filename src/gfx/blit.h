// Rectangle blits of pictures into frames, with the clipping they all share.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// A blit's rectangle: frame position, size and the picture's corner.
struct BlitRect {
    int32_t x, y, w, h, sx, sy;
};

// Clips the rectangle against the picture and the frame; false when nothing is left to draw
// (also for a picture without pixels).
bool gfx_clip_rect(BlitRect* rect, const Picture* picture);

// 32-bit pictures.
void gfx_blit(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture, int32_t sx,
              int32_t sy);
void gfx_blit_add(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                  int32_t sx, int32_t sy);
void gfx_blit_add_level(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                        int32_t sx, int32_t sy, int32_t level);
// Skips only the fully opaque pixels of the key colour (key's low 24 bits with alpha 0xFF).
void gfx_blit_key(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                  int32_t sx, int32_t sy, uint32_t key);

// 8-bit pictures.
void gfx_blit_add_gray8(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                        int32_t sx, int32_t sy, int32_t level);
void gfx_blit_gray8_key(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                        int32_t sx, int32_t sy, uint32_t key);

} // namespace tv
