// The AVX2 form of VERTICAL 3D's alpha bars (see gfx/pixel_forms.h): it computes the blend table's
// entries instead of reading them, which gives the same bytes only for the content tool's table
// (gfx_coltab_is_standard); for any other table the model runs. Only declarations here: the AVX2 form
// is compiled on its own with the wider instruction set.
#pragma once

#include <cstdint>

namespace tv {

// The bars of source row `row` (row i counted from the bottom) into the frame dst of width w: the k-th
// row of column x's bar, k = 0 .. length[x] and at most i, is output row i - k, where out becomes
// T[127 - m][row[x]] + T[m][out] in blue, green and red (fourth byte 0), with m = k x step[x].
void pfx_vertical3d_alfa_bars_avx2(const uint32_t* row, uint32_t* dst, int64_t w, int32_t i,
                                   const int32_t* length, const int32_t* step);

} // namespace tv
