/*
 * Turns the picture's four corners about its centre in whole pixels and hands them to the textured
 * triangle filler as two triangles.
 */
#include "gfx/rotate.h"

#include <cmath>

#include "base/numeric.h"
#include "gfx/scene3d.h"
#include "gfx/tri_textured.h"

namespace tv {

void gfx_blit_rotozoom(uint32_t* frame, int32_t slot, int32_t cx, int32_t cy, float scale, float angle,
                       Picture* picture) {
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0) return;
    // The halves round down and the far side takes the rest, so odd sizes keep their full extent:
    // width 5 at scale 1 spans -2 to 3.
    const int32_t w = picture->width, h = picture->height, hw = w / 2, hh = h / 2;
    const int32_t x0 = util_float_to_int(-hw * scale), y0 = util_float_to_int(-hh * scale);
    const int32_t x1 = util_float_to_int((w - hw) * scale), y1 = util_float_to_int((h - hh) * scale);
    const float c = std::cos(angle), s = std::sin(angle);
    struct Corner {
        int32_t x, y;
        float u, v;
    };
    // Texture coordinates stop at 0.99, short of the picture's far edge.
    const Corner corners[4] = {
        {x0, y0, 0.0f, 0.01f}, {x1, y0, 0.99f, 0.01f}, {x0, y1, 0.0f, 0.99f}, {x1, y1, 0.99f, 0.99f}};
    Vertex3D v[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The turned offset is made whole before the centre is added, so moving the centre shifts
        // all corners alike without changing the shape.
        v[i].sx = util_float_to_int(double(util_float_to_int(corners[i].x * c - corners[i].y * s)) + cx);
        v[i].sy = util_float_to_int(double(util_float_to_int(corners[i].x * s + corners[i].y * c)) + cy);
        v[i].tz = 1.0f;
        v[i].u = corners[i].u;
        v[i].v = corners[i].v;
    }
    Face3D face{};
    face.texture = picture;
    face.p0 = &v[0], face.p1 = &v[1], face.p2 = &v[2];
    gfx_tri_textured(frame, slot, &face);
    // Both triangles use corners 1 and 2, so they meet along that diagonal.
    face.p0 = &v[1], face.p1 = &v[2], face.p2 = &v[3];
    gfx_tri_textured(frame, slot, &face);
}

} // namespace tv
