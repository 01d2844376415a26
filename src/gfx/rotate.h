// A picture drawn scaled and rotated about a point, as two textured triangles.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// Draws the 32-bit picture scaled by scale and turned by angle (radians) about its centre placed at
// (cx, cy); slot 0..9 selects the texture row table.
void gfx_blit_rotozoom(uint32_t* frame, int32_t slot, int32_t cx, int32_t cy, float scale, float angle,
                       Picture* picture);

} // namespace tv
