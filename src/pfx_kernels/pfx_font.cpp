/*
 * Redraws the frame cell by cell: one template averages a cell's colour bytes, turns the means
 * into glyph indices through the map, and masks the mean colour with the glyph's bits. The public
 * functions only choose the cell size and the luma or per-byte form. No state is kept between
 * cells, and since each cell reads and writes only its own pixels, the work can be done in place.
 */
#include "pfx_kernels/pfx_font.h"

#include "pfx_kernels/pfx_pixels.h"

namespace tv {

namespace {

// Row i of glyph g, as many bits as the cell is wide, the leftmost pixel in the top bit.
template <int CW, int CH> inline uint32_t glyph_row(const uint8_t* glyphs, int32_t g, int32_t i) {
    constexpr int BYTES = CW / 8;
    // A glyph takes CH rows of BYTES bytes: for 16 x 16 cells, row 3 of glyph 2 starts at byte (2
    // x 16 + 3) x 2 = 70.
    const uint8_t* row = glyphs + (int64_t{g} * CH + i) * BYTES;
    return BYTES == 2 ? uint32_t{row[0]} << 8 | row[1] : row[0];
}

// All ones where bit `bit` of a glyph row is set, else 0.
inline uint32_t set_mask(uint32_t bits, int32_t bit) {
    return 0u - (bits >> bit & 1);
}

template <int CW, int CH, bool RGB>
void font_cells(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* map) {
    if (!glyphs || !map) return;
    // The shift divides by the pixel count of the cell: 256, 128 or 64 pixels give 8, 7 or 6. A
    // new cell size needs a power-of-two count and its own case here.
    constexpr int SHIFT = CW * CH == 256 ? 8 : CW * CH == 128 ? 7 : 6;
    const int64_t w = FRAME_WIDTH;
    const int32_t cols = FRAME_WIDTH / CW, rows = FRAME_HEIGHT / CH;
    for (int32_t cy = 0; cy < rows; ++cy)
        for (int32_t cx = 0; cx < cols; ++cx) {
            uint32_t* cell = pixels + int64_t{cy} * CH * w + int64_t{cx} * CW;
            int32_t sum[3] = {0, 0, 0};
            // The whole cell is summed before any of its pixels is written, because the drawing
            // below overwrites the same memory.
            for (int32_t i = 0; i < CH; ++i)
                for (int32_t j = 0; j < CW; ++j)
                    for (int b = 0; b < 3; ++b) sum[b] += pfx_byte(cell[i * w + j], b);
            // A full 16 x 16 cell sums to at most 256 x 255 = 65280, and 65280 >> 8 = 255, so a
            // mean is a valid index into the 256-entry map.
            const int32_t mean[3] = {sum[0] >> SHIFT, sum[1] >> SHIFT, sum[2] >> SHIFT};
            if constexpr (!RGB) {
                const int32_t g = map[(mean[0] + mean[1] + mean[2]) / 3];
                const uint32_t ink = pfx_bgr(mean[0], mean[1], mean[2]);
                for (int32_t i = 0; i < CH; ++i) {
                    const uint32_t bits = glyph_row<CW, CH>(glyphs, g, i);
                    // Column 0 tests the highest bit of the row, bit 15 in a 16-wide cell and bit
                    // 7 in an 8-wide one.
                    for (int32_t j = 0; j < CW; ++j) cell[i * w + j] = ink & set_mask(bits, CW - 1 - j);
                }
            } else {
                const int32_t g[3] = {map[mean[0]], map[mean[1]], map[mean[2]]};
                // Each mean is moved to its own byte position first, so the three masked inks can
                // be joined with OR without touching each other.
                const uint32_t ink[3] = {static_cast<uint32_t>(mean[0]), static_cast<uint32_t>(mean[1]) << 8,
                                         static_cast<uint32_t>(mean[2]) << 16};
                for (int32_t i = 0; i < CH; ++i) {
                    const uint32_t b0 = glyph_row<CW, CH>(glyphs, g[0], i),
                                   b1 = glyph_row<CW, CH>(glyphs, g[1], i),
                                   b2 = glyph_row<CW, CH>(glyphs, g[2], i);
                    uint32_t* px = cell + i * w;
                    for (int32_t j = 0; j < CW; ++j) {
                        const int32_t bit = CW - 1 - j;
                        px[j] = (px[j] & 0xFF000000u) | (ink[0] & set_mask(b0, bit)) |
                                (ink[1] & set_mask(b1, bit)) | (ink[2] & set_mask(b2, bit));
                    }
                }
            }
        }
}

} // namespace

void pfx_font16_luma(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* map) {
    font_cells<16, 16, false>(pixels, glyphs, map);
}
void pfx_font8_luma(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* map) {
    font_cells<8, 8, false>(pixels, glyphs, map);
}
void pfx_font8x16_luma(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* map) {
    font_cells<8, 16, false>(pixels, glyphs, map);
}
void pfx_font16_rgb(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* map) {
    font_cells<16, 16, true>(pixels, glyphs, map);
}
void pfx_font8_rgb(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* map) {
    font_cells<8, 8, true>(pixels, glyphs, map);
}
void pfx_font8x16_rgb(uint32_t* pixels, const uint8_t* glyphs, const uint8_t* map) {
    font_cells<8, 16, true>(pixels, glyphs, map);
}

} // namespace tv
