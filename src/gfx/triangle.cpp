/*
 * Rasterises screen triangles from their outlines: each edge is walked pixel by pixel into a
 * smallest and largest x per row, and the pixels between the two are then filled. Both fills build
 * the spans first and scan them afterwards, differing in what they write to a row. The wire
 * drawings skip the span tables and hand the three edges to the antialiased line routine. The
 * tables are global and picked by slot, and a fill rebuilds its rows before reading them, so fills
 * running at the same time need different slots.
 */
#include "gfx/triangle.h"

#include <algorithm>
#include <cstdlib>

#include "base/frames.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/line2d.h"

namespace tv {

SpanTable SPAN_TABLES[SPAN_SLOTS];

namespace {

// Rows outside the frame are dropped here, but x is stored unclipped; spans_fill clamps it later.
void span_widen(int32_t* span_min, int32_t* span_max, int64_t row, int64_t x) {
    if (row < 0 || row >= FRAME_HEIGHT) return;
    int32_t v = static_cast<int32_t>(x);
    span_min[row] = std::min(span_min[row], v);
    span_max[row] = std::max(span_max[row], v);
}

// The slot's span tables with a face's spans built, over the rows [y0, y1] the face reaches in the frame.
struct Spans {
    SpanTable* table;
    int32_t y0, y1;
};

// Builds the face's spans; a null table when nothing can be drawn. Only the face's own rows are
// cleared and later scanned: the edges write no other row.
Spans spans_build(int32_t slot, const Face3D* face) {
    // The range 0 to -1 is empty, so even the row loop of spans_fill would find nothing in this
    // result.
    if (slot < 0 || slot >= SPAN_SLOTS || face == nullptr) return {nullptr, 0, -1};
    SpanTable* t = &SPAN_TABLES[slot];
    const int32_t H = std::min(FRAME_HEIGHT, SPAN_ROWS);
    const int64_t W8 = 8 * int64_t{FRAME_WIDTH}, H8 = 8 * int64_t{FRAME_HEIGHT};
    // The lower bound is accepted and the upper one is not. This also limits how many steps
    // gfx_tri_edges takes.
    for (const Vertex3D* v : {face->p0, face->p1, face->p2})
        if (v->sx < -W8 || v->sx >= W8 || v->sy < -H8 || v->sy >= H8) return {nullptr, 0, -1};
    const int32_t y0 = std::max(std::min({face->p0->sy, face->p1->sy, face->p2->sy}), 0);
    const int32_t y1 = std::min(std::max({face->p0->sy, face->p1->sy, face->p2->sy}), H - 1);
    if (y0 > y1) return {nullptr, 0, -1};
    // std::fill stops before its second pointer, so the + 1 includes row y1. Spans left from an
    // earlier face would otherwise widen this one.
    std::fill(t->span_min + y0, t->span_min + y1 + 1, SPAN_EMPTY_MIN);
    std::fill(t->span_max + y0, t->span_max + y1 + 1, SPAN_EMPTY_MAX);
    gfx_tri_edges(face->p0->sx, face->p0->sy, face->p1->sx, face->p1->sy, t->span_min, t->span_max);
    gfx_tri_edges(face->p0->sx, face->p0->sy, face->p2->sx, face->p2->sy, t->span_min, t->span_max);
    gfx_tri_edges(face->p1->sx, face->p1->sy, face->p2->sx, face->p2->sy, t->span_min, t->span_max);
    return {t, y0, y1};
}

// Calls fill(row pixels, from, to) for each drawable row, clamped to the frame.
template <class Fill> void spans_fill(uint32_t* frame, const Spans& s, Fill fill) {
    const SpanTable* t = s.table;
    for (int32_t y = s.y0; y <= s.y1; ++y) {
        int32_t lo = t->span_min[y], hi = t->span_max[y];
        // Skips rows that no edge touched and spans wholly beside the frame. Clamping those would
        // reverse the range: -9..-4 would become 0..-4.
        if (lo == SPAN_EMPTY_MIN || hi == SPAN_EMPTY_MAX || hi < lo || hi < 0 || lo >= FRAME_WIDTH) continue;
        lo = std::max(lo, 0);
        hi = std::min(hi, FRAME_WIDTH - 1);
        fill(frame + static_cast<int64_t>(y) * FRAME_WIDTH, lo, hi);
    }
}

// The face and its three vertices must exist; a null frame draws nothing.
void wire_edges(uint32_t* frame, const Face3D* face, int32_t n, const Rgb* colour, uint8_t alpha) {
    const Vertex3D *p0 = face->p0, *p1 = face->p1, *p2 = face->p2;
    const Vertex3D* edges[3][2] = {{p0, p1}, {p0, p2}, {p2, p1}};
    if (frame == nullptr) return;
    // Every point of a dotted line with step 1 is the whole antialiased line.
    for (const auto& e : edges)
        gfx_line_aa_dotted(frame, e[0]->sx, e[0]->sy, e[1]->sx, e[1]->sy, n, colour, alpha, 0);
}

} // namespace

// Steps one pixel at a time along the longer axis and carries the other coordinate in 16.16 fixed
// point. The added 32768 is one half, so the shift by 16 rounds to the nearest pixel. From (0, 0)
// to (4, 2) the step is 32768, and columns 0 to 4 land on rows 0, 1, 1, 2, 2.
void gfx_tri_edges(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* span_min, int32_t* span_max) {
    int64_t dx = std::abs(int64_t{x1} - x0), dy = std::abs(int64_t{y1} - y0);
    if (dy < dx) {
        // dx exceeds dy here, so it is at least 1 and can divide.
        int64_t step = (dy << 16) / dx;
        if (y1 < y0) step = -step;
        int64_t xs = x1 < x0 ? -1 : 1;
        int64_t y = (int64_t{y0} << 16) + 32768;
        for (int64_t i = 0, x = x0; i <= dx; ++i, x += xs, y += step)
            span_widen(span_min, span_max, y >> 16, x);
    } else {
        // dy is 0 here just when both ends are the same point; the loop then runs once and marks
        // it.
        int64_t step = dy == 0 ? 0 : (dx << 16) / dy;
        if (x1 < x0) step = -step;
        int64_t ys = y1 < y0 ? -1 : 1;
        int64_t x = (int64_t{x0} << 16) + 32768;
        for (int64_t i = 0, y = y0; i <= dy; ++i, y += ys, x += step)
            span_widen(span_min, span_max, y, x >> 16);
    }
}

void gfx_tri_fill(uint32_t* frame, int32_t slot, const Face3D* face, const Rgb* colour) {
    const Spans t = spans_build(slot, face);
    if (t.table == nullptr) return;
    uint32_t c = rgb_pixel(*colour);
    spans_fill(frame, t,
               [c](uint32_t* row, int32_t lo, int32_t hi) { std::fill(row + lo, row + hi + 1, c); });
}

void gfx_tri_fill_add(uint32_t* frame, int32_t slot, const Face3D* face, const Rgb* colour) {
    if (ColtabTable == nullptr) return;
    const Spans t = spans_build(slot, face);
    if (t.table == nullptr) return;
    // Each channel scaled by the colour: the blend-table row of half the colour channel.
    const uint8_t* tr = ColtabTable + (colour->r >> 1) * 256;
    const uint8_t* tg = ColtabTable + (colour->g >> 1) * 256;
    const uint8_t* tb = ColtabTable + (colour->b >> 1) * 256;
    spans_fill(frame, t, [tr, tg, tb](uint32_t* row, int32_t lo, int32_t hi) {
        // Reads the pixels already in the frame and writes them back with a top byte of 0. A
        // halved channel is at most 127, so colour 255 uses the table row at offset 32512.
        for (int32_t x = lo; x <= hi; ++x) {
            uint32_t p = row[x];
            row[x] = uint32_t{tr[(p >> 16) & 0xFF]} << 16 | uint32_t{tg[(p >> 8) & 0xFF]} << 8 | tb[p & 0xFF];
        }
    });
}

void sys3d_tri_wire(const Face3D* face, const Rgb* colour) {
    wire_edges(MIX_FRAME, face, 1, colour, 255);
}

void sys3d_tri_wire_color(uint32_t* frame, const Face3D* face, const Rgb* colour, uint8_t alpha) {
    wire_edges(frame, face, 1, colour, alpha);
}

void sys3d_tri_wire_dotted(uint32_t* frame, const Face3D* face, int32_t n, const Rgb* colour, uint8_t alpha) {
    wire_edges(frame, face, n, colour, alpha);
}

} // namespace tv
