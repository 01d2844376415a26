// Drawing helpers of the modules that place shapes by floating-point positions.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// The solid triangle of three points (converted to pixels by truncation) through the row's span tables.
void module_tri_fill(uint32_t* frame, int32_t row, const double (&points)[3][2], const Rgb* colour);

} // namespace tv
