// Delaunay triangulation of a point sample (incremental insertion over points sorted by y, inside a
// super-triangle, with the disc of each triangle cached), and the fixed jitter table the samples come
// from. One triangulation serves one channel; its room is reserved once for a point count.
#pragma once

#include <cstdint>

namespace tv {

struct PfxPoint {
    float x, y;
};

struct PfxTriangle {
    int32_t p1, p2, p3; // point indexes
    float cx, cy;       // centre of the disc through the three corners
    float r2;           // squared radius of that disc; -1 while not computed
    int32_t colour;     // pixel value
};

struct PfxEdge {
    int32_t a, b;
};

constexpr int32_t PFX_JITTER_POINTS = 2048;
constexpr int32_t PFX_JITTER_RUN = 1024;      // the first points again after the table
constexpr int32_t PFX_TRI_POINTS_PER = 73;    // point room per reserved point
constexpr int32_t PFX_TRI_TRIANGLES_PER = 18; // triangle room per reserved point
constexpr int32_t PFX_TRI_EDGES_PER = 3;      // edge room per reserved point, for one insertion step

struct PfxTriangulation {
    int32_t capacity; // the point count the room was reserved for; 0 when released
    int32_t x0, y0, x1, y1;
    PfxPoint jitter[PFX_JITTER_POINTS + PFX_JITTER_RUN];
    int32_t jitter_pos; // start of the next run in jitter, 0..2047
    PfxPoint super_triangle[3];
    PfxPoint* points;       // capacity x 73 + 3
    PfxTriangle* triangles; // capacity x 18
    uint8_t* complete;      // one flag per triangle slot
    PfxEdge* edges;         // capacity x 3
    int32_t point_count;    // of the last pfx_vectorize
    int32_t triangle_count;
};

// Reserves room for n points (1..1024) and fills the jitter table with points of the box (x0, y0) -
// (x1, y1), drawn from the calling thread's generator. 1 on success; 0 when n is out of range or an
// allocation fails (the room taken so far is released).
int32_t pfx_tri_init(PfxTriangulation* tri, int32_t n, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Releases the room; the capacity becomes 0.
void pfx_tri_release(PfxTriangulation* tri);

// The super-triangle around the box: vertices (mx - 2e, my - e), (mx, my + e), (mx + 2e, my - e) with
// (mx, my) the box centre and e its larger side.
void pfx_tri_super_triangle(PfxTriangulation* tri, float xmin, float ymin, float xmax, float ymax);

// Centre and squared radius of the disc through three points; almost collinear points (the doubled cross
// product truncates to 0) give centre p1 and radius 0.
void pfx_tri_disc(const PfxPoint& p1, const PfxPoint& p2, const PfxPoint& p3, float* cx, float* cy,
                  float* r2);

// -1, 0 or 1 as a lies above, level with or below b.
int32_t pfx_tri_compare(const PfxPoint& a, const PfxPoint& b);

// Triangulates points 0..n-1 of tri->points, sorted by y, into tri->triangles and returns the triangle
// count. The super-triangle vertices are stored as points n, n+1 and n+2; the triangles using them are
// removed at the end. A point at exactly the place of an earlier one is left out. When a step would need more
// room than reserved, the insertion stops there (logged once) and the triangles of the points inserted so far
// are kept.
int32_t pfx_tri_insert(PfxTriangulation* tri, int32_t n);

} // namespace tv
