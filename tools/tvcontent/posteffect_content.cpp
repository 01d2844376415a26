// The posteffects' fonts and the emboss light. The font list names three fonts of one bit a pixel (the
// most significant bit leftmost): letters in 8 x 8 cells and in 8 x 16 cells (the program's own 5 x 7
// designs, the tall ones with every row doubled), and round dots in 16 x 16 cells. Each ends in glyphs
// of more and more ink, up to a full cell, so that every brightness finds a glyph. The emboss light is an
// 8-bit 256 x 256 picture of a round light, brightest in the middle.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gfx/bitmap_font_glyphs.h"
#include "tvcontent.h"

namespace tv {

namespace {

constexpr const char* FONT_DIR = "tarvelin/posteffects/font/";
constexpr int32_t SHADES = 4; // quarter, half, three quarters and full cells
constexpr int32_t DOT_GLYPHS = 64;
constexpr int32_t LIGHT_SIDE = 256;

// Whether pixel (x, y) of a shade glyph of `level` quarters is inked: an ordered pattern of 2 x 2 cells.
bool shade_inked(int32_t level, int32_t x, int32_t y) {
    static const int32_t ORDER[2][2] = {{0, 2}, {3, 1}};
    return ORDER[y & 1][x & 1] < level;
}

// The letters in cells 8 wide and `rows` (8 or 16) high: a blank glyph, the 95 designs of characters 32
// to 126 (one column in from the left, every design row repeated rows / 8 times), a single dot, then the
// shades.
std::string letter_font(int32_t rows) {
    const int32_t repeat = rows / 8;
    std::string font;
    auto glyph_row = [&](uint8_t bits) { font.append(size_t(repeat), char(bits)); };
    font.append(size_t(rows), '\0');
    for (const auto& design : GLYPH_ROWS) {
        for (int32_t r = 0; r < 7; ++r) glyph_row(uint8_t(design[r] << 2));
        glyph_row(0);
    }
    // A single dot first: the lightest glyph, which the darkest cells draw.
    for (int32_t y = 0; y < rows; ++y) font.push_back(char(y == rows / 2 ? rows : 0));
    for (int32_t level = 1; level <= SHADES; ++level)
        for (int32_t y = 0; y < rows; ++y) {
            uint8_t bits = 0;
            for (int32_t x = 0; x < 8; ++x)
                if (shade_inked(level, x, y)) bits = uint8_t(bits | (0x80 >> x));
            font.push_back(char(bits));
        }
    return font;
}

// Round dots in 16 x 16 cells: an empty cell, then dots growing to a full one.
std::string dot_font() {
    std::string font;
    const double reach = std::sqrt(2.0) * 8;
    for (int32_t g = 0; g < DOT_GLYPHS; ++g) {
        // From the four middle pixels up to the whole cell.
        const double r = 0.75 + (reach - 0.75) * (g - 1) / (DOT_GLYPHS - 2);
        for (int32_t y = 0; y < 16; ++y) {
            uint32_t bits = 0;
            for (int32_t x = 0; x < 16; ++x)
                if (g > 0 && std::hypot(x - 7.5, y - 7.5) <= r) bits |= 0x8000u >> x;
            font.push_back(char(bits >> 8));
            font.push_back(char(bits & 0xFF));
        }
    }
    return font;
}

std::string emboss_light() {
    std::vector<uint8_t> light(size_t(LIGHT_SIDE) * LIGHT_SIDE);
    const double centre = (LIGHT_SIDE - 1) / 2.0, radius = LIGHT_SIDE / 2.0;
    for (int32_t y = 0; y < LIGHT_SIDE; ++y)
        for (int32_t x = 0; x < LIGHT_SIDE; ++x) {
            const double d = std::min(std::hypot(x - centre, y - centre) / radius, 1.0);
            light[size_t(y) * LIGHT_SIDE + x] =
                uint8_t(std::lround(230.0 * std::cos(d * 1.5707963267948966)));
        }
    return tga_encode_grey(light.data(), LIGHT_SIDE, LIGHT_SIDE);
}

} // namespace

bool content_posteffects(const std::string& pack) {
    const std::string dir = FONT_DIR;
    return content_write(pack, dir + "letters8.fnt", letter_font(8)) &&
           content_write(pack, dir + "dots16.fnt", dot_font()) &&
           content_write(pack, dir + "letters8x16.fnt", letter_font(16)) &&
           content_write(pack, dir + "list.txt",
                         "letters8.fnt 8x8\ndots16.fnt 16x16\nletters8x16.fnt 8x16\n") &&
           content_write(pack, "tarvelin/posteffects/emboss_light_.tga", emboss_light());
}

} // namespace tv
