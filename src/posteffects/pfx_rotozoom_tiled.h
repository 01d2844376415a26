// The endless tiled rotozoom: a picture repeated across the whole plane, turned and scaled, filling
// a frame.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// Fills the FRAME_WIDTH x FRAME_HEIGHT frame with the 32-bit picture tiled without end, turned by
// angle (radians) and scaled by zoom. Coordinates are 16.16 picture positions: one pixel along a row
// steps zoom x (cos, -sin), one row down steps zoom x (sin, cos), so angle 0 and zoom 1 tile the
// picture upright at its own size. The frame's first pixel shows the picture position
// (width / 2 - a x (du_row + du_col), height / 2 - b x (dv_row + dv_col)); every position wraps into
// the picture, whatever its size. A picture that is not 32-bit or has no pixels draws nothing.
void pfx_rotozoom_tiled(uint32_t* pixels, const Picture* picture, int32_t a, int32_t b, double angle,
                        double zoom);

} // namespace tv
