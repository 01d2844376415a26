// The fast forms of the neighbourhood blurs (see gfx/pixel_forms.h): the sample list with each offset
// once and its count as a weight, summed a row at a time. Only declarations here: the AVX2 form is
// compiled on its own with the wider instruction set.
#pragma once

#include <cstdint>

namespace tv {

// The distinct samples of a blur, grouped by how often the list names them.
struct NeighbourGroups {
    int32_t groups = 0;
    int32_t weight[32]; // of each group
    int32_t first[33];  // group g's offsets are offset[first[g] .. first[g + 1] - 1]
    int64_t offset[32]; // in pixels from the output pixel
};

// n output pixels of one row: each byte the weighted sum of its samples shifted down, at most 255.
void pfx_neighbour_row_sse2(const uint32_t* src, uint32_t* dst, int32_t n, const NeighbourGroups& g,
                            int shift);
void pfx_neighbour_row_avx2(const uint32_t* src, uint32_t* dst, int32_t n, const NeighbourGroups& g,
                            int shift);
// The same for pixels one at a time (the rows' tails).
void pfx_neighbour_pixels(const uint32_t* src, uint32_t* dst, int32_t n, const NeighbourGroups& g, int shift);

} // namespace tv
