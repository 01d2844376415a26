/*
 * Places textured triangles on the screen in three arrangements: a plane turned in space and seen
 * in perspective, and two kaleidoscopes tiled from mirrored cells. The plane projects its four
 * corners itself, while a kaleidoscope lays out one cell's points and texture coordinates once,
 * then shifts, mirrors and turns them for each cell. All the triangles end in draw, which hands a
 * face to gfx_tri_textured. The frame width divides in all three, so it must not be zero.
 */
#include "pfx_kernels/pfx_textured.h"

#include <cmath>

#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/matrix3d.h"
#include "gfx/scene3d.h"
#include "gfx/tri_textured.h"

namespace tv {

namespace {

constexpr double KALEIDO_PI = 3.141592653;
constexpr double SIN60 = 0.866;

// Draws triangle (a, b, c) of the vertices.
void draw(uint32_t* dst, int32_t channel, Picture* texture, Vertex3D* v, int a, int b, int c) {
    // The face points into the caller's vertex array, so the array must live until the call
    // returns.
    Face3D face{};
    face.texture = texture;
    face.p0 = &v[a];
    face.p1 = &v[b];
    face.p2 = &v[c];
    gfx_tri_textured(dst, channel, &face);
}

// A flat vertex at a screen position with texture coordinates.
void flat(Vertex3D& v, double x, double y, float u, float t) {
    v = Vertex3D{};
    v.sx = util_float_to_int(x);
    v.sy = util_float_to_int(y);
    // All flat vertices share one depth, so depth does not vary across a kaleidoscope triangle.
    v.tz = 1.0f;
    v.u = u;
    v.v = t;
}

// A base vertex of a kaleidoscope cell, relative to the cell's corner.
struct CellVertex {
    double x, y;
    float u, v;
};

// The turn of the kaleidoscope about the frame centre.
struct Turn {
    double cos_a, sin_a, cx, cy;
    // 128 steps make a full turn: rotation 32 is a quarter, which takes a point 10 right of the
    // centre to cy + 10. The centre uses the same integer halves that the callers subtract.
    explicit Turn(int32_t rotation)
        : cos_a(std::cos(rotation * KALEIDO_PI / 64)), sin_a(std::sin(rotation * KALEIDO_PI / 64)),
          cx(FRAME_WIDTH / 2), cy(FRAME_HEIGHT / 2) {}
    // Screen vertex of a point (U, V) relative to the frame centre.
    void place(Vertex3D& out, double u, double v, const CellVertex& base) const {
        flat(out, cx + u * cos_a - v * sin_a, cy + u * sin_a + v * cos_a, base.u, base.v);
    }
};

// The floor keeps half at 16 or more, so the strides of the tiling loops stay positive and the
// loops end.
int32_t kaleido_size(int32_t size) {
    return size < 32 ? 32 : size;
}

} // namespace

void pfx_plane3d(uint32_t* dst, int32_t channel, Picture* texture, float angle_x, float angle_y,
                 float angle_z, float scale, int32_t offset_x, int32_t offset_y) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    // Integer division: a 640 x 480 frame gives 24, so the plane has the frame's proportions.
    const float q = float(32 * h / w);
    const float corners[4][3] = {{-32, -q, 0}, {32, -q, 0}, {32, q, 0}, {-32, q, 0}};
    const float uv[4][2] = {{0.0025f, 0.0025f}, {0.9975f, 0.0025f}, {0.9975f, 0.9975f}, {0.0025f, 0.9975f}};
    float m[16];
    sys3d_mat_identity(m);
    sys3d_mat_rotate_x(m, angle_x);
    sys3d_mat_rotate_y(m, angle_y);
    sys3d_mat_rotate_z(m, angle_z);
    Vertex3D v[4] = {};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0], y = corners[i][1], z = corners[i][2];
        const float tx = x * m[0] + y * m[4] + z * m[8];
        const float ty = x * m[1] + y * m[5] + z * m[9];
        // The plane sits 64 in front of the eye. Unrotated at scale 1, a 640-wide frame puts its
        // left corners at 320 - 640 x 32 / 64 = 0, so it fills the frame.
        const float tz = x * m[2] + y * m[6] + z * m[10] + 64.0f;
        // Screen positions saturate; a corner at or behind the eye draws nothing.
        const int64_t sx = int64_t{util_float_to_int(w / 2 + double(w) * scale * tx / tz)} - offset_x;
        const int64_t sy = int64_t{util_float_to_int(h / 2 + double(w) * scale * ty / tz)} - offset_y;
        // The offset was subtracted in 64 bits because a saturated position could overflow 32;
        // this brings the result back into range.
        v[i].sx = util_float_to_int(double(sx));
        v[i].sy = util_float_to_int(double(sy));
        v[i].tx = tx;
        v[i].ty = ty;
        v[i].tz = tz;
        v[i].u = uv[i][0];
        v[i].v = uv[i][1];
    }
    draw(dst, channel, texture, v, 0, 1, 2);
    draw(dst, channel, texture, v, 2, 3, 0);
}

void pfx_kaleido_v1(uint32_t* dst, int32_t channel, Picture* texture, int32_t size, int32_t pos_x,
                    int32_t pos_y, int32_t rotation) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const int32_t s = kaleido_size(size), half = s / 2;
    const int32_t hs = util_float_to_int(SIN60 * half);
    // The nine lattice points row by row; corners and centre sample the texture centre.
    const float mid_v = float(0.5 - SIN60 * half / h), left_u = float(0.5 - double(half) / w),
                right_u = float(0.5 + double(half) / w);
    CellVertex base[9];
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            base[(j + 1) * 3 + i + 1] = {double(i * half), j * SIN60 * half, 0.5f, 0.5f};
    // Each triangle below joins one texture-centre point, one of points 1 and 7, and one of 3 and
    // 5, so triangles sharing a diagonal mirror each other.
    base[1].v = base[7].v = mid_v;
    base[3].u = left_u;
    base[5].u = right_u;
    static const int TRIS[8][3] = {{0, 1, 3}, {1, 4, 3}, {1, 5, 4}, {1, 2, 5},
                                   {3, 7, 6}, {3, 4, 7}, {4, 5, 7}, {5, 8, 7}};
    const Turn turn(rotation);
    const int32_t tx = util_float_to_int(-double(pos_x) * half / 64);
    const int32_t ty = util_float_to_int(-double(pos_y) * half * SIN60 / 64);
    const double k = 1 + double(w / 2 - half) / s, m = double(h / 2 - hs) / (2.0 * hs);
    // Ties the mirroring to the frame centre: with w 704 and s 64, k is 6 and x starts at -96, so
    // the cell at x = 352 is column 13, odd and unmirrored.
    const int32_t first_col = util_float_to_int(k);
    // The frame height cancels out, leaving a start of -3 hs.
    for (int32_t y = util_float_to_int(h / 2 - 2.0 * hs - (m + 1) * 2 * hs); y < h + 2 * hs; y += 2 * hs) {
        int32_t column = first_col;
        for (int32_t x = util_float_to_int(w / 2 - 2.0 * half - s * k); x < w + 2 * half; x += 2 * half) {
            // Even columns are flipped left to right, so neighbouring cells meet with the same
            // texture coordinates along their common edge.
            const double sigma = (column & 1) ? 1.0 : -1.0;
            Vertex3D v[9];
            for (int p = 0; p < 9; ++p)
                turn.place(v[p], x + tx + sigma * base[p].x - w / 2, y + ty + base[p].y - h / 2, base[p]);
            for (const auto& t : TRIS) draw(dst, channel, texture, v, t[0], t[1], t[2]);
            ++column;
        }
    }
}

void pfx_kaleido_v2(uint32_t* dst, int32_t channel, Picture* texture, int32_t size, int32_t pos_x,
                    int32_t pos_y, int32_t rotation) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const int32_t s = kaleido_size(size), half = s / 2;
    // In units of half: a diamond (points 0 to 3) with two slanted quads hanging below it, which
    // share the edge from 3 to 5.
    static const double SHAPE[7][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 1.5}, {0, 2.5}, {1, 1.5}};
    static const int TRIS_A[6][3] = {{0, 1, 3}, {1, 2, 3}, {0, 5, 4}, {0, 3, 5}, {2, 3, 5}, {2, 6, 5}};
    static const int TRIS_B[6][3] = {{0, 1, 2}, {2, 3, 0}, {0, 3, 4}, {3, 5, 4}, {3, 2, 6}, {3, 6, 5}};
    const float du = float(double(half) / w), dv = float(double(half) / h);
    const float UV_A[7][2] = {{0.5f - du, 0.5f}, {0.5f, 0.5f - dv}, {0.5f + du, 0.5f}, {0.5f, 0.5f + dv},
                              {0.5f + du, 0.5f}, {0.5f, 0.5f - dv}, {0.5f - du, 0.5f}};
    const float UV_B[7][2] = {{0.5f, 0.5f - dv}, {0.5f + du, 0.5f}, {0.5f, 0.5f + dv}, {0.5f - du, 0.5f},
                              {0.5f, 0.5f + dv}, {0.5f + du, 0.5f}, {0.5f, 0.5f - dv}};
    CellVertex set_a[7], set_b[7];
    for (int p = 0; p < 7; ++p) {
        set_a[p] = {SHAPE[p][0] * half, SHAPE[p][1] * half, UV_A[p][0], UV_A[p][1]};
        set_b[p] = {SHAPE[p][0] * half, SHAPE[p][1] * half, UV_B[p][0], UV_B[p][1]};
    }
    const Turn turn(rotation);
    const int32_t tx = util_float_to_int(-double(pos_x) * half / 64);
    const int32_t ty = util_float_to_int(-double(pos_y) * half / 64);
    // Rows overlap so that they interlock: s = 64 gives 80, or 2.5 half, while a cell is 3.5 half
    // high.
    const int32_t r = s / 4 + 2 * half;
    // With h 480 and r 80 this starts at 5, so the row at y = 240 is number 10, even, and uses set
    // A.
    int32_t row = util_float_to_int(double(h / 2 + 2 * r) / r);
    const int32_t first_col = util_float_to_int(1 + double(w / 2 + 2 * s) / (2 * half));
    for (int32_t y = -2 * r; y < h + 2 * r; y += r, ++row) {
        const bool odd = (row & 1) != 0;
        const CellVertex* base = odd ? set_b : set_a;
        const auto& tris = odd ? TRIS_B : TRIS_A;
        // Added after the mirroring, so odd rows move right by half a cell in mirrored columns
        // too.
        const int32_t shift = odd ? half : 0;
        int32_t column = first_col;
        for (int32_t x = -2 * s; x < w + 2 * half; x += 2 * half, ++column) {
            // The shape is symmetric, so the flip keeps the cell's outline and swaps only the
            // texture's sides.
            const double sigma = (column & 1) ? 1.0 : -1.0;
            Vertex3D v[7];
            for (int p = 0; p < 7; ++p)
                turn.place(v[p], x + tx + sigma * base[p].x + shift - w / 2, y + ty + base[p].y - h / 2,
                           base[p]);
            for (const auto& t : tris) draw(dst, channel, texture, v, t[0], t[1], t[2]);
        }
    }
}

} // namespace tv
