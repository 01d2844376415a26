// The measure and draw passes of a text on one face.
#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/log.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "gfx/text_ttf.h"

namespace tv {

namespace {

struct TextWalk {
    const uint8_t* text;
    int32_t length;
    int32_t step; // 1, or 2 in wide mode
};

// The character at byte i; in wide mode a missing high byte (an odd length) reads as 0.
uint32_t text_char(const TextWalk& walk, int32_t i) {
    uint32_t c = walk.text[i];
    if (walk.step == 2 && i + 1 < walk.length) c |= uint32_t{walk.text[i + 1]} << 8;
    return c;
}

// Loads the character's glyph scaled and unhinted and gives its pen advance in pixels; false when the
// glyph cannot be loaded (it is then left out).
bool text_load_glyph(FT_Face face, uint32_t c, float advance_factor, int64_t* advance) {
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING) != 0) return false;
    float units = static_cast<float>(face->glyph->advance.x) * advance_factor;
    *advance = (int64_t{util_float_to_int(units)} + 63) / 64;
    return true;
}

uint8_t text_grey_level(uint8_t coverage) {
    return TEXT_GREY_LEVELS[(coverage * 4 + 127) / 255];
}

// Draws the rendered glyph with its origin at (x, baseline), keeping the larger value where pixels
// meet; only rows top_row .. height - 1 and the picture's columns receive pixels.
void text_draw_glyph(const FT_Bitmap& bitmap, int64_t x, int64_t baseline, int32_t top_row,
                     int32_t bitmap_left, int32_t bitmap_top, Picture* picture) {
    for (uint32_t row = 0; row < bitmap.rows; row++) {
        int64_t y = baseline - bitmap_top + row;
        if (y < top_row || y < 0 || y >= picture->height) continue;
        const uint8_t* src = bitmap.buffer + static_cast<int64_t>(row) * bitmap.pitch;
        uint8_t* dst = picture->pixels + y * picture->width;
        for (uint32_t col = 0; col < bitmap.width; col++) {
            int64_t px = x + bitmap_left + col;
            if (px < 0 || px >= picture->width) continue;
            uint8_t v = text_grey_level(src[col]);
            if (v > dst[px]) dst[px] = v;
        }
    }
}

} // namespace

int text_render_face(FontFace face, const char* text, uint8_t wide, int32_t length, uint8_t size,
                     float advance_factor, float line_factor, Picture* picture, int32_t margin_x,
                     int32_t margin_y, uint8_t reuse) {
    if (length == -1) length = static_cast<int32_t>(std::strlen(text));
    if (length < 0) length = 0;
    TextWalk walk{reinterpret_cast<const uint8_t*>(text), length, wide ? 2 : 1};

    if (FT_Set_Char_Size(face, 0, FT_F26Dot6{size} * 64, 96, 96) != 0) {
        log("!! freetype: can't set size %d !!", size);
        return 1;
    }
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);

    // Measure: the widest line and the number of line feeds.
    int64_t widest = 0, current = 0, lines = 0;
    for (int32_t i = 0; i < length; i += walk.step) {
        uint32_t c = text_char(walk, i);
        if ((c & 0xFF) == 10) {
            widest = std::max(widest, current);
            current = 0;
            lines++;
        } else if ((c & 0xFF) != 13) {
            int64_t advance = 0;
            if (text_load_glyph(face, c, advance_factor, &advance)) current += advance;
        }
    }
    widest = std::max(widest, current);

    int64_t lh = util_float_to_int(static_cast<float>(size) * line_factor);
    int64_t width = 4 * ((2 * int64_t{margin_x} + widest) / 4) + 4;
    int64_t height = 2 * int64_t{margin_y} + 2 * int64_t{size} + 1 + lines * lh;
    bool sane = width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX &&
                width * height <= TEXT_MAX_PIXELS;
    uint8_t* pixels = nullptr;
    if (reuse) {
        int64_t held = picture->pixels
                           ? int64_t{picture->width} * picture->height * (picture->kind == PIC_32 ? 4 : 1)
                           : 0;
        if (!sane || width * height > held) {
            log("!! freetype: text of %lld x %lld does not fit the picture (%d x %d) !!",
                static_cast<long long>(width), static_cast<long long>(height), picture->width,
                picture->height);
            return 1;
        }
        pixels = picture->pixels;
    } else {
        if (sane) mem_alloc(&pixels, static_cast<uint32_t>(width * height));
        if (!pixels) {
            log("!! freetype: no memory for allocing image (%d x %d)", static_cast<int32_t>(width),
                static_cast<int32_t>(height));
            return 1;
        }
    }
    picture->kind = PIC_8;
    picture->width = static_cast<int32_t>(width);
    picture->height = static_cast<int32_t>(height);
    picture->pixels = pixels;

    // Draw: each line feed moves the baseline down by lh rows and the pen back to the margin.
    int64_t pen = margin_x;
    int64_t baseline = 2 * int64_t{margin_y} + size - 1;
    for (int32_t i = 0; i < length; i += walk.step) {
        uint32_t c = text_char(walk, i);
        if ((c & 0xFF) == 10) {
            baseline += lh;
            pen = margin_x;
            continue;
        }
        if ((c & 0xFF) == 13) continue;
        int64_t advance = 0;
        if (!text_load_glyph(face, c, advance_factor, &advance)) continue;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0 &&
            face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
            text_draw_glyph(face->glyph->bitmap, pen, baseline, margin_y, face->glyph->bitmap_left,
                            face->glyph->bitmap_top, picture);
        pen += advance;
    }
    return 0;
}

} // namespace tv
