// RASTER: every square block of the frame gets the same rearrangement of its pixels, fixed for types 0
// to 5 and drawn afresh on every render for types 6 and 7.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

constexpr int32_t PFX_RASTER_CELLS_MAX = 64;

// The block side of a type (2, 4 or 8; 0 for a type beyond 7) and, for each target cell k (row k / side,
// column k mod side), the source cell it takes its pixel from, as row x side + column. Types 6 and 7
// draw their permutation from the calling thread's generator.
int32_t pfx_raster_cells(int32_t type, uint8_t source[PFX_RASTER_CELLS_MAX]);

void pfx_fx_raster(ModuleCall* call);

} // namespace tv
