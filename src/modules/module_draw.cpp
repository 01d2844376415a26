/*
 * Wraps three floating-point corners in a temporary face for gfx_tri_fill; the face points at
 * local vertices, which last only for this call.
 */
#include "modules/module_draw.h"

#include "base/numeric.h"
#include "gfx/triangle.h"

namespace tv {

void module_tri_fill(uint32_t* frame, int32_t row, const double (&points)[3][2], const Rgb* colour) {
    Vertex3D v[3] = {};
    for (int32_t k = 0; k < 3; ++k) {
        v[k].sx = util_float_to_int(points[k][0]);
        v[k].sy = util_float_to_int(points[k][1]);
    }
    Face3D face{};
    face.p0 = &v[0];
    face.p1 = &v[1];
    face.p2 = &v[2];
    gfx_tri_fill(frame, row, &face, colour);
}

} // namespace tv
