/*
 * Builds the glyph tables of the bitmap fonts at compile time from one set of 5 x 7 design rows,
 * then formats, lays out and draws text with them into frames or pictures. A printf-style call
 * formats into a fixed local buffer, font_layout walks the characters with a pen, and each glyph
 * goes to font_glyph or font_glyph_pic, which check their own arguments because they can also be
 * called directly. Measuring runs the same walk with an empty callback, so measured and drawn
 * widths agree. gfx_text_strip stands apart: it finds its glyphs in a caller's picture by marker
 * pixels.
 */
#include "gfx/bitmap_font.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/startup_state.h"
#include "gfx/bitmap_font_glyphs.h"
#include "gfx/picture_ops.h"

namespace tv {

namespace {

// The five rows of the 6 x 6 form: the lower five when the top two are empty (small letters), else 0, 2, 3,
// 4, 6.
constexpr uint8_t row5(int g, int r) {
    bool low = GLYPH_ROWS[g][0] == 0 && GLYPH_ROWS[g][1] == 0;
    constexpr int TALL[5] = {0, 2, 3, 4, 6};
    return GLYPH_ROWS[g][low ? r + 2 : TALL[r]];
}

constexpr uint8_t BLOCK_ROW = 0x1F; // character 127: a solid cell

constexpr BitmapFont make_font(int which) {
    BitmapFont f{};
    if (which == 0 || which == 1) {
        f.advance = 6;
        f.height = 6;
        f.row_bytes = 1;
        f.proportional = which == 0;
        f.first = which == 0 ? 0 : 32;
        f.last = 127;
        f.width_offset = which == 0 ? 128 * 6 : 0;
        for (int c = f.first; c <= 127; ++c) {
            int g = c - f.first;
            uint8_t rows[5] = {};
            // Font 0 starts at character 0, so its characters below 32 get blank rows and width 0:
            // they draw nothing and do not move the pen.
            for (int r = 0; r < 5; ++r) rows[r] = c == 127 ? BLOCK_ROW : c >= 32 ? row5(c - 32, r) : 0;
            int shift = 0, width = c == 127 ? 6 : c >= 32 ? 3 : 0;
            if (f.proportional && c > 32 && c < 127) {
                // Proportional: the ink starts at column 0 and the glyph is one column wider than its ink.
                uint8_t all = 0;
                for (uint8_t v : rows) all |= v;
                // Bit 0x10 is column 0. Ink in columns 1 to 3 gives all = 0x0E, so left is 1,
                // right is 3, the shift is 1 and the width 4. The limits in both loops stop them
                // for a glyph without ink.
                int left = 0, right = 4;
                while (left < 4 && !(all & (0x10 >> left))) ++left;
                while (right > left && !(all & (0x10 >> right))) --right;
                shift = left;
                width = right - left + 2;
            }
            // A shift by 3 puts design column 0 at bit 7, the leftmost pixel; the extra shift
            // removes the empty left columns. Row 5 of the cell is not written and stays clear as
            // the gap between lines.
            for (int r = 0; r < 5; ++r) f.data[g * 6 + r] = uint8_t((rows[r] << (3 + shift)) & 0xFF);
            if (f.proportional) f.data[f.width_offset + g] = uint8_t(which == 0 ? width : 6);
        }
    } else if (which == 2) {
        f.advance = 8;
        f.height = 8;
        f.row_bytes = 1;
        f.first = 0;
        f.last = 255;
        // Characters 0 to 31 and 128 to 255 stay blank but valid, with the full advance of 8.
        for (int c = 32; c <= 127; ++c)
            for (int r = 0; r < 7; ++r)
                f.data[c * 8 + r] = uint8_t((c == 127 ? BLOCK_ROW : GLYPH_ROWS[c - 32][r]) << 2);
    } else {
        f.advance = 16;
        f.height = 16;
        f.row_bytes = 2;
        f.first = 32;
        f.last = 127;
        // Every design pixel becomes 2 x 2, the 10 x 14 glyph placed 3 columns and 1 row into the cell.
        for (int c = 32; c <= 127; ++c)
            for (int r = 0; r < 7; ++r) {
                uint8_t v = c == 127 ? BLOCK_ROW : GLYPH_ROWS[c - 32][r];
                uint32_t bits = 0;
                // Design column x covers cell columns 3 + 2x and 4 + 2x: x = 0 sets 0x1800 and x =
                // 4 sets 0x0018.
                for (int x = 0; x < 5; ++x)
                    if (v & (0x10 >> x)) bits |= 0xC000u >> (3 + 2 * x);
                // Both copies of a row get the same bits, high byte first as ink reads them.
                // Design row 6 lands in cell rows 13 and 14.
                for (int k = 0; k < 2; ++k) {
                    int at = (c - 32) * 32 + (1 + 2 * r + k) * 2;
                    f.data[at] = uint8_t(bits >> 8);
                    f.data[at + 1] = uint8_t(bits);
                }
            }
    }
    return f;
}

const BitmapFont* font_get(int32_t font) {
    return font >= 0 && font < BITMAP_FONT_COUNT ? &BITMAP_FONTS[font] : nullptr;
}

bool glyph_valid(const BitmapFont& f, int32_t glyph) {
    return glyph >= 0 && glyph <= f.last - f.first;
}

bool ink(const BitmapFont& f, int32_t glyph, int32_t row, int32_t col) {
    uint8_t b = f.data[(glyph * f.height + row) * f.row_bytes + col / 8];
    return b & (0x80 >> (col % 8));
}

// Draws the glyph's ink through plot(column, row).
template <class Plot> void glyph_ink(const BitmapFont& f, int32_t glyph, int32_t width, Plot plot) {
    // A width beyond the stored bits is cut, since ink would read on into the next row's bytes.
    int32_t cols = width < f.row_bytes * 8 ? width : f.row_bytes * 8;
    for (int32_t r = 0; r < f.height; ++r)
        for (int32_t c = 0; c < cols; ++c)
            if (ink(f, glyph, r, c)) plot(c, r);
}

// Lays the text out from (0, 0): put(dx, dy, glyph) for every character inside the font; characters
// outside it are skipped while the pen still moves by the cell advance. Returns the widest line.
template <class Put> int32_t font_layout(const BitmapFont& f, int32_t font, const char* text, Put put) {
    int32_t pen = 0, down = 0, widest = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            widest = pen > widest ? pen : widest;
            pen = 0;
            down += f.height;
            continue;
        }
        // The signed cast makes bytes from 128 up negative, so they fail the test below in each
        // font, even on platforms where char is unsigned.
        int32_t glyph = int32_t(static_cast<signed char>(*p)) - f.first;
        if (!glyph_valid(f, glyph)) {
            pen += f.advance;
            continue;
        }
        put(pen, down, glyph);
        pen += font_glyph_width(font, glyph);
    }
    return pen > widest ? pen : widest;
}

// Lays the text out from (x, y), taken as 16-bit unsigned coordinates, and calls draw(x, y, glyph).
template <class Draw> void font_print_text(int32_t x, int32_t y, int32_t font, const char* text, Draw draw) {
    const BitmapFont* f = font_get(font);
    if (!f) return;
    // A negative start becomes a large one: -6 turns into 65530. With font 1 the second character
    // is then at 65536, which font_glyph cuts to 16 bits again and places at 0.
    int32_t ux = uint16_t(x), uy = uint16_t(y);
    font_layout(*f, font, text,
                [&](int32_t dx, int32_t dy, int32_t glyph) { draw(ux + dx, uy + dy, glyph); });
}

// Formats into the fixed text buffer; longer output is cut.
int32_t font_format(char (&text)[FONT_TEXT_MAX], const char* format, va_list args) {
    // The returned length is that of the cut text: 300 formatted characters give 255, not the 300
    // that vsnprintf reports. After a formatting error the buffer's content cannot be relied on,
    // so it becomes the empty string.
    int n = std::vsnprintf(text, sizeof text, format, args);
    if (n < 0) text[0] = 0;
    return int32_t(std::strlen(text));
}

} // namespace

// constinit demands that the tables be computed at compile time, so static initialisers elsewhere
// can already use them.
constinit const BitmapFont BITMAP_FONTS[BITMAP_FONT_COUNT] = {make_font(0), make_font(1), make_font(2),
                                                              make_font(3)};
uint32_t FONT_INK = 0x00FFFFFFu;

int32_t font_glyph_width(int32_t font, int32_t glyph) {
    const BitmapFont* f = font_get(font);
    if (!f || !glyph_valid(*f, glyph)) return 0;
    return f->proportional ? f->data[f->width_offset + glyph] : f->advance;
}

void font_glyph(uint32_t* frame, int32_t x, int32_t y, int32_t font, int32_t glyph) {
    const BitmapFont* f = font_get(font);
    if (!f || !glyph_valid(*f, glyph)) return;
    int32_t ux = uint16_t(x), uy = uint16_t(y);
    // A glyph that starts past the frame's right or bottom edge has no pixel to draw (long texts, such
    // as the spectrum's hex overlay, run far past a small frame).
    if (ux >= FRAME_WIDTH || uy >= FRAME_HEIGHT) return;
    uint32_t ink_colour = FONT_INK;
    glyph_ink(*f, glyph, font_glyph_width(font, glyph),
              [&](int32_t c, int32_t r) { gfx_pixel(frame, ux + c, uy + r, ink_colour); });
}

int32_t font_printf(uint32_t* frame, int32_t x, int32_t y, int32_t font, const char* format, ...) {
    char text[FONT_TEXT_MAX];
    va_list args;
    va_start(args, format);
    int32_t length = font_format(text, format, args);
    va_end(args);
    font_print_text(x, y, font, text,
                    [&](int32_t px, int32_t py, int32_t glyph) { font_glyph(frame, px, py, font, glyph); });
    return length;
}

void font_glyph_pic(Picture* picture, uint32_t colour, int32_t x, int32_t y, int32_t glyph, int32_t font) {
    const BitmapFont* f = font_get(font);
    if (!f || !glyph_valid(*f, glyph) || !picture->pixels) return;
    int32_t ux = uint16_t(x), uy = uint16_t(y), w = font_glyph_width(font, glyph);
    // Unlike in font_glyph, a glyph that would cross the right or bottom edge is dropped whole,
    // since the writes below have no bounds test of their own.
    if (picture->width < ux + w || picture->height < uy + f->height) return;
    glyph_ink(*f, glyph, w, [&](int32_t c, int32_t r) {
        // Rows lie width pixels apart with no padding, and the 64-bit index keeps the product from
        // overflowing. Other picture kinds are left unchanged.
        int64_t i = int64_t{uy + r} * picture->width + ux + c;
        if (picture->kind == PIC_32)
            picture->pixels32()[i] = colour;
        else if (picture->kind == PIC_8)
            picture->pixels[i] = uint8_t(colour);
    });
}

int32_t font_printf_pic(Picture* picture, uint32_t colour, int32_t x, int32_t y, int32_t font,
                        const char* format, ...) {
    char text[FONT_TEXT_MAX];
    va_list args;
    va_start(args, format);
    int32_t length = font_format(text, format, args);
    va_end(args);
    font_print_text(x, y, font, text, [&](int32_t px, int32_t py, int32_t glyph) {
        font_glyph_pic(picture, colour, px, py, glyph, font);
    });
    return length;
}

void font_measure(int32_t* width, int32_t* height, int32_t font, const char* format, ...) {
    char text[FONT_TEXT_MAX];
    va_list args;
    va_start(args, format);
    font_format(text, format, args);
    va_end(args);
    const BitmapFont* f = font_get(font);
    *width = 0;
    *height = 0;
    if (!f) return;
    // Empty text is one line high, and a closing newline adds another: "ab\n" in font 1 measures
    // 12 x 12.
    int32_t lines = 1;
    for (const char* p = text; *p; ++p) lines += *p == '\n';
    *width = font_layout(*f, font, text, [](int32_t, int32_t, int32_t) {});
    *height = f->height * lines;
}

namespace {

// Strip font: the column just past segment k's start, or -1 when the strip has fewer segments.
int32_t strip_segment(const Picture* font, int32_t k) {
    // With row 0 holding three columns, a 127, two columns and a last 127, k = 1 returns 4. k = 2
    // runs off the end at column 7 and returns -1.
    int32_t col = 0;
    for (; k > 0 && col < font->width; ++col)
        if (font->pixels[col] == 127) --k;
    return k > 0 || col >= font->width ? -1 : col;
}

int32_t strip_width(const Picture* font, int32_t start) {
    int32_t end = start;
    while (end < font->width && font->pixels[end] != 127) ++end;
    return end - start;
}

} // namespace

void gfx_text_strip(uint32_t* frame, const Picture* font, int32_t x, int32_t y, const char* text,
                    Rgb colour) {
    if (!font || font->kind != PIC_8 || !font->pixels || font->width <= 0 || !text || !*text) return;
    // The first 127 in column 0 marks the bottom of the glyphs; without one the whole picture
    // height is used.
    int32_t height = 0;
    while (height < font->height && font->pixels[int64_t{height} * font->width] != 127) ++height;
    uint32_t c32 = rgb_pixel(colour);
    // Segment 0 is the space, character 32; its width plus one gap column is also the step for
    // characters the strip lacks.
    int32_t space = strip_segment(font, 0), space_advance = space < 0 ? 1 : strip_width(font, space) + 1;
    int32_t pen = x, down = y;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == 10 || *p == 13) {
            pen = x;
            down += height;
            continue;
        }
        // Bytes are unsigned here, so characters from 128 up can have segments too: 'A' is segment
        // 33 and byte 200 is segment 168.
        int32_t start = *p < 32 ? -1 : strip_segment(font, *p - 32);
        if (start < 0) {
            pen += space_advance; // not in the strip: skipped, the pen moves as for a space
            continue;
        }
        int32_t w = strip_width(font, start);
        for (int32_t r = 0; r < height; ++r)
            for (int32_t c = 0; c < w; ++c)
                if (font->pixels[int64_t{r} * font->width + start + c] == 255)
                    gfx_pixel(frame, pen + c, down + r, c32);
        pen += w + 1;
    }
}

} // namespace tv
