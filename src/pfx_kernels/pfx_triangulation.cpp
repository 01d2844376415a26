#include "pfx_kernels/pfx_triangulation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "base/mem.h"
#include "base/random.h"

namespace tv {

namespace {

std::atomic<bool> FULL_TOLD{false};

void free_room(PfxTriangulation* tri) {
    std::free(tri->points);
    std::free(tri->triangles);
    std::free(tri->complete);
    std::free(tri->edges);
    tri->points = nullptr;
    tri->triangles = nullptr;
    tri->complete = nullptr;
    tri->edges = nullptr;
    tri->capacity = 0;
    tri->point_count = tri->triangle_count = 0;
}

void tell_full(int32_t inserted, int32_t n) {
    if (!FULL_TOLD.exchange(true))
        log("WARNING (vectorize) >> triangulation room full after %d of %d points", inserted, n);
}

// Removes triangle i by moving the last one into its slot, with its flag.
void remove_triangle(PfxTriangulation* tri, int32_t i, int32_t* count) {
    --*count;
    tri->triangles[i] = tri->triangles[*count];
    tri->complete[i] = tri->complete[*count];
}

constexpr uint8_t OPEN = 0, DONE = 1, INSIDE = 2;

// True when point i lies exactly where an earlier point of its row (same y, sorted before it) lies. A
// second vertex at one place would leave a flat triangle between the two that no later point removes, and
// the triangles on its two sides would then be rebuilt twice, on top of each other.
bool repeats_earlier(const PfxPoint* pts, int32_t i) {
    for (int32_t j = i - 1; j >= 0 && pts[j].y == pts[i].y; --j)
        if (pts[j].x == pts[i].x) return true;
    return false;
}

} // namespace

int32_t pfx_tri_init(PfxTriangulation* tri, int32_t n, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    free_room(tri);
    if (n < 1 || n > PFX_JITTER_RUN || x1 < x0 || y1 < y0) return 0;
    tri->x0 = x0, tri->y0 = y0, tri->x1 = x1, tri->y1 = y1;
    pfx_tri_super_triangle(tri, float(x0 - 1), float(y0 - 1), float(x1 + 1), float(y1 + 1));
    const uint32_t un = static_cast<uint32_t>(n);
    mem_alloc(&tri->points, (un * PFX_TRI_POINTS_PER + 3) * sizeof(PfxPoint));
    mem_alloc(&tri->triangles, un * PFX_TRI_TRIANGLES_PER * sizeof(PfxTriangle));
    mem_alloc(&tri->complete, un * PFX_TRI_TRIANGLES_PER);
    mem_alloc(&tri->edges, un * PFX_TRI_EDGES_PER * sizeof(PfxEdge));
    if (!tri->points || !tri->triangles || !tri->complete || !tri->edges) {
        free_room(tri);
        return 0;
    }
    tri->capacity = n;
    // Points of the box widened by 40 on every side, no two drawn alike; the margins then pile up on the
    // box's border.
    const int32_t spread_x = x1 - x0 + 80, spread_y = y1 - y0 + 80;
    for (int32_t i = 0; i < PFX_JITTER_POINTS; ++i) {
        float x, y;
        bool taken;
        do {
            x = float(x0 + rand_next() % spread_x - 40);
            y = float(y0 + rand_next() % spread_y - 40);
            taken = false;
            for (int32_t k = 0; k < i && !taken; ++k) taken = tri->jitter[k].x == x && tri->jitter[k].y == y;
        } while (taken);
        x = std::clamp(x, float(x0), float(x1));
        y = std::clamp(y, float(y0), float(y1));
        tri->jitter[i] = {x, y};
    }
    std::memcpy(tri->jitter + PFX_JITTER_POINTS, tri->jitter, PFX_JITTER_RUN * sizeof(PfxPoint));
    tri->jitter_pos = 0;
    return 1;
}

void pfx_tri_release(PfxTriangulation* tri) {
    free_room(tri);
}

void pfx_tri_super_triangle(PfxTriangulation* tri, float xmin, float ymin, float xmax, float ymax) {
    const float e = std::max(ymax - ymin, xmax - xmin);
    const float mx = (xmin + xmax) * 0.5f, my = (ymin + ymax) * 0.5f;
    tri->super_triangle[0] = {mx - 2 * e, my - e};
    tri->super_triangle[1] = {mx, my + e};
    tri->super_triangle[2] = {mx + 2 * e, my - e};
}

void pfx_tri_disc(const PfxPoint& p1, const PfxPoint& p2, const PfxPoint& p3, float* cx, float* cy,
                  float* r2) {
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    const double d = 2.0 * ((x2 - x1) * (y3 - y2) - (y2 - y1) * (x3 - x2));
    if (std::fabs(d) < 1.0) { // truncates to 0
        *cx = p1.x, *cy = p1.y, *r2 = 0;
        return;
    }
    // The bisectors meet at p1 + (u, v), with the other corners taken relative to p1.
    const double bx = x2 - x1, by = y2 - y1, qx = x3 - x1, qy = y3 - y1;
    const double b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
    const double f = 1.0 / d;
    const double u = (qy * b2 - by * q2) * f, v = (bx * q2 - qx * b2) * f;
    *cx = static_cast<float>(x1 + u);
    *cy = static_cast<float>(y1 + v);
    *r2 = static_cast<float>(u * u + v * v);
}

int32_t pfx_tri_compare(const PfxPoint& a, const PfxPoint& b) {
    return a.y < b.y ? -1 : a.y > b.y ? 1 : 0;
}

int32_t pfx_tri_insert(PfxTriangulation* tri, int32_t n) {
    if (tri->capacity <= 0 || n < 0 || n > tri->capacity) return 0;
    PfxPoint* pts = tri->points;
    PfxTriangle* tris = tri->triangles;
    uint8_t* flag = tri->complete;
    const int32_t room = tri->capacity * PFX_TRI_TRIANGLES_PER, edge_room = tri->capacity * PFX_TRI_EDGES_PER;
    for (int32_t k = 0; k < 3; ++k) pts[n + k] = tri->super_triangle[k];
    tris[0] = {n, n + 1, n + 2, 0, 0, -1.0f, 0};
    flag[0] = OPEN;
    int32_t count = 1;
    for (int32_t i = 0; i < n; ++i) {
        if (repeats_earlier(pts, i)) continue;
        const double px = pts[i].x, py = pts[i].y;
        // Discs wholly above the point stay clear of every later point: those triangles are complete.
        // The triangles whose disc holds the point strictly inside are marked for removal.
        int32_t inside = 0;
        for (int32_t j = 0; j < count; ++j) {
            if (flag[j] != OPEN) continue;
            PfxTriangle& t = tris[j];
            if (t.r2 < 0) pfx_tri_disc(pts[t.p1], pts[t.p2], pts[t.p3], &t.cx, &t.cy, &t.r2);
            const double dx = px - t.cx, dy = py - t.cy;
            if (dy * dy > t.r2) flag[j] = DONE;
            if (dx * dx + dy * dy < t.r2) flag[j] = INSIDE, ++inside;
        }
        if (3 * inside > edge_room || count + 2 * inside > room) {
            for (int32_t j = 0; j < count; ++j)
                if (flag[j] == INSIDE) flag[j] = OPEN;
            tell_full(i, n);
            n = i;
            break;
        }
        // The marked triangles leave their edges behind; the edges two of them share cancel out, and the
        // outline that remains is joined to the point.
        int32_t edges = 0;
        for (int32_t j = 0; j < count;) {
            if (flag[j] != INSIDE) {
                ++j;
                continue;
            }
            const PfxTriangle& t = tris[j];
            tri->edges[edges++] = {t.p1, t.p2};
            tri->edges[edges++] = {t.p2, t.p3};
            tri->edges[edges++] = {t.p3, t.p1};
            remove_triangle(tri, j, &count);
        }
        for (int32_t j = 0; j < edges; ++j)
            for (int32_t k = j + 1; k < edges; ++k)
                if (tri->edges[j].a == tri->edges[k].b && tri->edges[j].b == tri->edges[k].a)
                    tri->edges[j] = tri->edges[k] = {-1, -1};
        for (int32_t j = 0; j < edges; ++j) {
            if (tri->edges[j].a < 0) continue;
            tris[count] = {tri->edges[j].a, tri->edges[j].b, i, 0, 0, -1.0f, 0};
            flag[count++] = OPEN;
        }
    }
    // Drop every triangle that uses a super-triangle vertex (indexes from n on).
    const int32_t first_super = n;
    for (int32_t j = 0; j < count;) {
        const PfxTriangle& t = tris[j];
        if (t.p1 >= first_super || t.p2 >= first_super || t.p3 >= first_super)
            remove_triangle(tri, j, &count);
        else
            ++j;
    }
    return count;
}

} // namespace tv
