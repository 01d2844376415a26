// Stand-ins for the parts of the posteffects that are not built yet. Each does nothing visible and
// logs once, per stage, that the stage is not built yet.
#pragma once

#include <cstdint>
namespace tv {

// The VECTORIZE triangulation: 1 when set up, 0 when it could not be.
int32_t pfx_tri_init(int32_t points, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void pfx_tri_release();

} // namespace tv
