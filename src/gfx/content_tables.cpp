#include "gfx/content_tables.h"

namespace tv {

void gfx_make_coltab(uint8_t* out) {
    for (int r = 0; r < 256; ++r)
        for (int v = 0; v < 256; ++v) {
            int t = v * r / 127;
            out[r * 256 + v] = static_cast<uint8_t>(t > 255 ? 255 : t);
        }
}

void gfx_make_dot_colours(uint32_t* out) {
    // Eight hues around the colour circle at four brightnesses, brightest first; the last is white-ish.
    static const uint8_t HUES[8][3] = {{255, 255, 255}, {255, 64, 32},  {255, 176, 32}, {240, 240, 64},
                                       {64, 255, 96},   {48, 208, 255}, {80, 96, 255},  {224, 80, 255}};
    static const int LEVELS[4] = {256, 192, 136, 88};
    for (int i = 0; i < 32; ++i) {
        const uint8_t* h = HUES[i % 8];
        int l = LEVELS[i / 8];
        uint32_t r = h[0] * l >> 8, g = h[1] * l >> 8, b = h[2] * l >> 8;
        out[i] = (r << 16) | (g << 8) | b;
    }
}

} // namespace tv
