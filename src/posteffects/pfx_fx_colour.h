// Effects that change the colours of the channel's frame pixel by pixel or row by row: GRAY, NEGA,
// STROBO, THRESHOLD, POSTERIZE, DITHER, HUE, SATURATION, LEVELS, GAMMA, ANAGLYPH, MODULO and COPPER.
// Each takes the channel chain's call record.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

void pfx_fx_gray(ModuleCall* call);
void pfx_fx_nega(ModuleCall* call);
void pfx_fx_strobo(ModuleCall* call);
void pfx_fx_threshold(ModuleCall* call);
void pfx_fx_posterize(ModuleCall* call);
void pfx_fx_dither(ModuleCall* call);
void pfx_fx_hue(ModuleCall* call);
void pfx_fx_saturation(ModuleCall* call);
void pfx_fx_levels(ModuleCall* call);
void pfx_fx_gamma(ModuleCall* call);
void pfx_fx_anaglyph(ModuleCall* call);
void pfx_fx_modulo(ModuleCall* call);
void pfx_fx_copper(ModuleCall* call);

// The table GAMMA builds for a level (0..255; 128 keeps the bytes, below darkens, above brightens).
void pfx_gamma_table(int32_t level, uint8_t table[256]);
// The threshold matrix DITHER uses for a type (0..4, a 4 x 4, 8 x 8 or 16 x 16 matrix read as the
// effect reads it) at a level (0 the matrix as it is, 128 every entry 128); type 4 is drawn afresh from
// the calling thread's generator. Returns the matrix side, or 0 for an unknown type.
int32_t pfx_dither_matrix(int32_t type, int32_t level, uint8_t matrix[256]);

} // namespace tv
