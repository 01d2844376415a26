// Flat triangle fills through per-slot span tables, and the wire drawings of a projected face.
#pragma once

#include <cstdint>

#include "gfx/picture.h"
#include "gfx/scene3d.h"

namespace tv {

constexpr int SPAN_SLOTS = 10;
constexpr int32_t SPAN_ROWS = 2048;
constexpr int32_t SPAN_EMPTY_MIN = 777777, SPAN_EMPTY_MAX = -777777;

// Per drawing slot 0..9 (the caller's channel or camera slot): the smallest and largest x that the
// triangle's edges reach on each row.
struct SpanTable {
    int32_t span_min[SPAN_ROWS];
    int32_t span_max[SPAN_ROWS];
};

extern SpanTable SPAN_TABLES[SPAN_SLOTS];

// Walks one edge into the span tables: every visited (x, row) with 0 <= row < height widens its row.
void gfx_tri_edges(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* span_min, int32_t* span_max);
// Fills the face's screen triangle with a solid colour; faces with a vertex beyond eight frame sizes
// are not drawn.
void gfx_tri_fill(uint32_t* frame, int32_t slot, const Face3D* face, const Rgb* colour);
// The same triangle, each channel scaled through the blend table: T[colour / 2][pixel].
void gfx_tri_fill_add(uint32_t* frame, int32_t slot, const Face3D* face, const Rgb* colour);

// The face's three edges as opaque antialiased lines into MIX_FRAME.
void sys3d_tri_wire(const Face3D* face, const Rgb* colour);
// The three edges as antialiased lines with alpha into the frame.
void sys3d_tri_wire_color(uint32_t* frame, const Face3D* face, const Rgb* colour, uint8_t alpha);
// The three edges as dotted antialiased lines (every n-th point) into the frame.
void sys3d_tri_wire_dotted(uint32_t* frame, const Face3D* face, int32_t n, const Rgb* colour, uint8_t alpha);

} // namespace tv
