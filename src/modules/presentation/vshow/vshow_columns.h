// The timed shows' column wipes: a picture drawn column by column, each column at a level of its own.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// Column k (0..count-1) of the 32-bit picture at (x + k, y), one column wide and the picture's full
// height, blended by its alpha at levels[k] with the alpha accumulated into the frame: the same
// pixels as count one-column gfx_blit_alpha_acc calls, drawn row by row.
void vshow_blit_columns(uint32_t* frame, int32_t x, int32_t y, const Picture* picture, const uint8_t* levels,
                        int32_t count);

} // namespace tv
