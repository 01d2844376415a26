// VECTORIZE: the channel's picture redrawn as flat or wire triangles over a moving sample of fixed
// random points. Each channel has a triangulation of its own, so that channels rendering on different
// threads share nothing.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "pfx_kernels/pfx_triangulation.h"
#include "posteffects/pfx_settings.h"

namespace tv {

extern PfxTriangulation PFX_TRIANGULATION[PFX_CHANNELS];

// Reserves every channel's triangulation for n points in the box (x0, y0) - (x1, y1). 1 when all four
// were set up, 0 otherwise (the room of the ones that failed is released; VECTORIZE on them does
// nothing).
int32_t pfx_tri_init(int32_t n, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Releases the four triangulations.
void pfx_tri_release();

void pfx_fx_vectorize(ModuleCall* call);

} // namespace tv
