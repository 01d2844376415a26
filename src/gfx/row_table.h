// The row table: entry y is the index of row y's first pixel in an engine frame (y x width).
#pragma once

#include <cstdint>

namespace tv {

constexpr int32_t ROW_TABLE_ROWS = 2048;

extern int32_t ROW_TABLE[ROW_TABLE_ROWS];

// Fills the table for the current frame width; called once at start-up.
void gfx_build_row_table();
// Counterpart at shutdown; the table is a fixed array, so nothing is released.
void gfx_free_row_table();

} // namespace tv
