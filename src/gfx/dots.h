// The factorial table and the dot bank: round soft-edged sprites in 32 colours and 40 sizes.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

constexpr int32_t FACTORIAL_COUNT = 33; // 0! .. 32!
constexpr int32_t DOT_COLOURS = 32;
constexpr int32_t DOT_SIZES = 40;

extern double FACTORIALS[FACTORIAL_COUNT];
extern Picture DOTCOL_PICTURE;
// Entry 40 c + k: colour c, side 8 + 3 k pixels, the dot's alpha in the fourth byte.
extern Picture DOT_BANK[DOT_COLOURS * DOT_SIZES];

void gfx_build_factorials();
// Builds every dot from DOTCOL_PICTURE's first 32 pixels (grey dots when it has too few).
void gfx_build_dot_bank();
// Releases every dot picture.
void gfx_dot_bank_release();

} // namespace tv
