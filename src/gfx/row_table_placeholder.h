// Stand-ins for the 3D row table until it is built; each logs once that it is not built yet.
#pragma once

namespace tv {

void gfx_build_row_table();
void gfx_free_row_table();

} // namespace tv
