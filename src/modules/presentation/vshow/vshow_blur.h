// The horizontal box blur of the picture wipes.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

// Blurs the call's frame along its rows with a window of n pixels (1..255): each of the four bytes of
// output pixel m + x (m = n / 2) is the integer mean of input pixels x .. x + n - 1, written into the
// row's spare frame, which then takes the frame's place. The m edge columns on the left mirror the
// columns after them (only for n > 1); the m + 1 columns on the right mirror the ones before them.
// Nothing happens for a window outside 1..255 or one that does not fit the frame's width.
void vshow_box_blur(ModuleCall* call, int32_t n);

} // namespace tv
