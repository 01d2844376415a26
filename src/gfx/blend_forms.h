// The forms of the blend-table blits' rows (see pixel_forms.h). The fast form computes the blend table's
// entries instead of reading them, which gives the same bytes only for the table the content tool makes
// (T[r][v] = v x r / 127 for the weight rows r = 0..127); for any other table the model runs.
// Only declarations here: the AVX2 form is compiled on its own with the wider instruction set.
#pragma once

#include <cstdint>

namespace tv {

struct BlendForms {
    // One row of n pixels of a 32-bit picture over the frame by its alpha bytes: tint 0 at the level
    // (accumulating the alpha into the frame's fourth byte when acc is set), else the tinted blend.
    void (*alpha_row)(uint32_t* d, const uint32_t* s, int32_t n, uint32_t tint, uint32_t level, bool acc);
    // One row of an 8-bit picture blended into blue, green and red at the half level h (0..127).
    void (*gray8_row)(uint32_t* d, const uint8_t* s, int32_t n, int32_t h);
};

extern const BlendForms BLEND_SCALAR;
extern const BlendForms BLEND_AVX2;

// The rows of the form in use for the current blend table.
const BlendForms& blend_forms();
// True when the table holds exactly the content tool's weight rows 0..127 (checked once per table,
// when gfx_coltab_mirror completes it).
bool gfx_coltab_is_standard(const uint8_t* table);

} // namespace tv
