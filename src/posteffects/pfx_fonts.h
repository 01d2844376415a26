// The posteffect fonts: bitmap fonts read from the font list at start-up, each with the glyph it draws
// for every brightness.
#pragma once

#include <cstdint>

#include "posteffects/pfx_buffers.h"

namespace tv {

struct PfxFont {
    uint8_t* pixels; // the font file: glyphs one after another, 1 bit a pixel, most significant bit leftmost
    char name[16];   // the file name up to its first full stop
    uint8_t glyph_for_brightness[256];
    int32_t cell_width;  // 8 or 16
    int32_t cell_height; // 8 or 16
};

extern PfxFont PFX_FONTS[PFX_FONTS_MAX]; // the first PFX_FONT_COUNT are in use

// Reads "tarvelin\posteffects\font\list.txt" (lines "file size", size 8x8, 16x16 or 8x16) and each
// font file it names. Items with another size, an unreadable or empty file, blank lines and items past
// the 32nd take no place (logged).
void pfx_load_fonts();
// Stores the cell size into the font and fills its brightness-to-glyph map from its glyph_count glyphs,
// ordered by their mean byte value.
void pfx_font_rank_glyphs(int32_t font, int32_t glyph_count, int32_t cell_width, int32_t cell_height);
// Releases the font files.
void pfx_free_fonts();

} // namespace tv
