/*
 * Tabulates a cell size for each brightness, then lets each output pixel fetch the corner of its
 * own cell from the unchanged source. Neighbours of different brightness may therefore use
 * different grids.
 */
#include "pfx_kernels/pfx_luma_pixel.h"

#include "pfx_kernels/pfx_pixels.h"

namespace tv {

void pfx_luma_pixel(FrameSlot* slot, int32_t channel, int32_t dark, int32_t level) {
    int32_t cell[768];
    pfx_level_ramp(cell, 768, 767, dark, level, 1);
    const int32_t w = FRAME_WIDTH;
    pfx_scratch_rows(slot, channel, [&](const uint32_t* src, uint32_t* out, int32_t y) {
        const uint32_t* row = src + int64_t{y} * w;
        for (int32_t x = 0; x < w; ++x) {
            // The sum reaches 765, inside the 768 entries. The size must be at least 1, as it
            // divides x and y below.
            const int32_t e = cell[pfx_sum3(row[x])];
            // At dark 1, level 255 and sum 383, e is 128, so x = 300 reads column 256.
            out[x] = src[int64_t{y - y % e} * w + (x - x % e)];
        }
    });
}

void pfx_luma_pixel_rgb(FrameSlot* slot, int32_t channel, int32_t dark, int32_t level) {
    int32_t cell[256];
    pfx_level_ramp(cell, 256, 255, dark, level, 1);
    const int32_t w = FRAME_WIDTH;
    pfx_scratch_rows(slot, channel, [&](const uint32_t* src, uint32_t* out, int32_t y) {
        const uint32_t* row = src + int64_t{y} * w;
        for (int32_t x = 0; x < w; ++x) {
            uint32_t result = row[x] & 0xFF000000u;
            for (int b = 0; b < 3; ++b) {
                const int32_t e = cell[pfx_byte(row[x], b)];
                // The three bytes can come from three different source pixels, so only byte b of
                // this one is used.
                const uint32_t from = src[int64_t{y - y % e} * w + (x - x % e)];
                result |= from & (0xFFu << (8 * b));
            }
            out[x] = result;
        }
    });
}

} // namespace tv
