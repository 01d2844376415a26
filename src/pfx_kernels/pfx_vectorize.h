// The triangle mosaic of a picture: a moving sample of the jitter table is triangulated, every triangle
// takes the colours of the picture at its corners, and triangles whose corners disagree are split.
#pragma once

#include <cstdint>

#include "pfx_kernels/pfx_triangulation.h"

namespace tv {

// Samples n points (at most the reserved count) from the jitter table at jitter_pos, which then moves on
// by n / 8; triangulates them; colours and splits the triangles from the frame (width x height pixels,
// corners read at their truncated coordinates). The result is tri->triangles (tri->triangle_count of
// them) over tri->points (tri->point_count). When the reserved room cannot take a split, the triangle
// keeps its first corner's colour unsplit (logged once).
void pfx_vectorize(PfxTriangulation* tri, const uint32_t* pixels, int32_t width, int32_t height, int32_t n);

} // namespace tv
