// Loading and releasing the timed shows' picture sets.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// Loads the count pictures whose names the format gives with the numbers first, first + 1, ... (a
// failure is logged by the loader and leaves the picture empty).
void vshow_load_numbered(Picture* pictures, int32_t count, const char* format, int32_t first = 1);
// Pairs k = 1..count loaded in turn: first of a, then of b.
void vshow_load_pairs(Picture* a, const char* format_a, Picture* b, const char* format_b, int32_t count);
void vshow_free(Picture* pictures, int32_t count);

} // namespace tv
