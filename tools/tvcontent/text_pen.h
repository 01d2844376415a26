// Drawing the generated pictures' text: a canvas of 32-bit pixels with straight alpha, drawn into as
// coverage of one colour, and lines of text through FreeType with the DejaVu faces.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tv {

inline const char* const FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A 32-bit picture with its alpha in the fourth byte, drawn into as coverage of one colour.
struct Canvas {
    int32_t width, height;
    std::vector<uint32_t> pixels;
    Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * h, 0) {}
    // Coverage a (0..1) of the colour over what is there (both straight, not premultiplied).
    void put(int32_t x, int32_t y, uint32_t colour, double a) {
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) return;
        uint32_t& p = pixels[size_t(y) * width + x];
        const double old = (p >> 24) / 255.0, out = a + old * (1 - a);
        uint32_t mixed = 0;
        for (int32_t c = 0; c < 24; c += 8) {
            const double v = (((colour >> c) & 0xFF) * a + ((p >> c) & 0xFF) * old * (1 - a)) / out;
            mixed |= uint32_t(std::lround(v)) << c;
        }
        p = uint32_t(std::lround(out * 255)) << 24 | mixed;
    }
};

// Lines of text through FreeType, drawn onto a canvas with their box's top at y.
class TextPen {
  public:
    TextPen() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~TextPen() {
        for (FT_Face f : {regular_, bold_})
            if (f) FT_Done_Face(f);
        if (library_) FT_Done_FreeType(library_);
    }
    bool open() {
        if (!library_ || FT_New_Face(library_, FONT_REGULAR, 0, &regular_) != 0 ||
            FT_New_Face(library_, FONT_BOLD, 0, &bold_) != 0) {
            std::fprintf(stderr, "tvcontent: cannot open the fonts %s and %s\n", FONT_REGULAR, FONT_BOLD);
            return false;
        }
        return true;
    }
    // Width of the text at the size.
    int32_t measure(const std::string& text, int32_t size, bool bold) {
        FT_Face f = face(size, bold);
        int32_t w = 0;
        for (unsigned char ch : text)
            if (FT_Load_Char(f, ch, FT_LOAD_DEFAULT) == 0) w += int32_t(f->glyph->advance.x >> 6);
        return w;
    }
    // Draws the text with the cell box (ascender to descender) from row top, returning the box's height.
    int32_t draw(Canvas& c, const std::string& text, int32_t x, int32_t top, int32_t size, bool bold,
                 uint32_t colour) {
        FT_Face f = face(size, bold);
        const int32_t ascender = int32_t(f->size->metrics.ascender >> 6);
        for (unsigned char ch : text) {
            if (FT_Load_Char(f, ch, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& b = f->glyph->bitmap;
            for (uint32_t r = 0; r < b.rows; ++r)
                for (uint32_t q = 0; q < b.width; ++q)
                    c.put(x + f->glyph->bitmap_left + int32_t(q),
                          top + ascender - f->glyph->bitmap_top + int32_t(r), colour,
                          b.buffer[r * b.pitch + q] / 255.0);
            x += int32_t(f->glyph->advance.x >> 6);
        }
        return int32_t((f->size->metrics.ascender - f->size->metrics.descender) >> 6);
    }
    int32_t box_height(int32_t size, bool bold) {
        FT_Face f = face(size, bold);
        return int32_t((f->size->metrics.ascender - f->size->metrics.descender) >> 6);
    }

  private:
    FT_Face face(int32_t size, bool bold) {
        FT_Face f = bold ? bold_ : regular_;
        FT_Set_Pixel_Sizes(f, 0, FT_UInt(size));
        return f;
    }
    FT_Library library_ = nullptr;
    FT_Face regular_ = nullptr, bold_ = nullptr;
};

} // namespace tv
