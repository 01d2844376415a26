// The four built-in bitmap fonts and the strip-font text of 8-bit pictures.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

constexpr int32_t BITMAP_FONT_COUNT = 4;
constexpr int32_t BITMAP_FONT_BYTES = 8456;
constexpr int32_t FONT_TEXT_MAX = 256; // formatted text, terminator included

// One font table of 8,456 bytes: a header, the glyph bitmaps from byte 8 (glyph g at 8 + g x height x
// row_bytes, bit 7 of a row's first byte is its leftmost pixel) and, for proportional fonts, a width table at
// 8 + width_offset.
struct BitmapFont {
    uint8_t advance;
    uint8_t height;
    uint8_t row_bytes;
    uint8_t proportional;
    uint8_t first;
    uint8_t last;
    uint16_t width_offset;
    uint8_t data[BITMAP_FONT_BYTES - 8];
};
static_assert(sizeof(BitmapFont) == BITMAP_FONT_BYTES);

extern const BitmapFont BITMAP_FONTS[BITMAP_FONT_COUNT];
// Ink of the bitmap-font text drawn into frames; white at start.
extern uint32_t FONT_INK;

// Width of a glyph (width table or advance); 0 for a font or glyph outside the tables.
int32_t font_glyph_width(int32_t font, int32_t glyph);

void font_glyph(uint32_t* frame, int32_t x, int32_t y, int32_t font, int32_t glyph);
// Returns the formatted text's length.
int32_t font_printf(uint32_t* frame, int32_t x, int32_t y, int32_t font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Draws only when the whole cell fits; 32-bit pictures get the colour, 8-bit ones its low byte.
void font_glyph_pic(Picture* picture, uint32_t colour, int32_t x, int32_t y, int32_t glyph, int32_t font);
int32_t font_printf_pic(Picture* picture, uint32_t colour, int32_t x, int32_t y, int32_t font,
                        const char* format, ...) __attribute__((format(printf, 6, 7)));
// Width of the widest line and height (font height x lines) of the formatted text.
void font_measure(int32_t* width, int32_t* height, int32_t font, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Text drawn with a strip font (8-bit picture: glyph segments in row 0 separated by 127, ink 255).
void gfx_text_strip(uint32_t* frame, const Picture* font, int32_t x, int32_t y, const char* text, Rgb colour);

} // namespace tv
