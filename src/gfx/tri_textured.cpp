#include "gfx/tri_textured.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/log.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "base/work_share.h"

namespace tv {

TextureRows TEXTURE_ROW_TABLES[TEXTURE_SLOTS];

namespace {

std::atomic<bool> TALL_LOGGED{false};
constexpr int64_t SHARED_ROWS = 64;

// Fills the slot's row table from the texture; false when the texture cannot be drawn.
bool texture_rows_fill(TextureRows* t, const Picture* pic) {
    if (pic == nullptr || pic->kind != PIC_32 || pic->pixels == nullptr || pic->width <= 0 ||
        pic->height <= 0)
        return false;
    if (pic->height > TEXTURE_ROWS_MAX) {
        if (!TALL_LOGGED.exchange(true))
            log("ERROR (gfx_tri_textured) >> texture of %d rows is taller than %d", pic->height,
                TEXTURE_ROWS_MAX);
        return false;
    }
    const uint32_t* texels = pic->pixels32();
    // The same pixels at the same size give the same table.
    if (t->rows[0] == texels && t->width == pic->width && t->height == pic->height) return true;
    for (int32_t y = 0; y < TEXTURE_ROWS_MAX; ++y)
        t->rows[y] = texels + static_cast<size_t>(std::min(y, pic->height - 1)) * pic->width;
    t->width = pic->width;
    t->height = pic->height;
    return true;
}

struct EdgeEnd {
    double x, y, u, v, w;
};

// Values of one edge at a row: the edge's start advanced by k rows.
struct Edge {
    EdgeEnd start;
    double dx, du, dv, dw;
    int64_t row0;
};

Edge edge_make(const EdgeEnd& s, const EdgeEnd& e) {
    Edge g{s, 0, 0, 0, 0, static_cast<int64_t>(s.y)};
    double dy = e.y - s.y;
    if (std::fabs(dy) >= 1.0) {
        g.dx = (e.x - s.x) / dy;
        g.du = (e.u - s.u) / dy;
        g.dv = (e.v - s.v) / dy;
        g.dw = (e.w - s.w) / dy;
    }
    return g;
}

// Rows [y_from, y_to) of the part between two edges; each row uses the edge values one row further on.
void part_draw(uint32_t* frame, const TextureRows* tex, const Edge& a, const Edge& b, int64_t y_from,
               int64_t y_to) {
    y_from = std::max<int64_t>(y_from, 0);
    y_to = std::min<int64_t>(y_to, FRAME_HEIGHT);
    const auto rows = [&](int64_t first, int64_t count) {
        for (int64_t y = y_from + first; y < y_from + first + count; ++y) {
            double ka = static_cast<double>(y - a.row0 + 1), kb = static_cast<double>(y - b.row0 + 1);
            gfx_span_textured(frame, tex, a.start.x + ka * a.dx, b.start.x + kb * b.dx, a.start.u + ka * a.du,
                              b.start.u + kb * b.du, a.start.v + ka * a.dv, b.start.v + kb * b.dv,
                              a.start.w + ka * a.dw, b.start.w + kb * b.dw,
                              static_cast<int32_t>(y * FRAME_WIDTH));
        }
    };
    // Each row's edge values come from its own index, not from the row before, so the rows of a tall
    // part can be shared with threads that wait; a short one is not worth the hand-over.
    const int64_t n = y_to - y_from;
    if (n >= SHARED_ROWS)
        work_share(n, 8, rows);
    else if (n > 0)
        rows(0, n);
}

} // namespace

double gfx_fabs(double x) {
    return std::fabs(x);
}

void gfx_span_textured(uint32_t* frame, const TextureRows* tex, double xa, double xb, double ua, double ub,
                       double va, double vb, double wa, double wb, int32_t row_offset) {
    if (xb < xa) {
        std::swap(xa, xb);
        std::swap(ua, ub);
        std::swap(va, vb);
        std::swap(wa, wb);
    }
    if (!(xb - xa > 0.0) || !(xb > 0.0) || !(xa < FRAME_WIDTH)) return;
    double len = xb + 1.0 - xa;
    int64_t n = util_float_to_int(len);
    int64_t col = util_float_to_int(xa);
    double su = (ub - ua) / len, sv = (vb - va) / len, sw = (wb - wa) / len;
    double u = ua, v = va, w = wa;
    int64_t last = std::min<int64_t>(col + n - 1, FRAME_WIDTH - 1);
    if (col < 0) {
        u += su * -xa;
        v += sv * -xa;
        w += sw * -xa;
        col = 0;
    }
    uint32_t* out = frame + row_offset;
    const int32_t max_col = tex->width - 1;
    for (int64_t x = col; x <= last; ++x) {
        int32_t ty = std::clamp(util_float_to_int(v / w), 0, TEXTURE_ROWS_MAX - 1);
        int32_t tx = std::clamp(util_float_to_int(u / w), 0, max_col);
        out[x] = tex->rows[ty][tx];
        u += su;
        v += sv;
        w += sw;
    }
}

void gfx_tri_textured(uint32_t* frame, int32_t slot, const Face3D* face) {
    if (slot < 0 || slot >= TEXTURE_SLOTS || face == nullptr) return;
    TextureRows* tex = &TEXTURE_ROW_TABLES[slot];
    if (!texture_rows_fill(tex, face->texture)) return;
    const double tw1 = tex->width - 1, th1 = tex->height - 1;
    EdgeEnd p[3];
    const Vertex3D* src[3] = {face->p0, face->p1, face->p2};
    for (int k = 0; k < 3; ++k) {
        // Vertices at or behind the eye have no perspective; the pipeline clips them at the near plane.
        if (!(src[k]->tz > 0.0f)) return;
        double w = 1.0 / src[k]->tz;
        p[k] = {double(src[k]->sx), double(src[k]->sy), src[k]->u * tw1 * w, src[k]->v * th1 * w, w};
    }
    std::stable_sort(p, p + 3, [](const EdgeEnd& a, const EdgeEnd& b) { return a.y < b.y; });
    Edge long_edge = edge_make(p[0], p[2]);
    part_draw(frame, tex, long_edge, edge_make(p[0], p[1]), static_cast<int64_t>(p[0].y),
              static_cast<int64_t>(p[1].y));
    part_draw(frame, tex, long_edge, edge_make(p[1], p[2]), static_cast<int64_t>(p[1].y),
              static_cast<int64_t>(p[2].y));
}

} // namespace tv
