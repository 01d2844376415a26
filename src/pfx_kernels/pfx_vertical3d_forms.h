// The AVX2 form of VERTICAL 3D's alpha bars (see gfx/pixel_forms.h): it computes the blend table's
// entries instead of reading them, which gives the same bytes only for the content tool's table
// (gfx_coltab_is_standard); for any other table the model runs. Only declarations here: the AVX2 form
// is compiled on its own with the wider instruction set.
#pragma once

#include <cstdint>

namespace tv {

// Row k of every bar of one source row into its output row: where k <= length[x], out[x] becomes
// T[127 - m][row[x]] + T[m][out[x]] in blue, green and red (fourth byte 0), with m = k x step[x].
void pfx_vertical3d_alfa_row_avx2(const uint32_t* row, uint32_t* out, const int32_t* length,
                                  const int32_t* step, int32_t k, int32_t w);

} // namespace tv
