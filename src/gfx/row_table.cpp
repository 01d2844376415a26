/*
 * Fills the table from FRAME_WIDTH; a changed width needs another build.
 */
#include "gfx/row_table.h"

#include "base/startup_state.h"

namespace tv {

int32_t ROW_TABLE[ROW_TABLE_ROWS];

void gfx_build_row_table() {
    for (int32_t y = 0; y < ROW_TABLE_ROWS; ++y) ROW_TABLE[y] = y * FRAME_WIDTH;
}

void gfx_free_row_table() {}

} // namespace tv
