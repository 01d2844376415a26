/*
 * Cuts triangles along the colour changes between their corners, so that a photo-like frame
 * becomes flat coloured pieces. pfx_vectorize copies a run of the jitter table into tri->points,
 * has pfx_tri_insert triangulate it, then uses Builder to append midpoints, centroids and extra
 * triangles behind those results in the same two arrays. All state lives in the PfxTriangulation,
 * so pfx_tri_init must have reserved its room first, and a new call overwrites the last mosaic.
 */
#include "pfx_kernels/pfx_vectorize.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "base/log.h"
#include "base/numeric.h"

namespace tv {

namespace {

// One flag for the whole program: exchange lets a single thread log, however many triangulations
// run short.
std::atomic<bool> SPLIT_TOLD{false};

PfxPoint midpoint(const PfxPoint& a, const PfxPoint& b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

// Appends points and triangles within the reserved room.
struct Builder {
    PfxTriangulation* tri;
    int32_t point_room, triangle_room;
    int32_t points, triangles;

    bool fits(int32_t new_points, int32_t new_triangles) const {
        return points + new_points <= point_room && triangles + new_triangles <= triangle_room;
    }
    int32_t point(const PfxPoint& p) {
        tri->points[points] = p;
        return points++;
    }
    void triangle(int32_t a, int32_t b, int32_t c, uint32_t colour) {
        tri->triangles[triangles++] = {a, b, c, 0, 0, -1.0f, static_cast<int32_t>(colour)};
    }
};

} // namespace

void pfx_vectorize(PfxTriangulation* tri, const uint32_t* pixels, int32_t width, int32_t height, int32_t n) {
    tri->point_count = tri->triangle_count = 0;
    if (tri->capacity <= 0 || !pixels || width < 1 || height < 1) return;
    n = std::clamp(n, 0, tri->capacity);
    // The remainder of a negative number is negative, so -1 is lifted to 2047. A run of 1024 from
    // there ends at entry 3071, the last of the table with its repeated head, so the copy needs no
    // wrap.
    tri->jitter_pos %= PFX_JITTER_POINTS;
    if (tri->jitter_pos < 0) tri->jitter_pos += PFX_JITTER_POINTS;
    std::memcpy(tri->points, tri->jitter + tri->jitter_pos, static_cast<size_t>(n) * sizeof(PfxPoint));
    std::sort(tri->points, tri->points + n,
              [](const PfxPoint& a, const PfxPoint& b) { return pfx_tri_compare(a, b) < 0; });
    tri->jitter_pos += n / 8;
    const int32_t count = pfx_tri_insert(tri, n);

    // Samples may lie on the box's far border: in a frame 640 wide, x = 640 reads column 639.
    auto colour_at = [&](const PfxPoint& p) {
        const int64_t x = std::clamp(util_float_to_int(p.x), 0, width - 1);
        const int64_t y = std::clamp(util_float_to_int(p.y), 0, height - 1);
        return pixels[x + int64_t{width} * y];
    };
    // With n at most capacity and count at most capacity x 18, four points a split stay within
    // capacity x 73, so only the triangle room can run out. Starting at n reuses the
    // super-triangle's slots, which no remaining triangle refers to.
    Builder out{tri, tri->capacity * PFX_TRI_POINTS_PER + 3, tri->capacity * PFX_TRI_TRIANGLES_PER, n, count};
    PfxPoint* pts = tri->points;
    // New points follow the n samples; new triangles follow the triangulation and are not visited here.
    for (int32_t j = 0; j < count; ++j) {
        PfxTriangle& t = tri->triangles[j];
        // Copies, because set() below overwrites the corners in t while the old ones are still
        // needed.
        const int32_t p1 = t.p1, p2 = t.p2, p3 = t.p3;
        const uint32_t c1 = colour_at(pts[p1]), c2 = colour_at(pts[p2]), c3 = colour_at(pts[p3]);
        const bool all_differ = c1 != c2 && c1 != c3 && c2 != c3;
        const bool flat = c1 == c2 && c2 == c3;
        if (flat || !out.fits(all_differ ? 4 : 2, all_differ ? 6 : 2)) {
            if (!flat && !SPLIT_TOLD.exchange(true))
                log("WARNING (vectorize) >> no room to split triangle %d of %d", j, count);
            t.colour = static_cast<int32_t>(c1);
            continue;
        }
        auto set = [&](int32_t a, int32_t b, int32_t c, uint32_t colour) {
            t.p1 = a, t.p2 = b, t.p3 = c, t.colour = static_cast<int32_t>(colour);
        };
        // One corner differs: its two edges are halved, it keeps the quarter it cuts off, and the
        // other three quarters become two triangles of the shared colour.
        if (c1 == c2) {
            const int32_t q1 = out.point(midpoint(pts[p1], pts[p3])),
                          q2 = out.point(midpoint(pts[p2], pts[p3]));
            set(p1, p2, q1, c1);
            out.triangle(q2, p2, q1, c1);
            out.triangle(q2, p3, q1, c3);
        } else if (c1 == c3) {
            const int32_t q1 = out.point(midpoint(pts[p1], pts[p2])),
                          q2 = out.point(midpoint(pts[p2], pts[p3]));
            set(p1, p3, q1, c1);
            out.triangle(q2, p3, q1, c1);
            out.triangle(q2, p2, q1, c2);
        } else if (c2 == c3) {
            const int32_t q1 = out.point(midpoint(pts[p1], pts[p2])),
                          q2 = out.point(midpoint(pts[p1], pts[p3]));
            set(p2, p3, q1, c2);
            out.triangle(q2, p3, q1, c2);
            out.triangle(q2, p1, q1, c1);
        } else {
            // Three colours: the centroid g and the edge midpoints give each corner a four-sided
            // piece, two triangles covering a third of the area.
            const float third = 1.0f / 3.0f;
            const PfxPoint a = pts[p1], b = pts[p2], c = pts[p3];
            const int32_t q12 = out.point(midpoint(a, b)), q13 = out.point(midpoint(a, c));
            const int32_t q23 = out.point(midpoint(b, c));
            const int32_t g = out.point({(c.x + (a.x + b.x)) * third, (c.y + (a.y + b.y)) * third});
            set(p1, q12, q13, c1);
            out.triangle(g, q12, q13, c1);
            out.triangle(p2, q23, q12, c2);
            out.triangle(g, q23, q12, c2);
            out.triangle(p3, q13, q23, c3);
            out.triangle(g, q13, q23, c3);
        }
    }
    tri->point_count = out.points;
    tri->triangle_count = out.triangles;
}

} // namespace tv
