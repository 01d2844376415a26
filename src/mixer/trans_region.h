// Shared pieces of the band, box and shift transitions: the random draw, the fader border and the
// band copies between two engine frames.
#pragma once

#include <cstdint>

#include "gfx/picture.h"
#include "mixer/trans_table.h"

namespace tv {

// The shared random generator reduced to 0..n - 1 (n above 0).
int32_t region_rand(int32_t n);
// The border switch and colour of the faders.
bool region_border_on();
Rgb region_border_colour();
// Rows y .. y + n - 1 of b into a (clipped to the frame).
void region_copy_rows(uint32_t* a, const uint32_t* b, int32_t y, int32_t n);
// Columns x .. x + n - 1 of every row of b into a (clipped to the frame).
void region_copy_columns(uint32_t* a, const uint32_t* b, int32_t x, int32_t n);
// Border lines across the width at row y, or down the height at column x (clipped).
void region_row_line(uint32_t* frame, int32_t y);
void region_column_line(uint32_t* frame, int32_t x);
// Makes the scratch frame of channel 0 the frame holding A (the result is built there).
void region_take_scratch(const TransCtx* ctx);

} // namespace tv
