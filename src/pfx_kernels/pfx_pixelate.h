// Adaptive pixelation: blocks split into quarters until each colour byte is flat enough, then take their
// mean with a brighter edge.
#pragma once

#include <cstdint>

namespace tv {

// Cuts the frame into 4 x 4 blocks of W/4 by H/4 pixels and runs pfx_pixelate_block on each for blue,
// green and red; columns and rows left over by the cut keep their pixels. In place.
void pfx_pixelate_interpol(uint32_t* pixels, int32_t threshold);

// One colour byte of a block of the frame (start points at that byte of the block's top-left pixel):
// a block whose range exceeds the threshold splits into four while it is wider than 2; otherwise it is
// filled with its mean (a 2-wide block whose range exceeds 64 stays as it is), and a block at least 4
// high gets its edge at twice the mean, at most 255. A block without pixels is left alone.
void pfx_pixelate_block(uint8_t* start, int32_t width, int32_t height, int32_t threshold);

} // namespace tv
