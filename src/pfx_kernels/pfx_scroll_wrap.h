// Wrapped scroll of a whole frame into another frame.
#pragma once

#include <cstdint>

namespace tv {

// Destination pixel (i, j) takes source pixel ((i - x) mod W, (j + y) mod H); the two frames differ.
void pfx_scroll_wrap(uint32_t* dst, const uint32_t* src, int32_t x, int32_t y);

} // namespace tv
