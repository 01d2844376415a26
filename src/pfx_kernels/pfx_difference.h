// Frame differences against a store of the previous frame, which then takes the current frame.
#pragma once

#include <cstdint>

namespace tv {

// For every byte (all four of every pixel), with v the current and p the stored value and
// d = max(v - p, 0): type 0 gives d, 1 min(v + d, 255), 2 max(v - d, 0); another type is taken as 0.
// The store then holds the current frame.
void pfx_difference(uint32_t* store, int32_t type, uint32_t* pixels);

// Grey form: with s the stored pixel and v the current blue byte, g = max(s.blue - v, 0). The frame shows
// the stored pixel; the store becomes grey g (type 0), or the blend-table entry T[128 + g/2][s.blue]
// (type 1, light) or T[127 - g/2][s.blue] (type 2, shadow), with the fourth byte 0.
void pfx_difference_grey(uint32_t* pixels, uint32_t* store, int32_t type);

} // namespace tv
