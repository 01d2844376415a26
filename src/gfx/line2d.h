// Integer line rasterisers on engine frames: outcode clipping, solid, dotted, antialiased and
// blend-table lines. Colours are three bytes r, g, b; a solid pixel is r << 16 | g << 8 | b.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

enum OutCode : int32_t { OUT_TOP = 1, OUT_BOTTOM = 2, OUT_RIGHT = 4, OUT_LEFT = 8 };

int32_t gfx_outcode(int32_t x, int32_t y);
// Moves one end point onto the frame edges its code names; dx and dy are the whole line's extent.
void gfx_clip_endpoint(int32_t* x, int32_t* y, int32_t dx, int32_t dy, int32_t code);
// Clips the line to the frame in place: 0 when (what is left of) it lies inside, -1 when outside or
// not settled after three passes.
int32_t gfx_clip_line(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
// Swap the end points when y0 > y1 (x0 > x1) and return 1, else 0.
int32_t gfx_order_y(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
int32_t gfx_order_x(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);

// Solid line, both ends drawn: -1 when clipped away, else the 16.16 step.
int32_t gfx_line(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour);
// Solid line plotted at every n-th step (n below 1 counts as 1).
void gfx_line_dotted(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n,
                     const Rgb* colour);
// Antialiased line at opacity alpha (255 opaque), two pixels a step; skip_first leaves out the first
// point so that joined lines do not blend their shared end twice. -1 when clipped away, else 0. Drawn
// by the form in use (gfx/line_forms.h).
int32_t gfx_line_aa(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour,
                    uint8_t alpha, uint8_t skip_first);
void gfx_line_aa_dotted(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n,
                        const Rgb* colour, uint8_t alpha, uint8_t skip_first);
// Each point becomes T[level][colour] + T[127 - level][old] per channel; level is clamped to 0..127.
void gfx_line_add(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour,
                  int32_t level);

} // namespace tv
