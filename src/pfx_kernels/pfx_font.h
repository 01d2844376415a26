// Text pictures: the frame is cut into character cells, and each cell is redrawn as the glyph whose ink
// matches the cell's mean brightness, in the cell's mean colour. Glyphs are 1 bit per pixel, the most
// significant bit leftmost, (cell width / 8) bytes per glyph row, one glyph after another; the map gives
// the glyph index for each brightness 0..255. Cells are taken row by row from the top-left corner; the
// columns and rows left over at the right and bottom keep their pixels. In place.
#pragma once

#include <cstdint>

namespace tv {

// Luma form: one glyph per cell, for brightness (Bm + Gm + Rm) / 3; set bits take the mean colour with
// the fourth byte 0, clear bits 0.
void pfx_font16_luma(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* glyph_for_brightness);
void pfx_font8_luma(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* glyph_for_brightness);
void pfx_font8x16_luma(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* glyph_for_brightness);

// Rgb form: one glyph per colour byte, for that byte's mean; each byte takes its mean where its own glyph
// is set and 0 where it is clear; the fourth byte is kept.
void pfx_font16_rgb(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* glyph_for_brightness);
void pfx_font8_rgb(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* glyph_for_brightness);
void pfx_font8x16_rgb(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* glyph_for_brightness);

} // namespace tv
