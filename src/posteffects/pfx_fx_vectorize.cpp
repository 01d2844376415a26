/*
 * Redraws a channel's picture as triangles: the frame is sampled into the channel's own
 * triangulation, wiped, then painted with one filled or wire triangle per entry. pfx_tri_init has
 * to come first, because the effect leaves a channel whose triangulation has no capacity
 * untouched.
 */
#include "posteffects/pfx_fx_vectorize.h"

#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "gfx/scene3d.h"
#include "gfx/triangle.h"
#include "pfx_kernels/pfx_vectorize.h"
#include "posteffects/pfx_effect_call.h"

namespace tv {

PfxTriangulation PFX_TRIANGULATION[PFX_CHANNELS] = {};

int32_t pfx_tri_init(int32_t n, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t ok = 1;
    // &= does not short-circuit, so a failed channel turns the result to 0 while the later ones
    // still get set up.
    for (PfxTriangulation& tri : PFX_TRIANGULATION) ok &= pfx_tri_init(&tri, n, x0, y0, x1, y1);
    return ok;
}

void pfx_tri_release() {
    for (PfxTriangulation& tri : PFX_TRIANGULATION) pfx_tri_release(&tri);
}

void pfx_fx_vectorize(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    PfxTriangulation& tri = PFX_TRIANGULATION[c.channel];
    if (tri.capacity <= 0) return;
    const int32_t n =
        pfx_effective_level(&s, c.channel, &s.vectorize_level, s.vectorize_level_gen, 200, 1000);
    uint32_t* frame = *c.slot;
    // Has to read the picture before gfx_clear wipes it, since the triangles go back into the same
    // frame.
    pfx_vectorize(&tri, frame, FRAME_WIDTH, FRAME_HEIGHT, n);
    gfx_clear(frame);
    Vertex3D v[3] = {};
    Face3D face{};
    face.p0 = &v[0], face.p1 = &v[1], face.p2 = &v[2];
    for (int32_t i = 0; i < tri.triangle_count; ++i) {
        const PfxTriangle& t = tri.triangles[i];
        const int32_t corner[3] = {t.p1, t.p2, t.p3};
        for (int k = 0; k < 3; ++k) {
            v[k].sx = static_cast<int32_t>(tri.points[corner[k]].x);
            v[k].sy = static_cast<int32_t>(tri.points[corner[k]].y);
        }
        // Red sits in bits 16 to 23: 0x00FF8040 gives (255, 128, 64).
        const uint32_t p = static_cast<uint32_t>(t.colour);
        const Rgb colour{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                         static_cast<uint8_t>(p)};
        if (s.vectorize_type == 1)
            gfx_tri_fill(frame, c.channel, &face, &colour);
        else if (s.vectorize_type == 0)
            sys3d_tri_wire_color(frame, &face, &colour, 255);
    }
}

} // namespace tv
