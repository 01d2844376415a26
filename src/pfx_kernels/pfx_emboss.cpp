/*
 * Builds a relief from the direct neighbours of each inner pixel through a caller's table, then
 * blends it into the frame. The frame is only read until the relief is complete, so no gradient
 * sees a blended pixel.
 */
#include "pfx_kernels/pfx_emboss.h"

#include <algorithm>
#include <cstring>

#include "gfx/packed_ops.h"
#include "pfx_kernels/pfx_blur_neighbour.h"
#include "pfx_kernels/pfx_pixels.h"

namespace tv {

void pfx_emboss(FrameSlot* slot, int32_t channel, const uint8_t* table, int32_t type, int32_t level) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    if (!scratch || !table || w < 3 || h < 3) return;
    uint32_t* relief = *scratch;
    const uint32_t* src = *slot;
    std::memset(relief, 0, static_cast<size_t>(pfx_frame_pixels()) * 4);
    for (int32_t y = 1; y < h - 1; ++y) {
        const uint32_t* p = src + int64_t{y} * w;
        uint32_t* out = relief + int64_t{y} * w;
        for (int32_t x = 1; x < w - 1; ++x) {
            uint32_t v = 0;
            for (int b = 0; b < 3; ++b) {
                // Adding 255 moves each difference into 0..510, which keeps the index inside the
                // 512 x 512 table; equal neighbours give 255 x 512 + 255 = 130815.
                const int32_t across = pfx_byte(p[x - 1], b) - pfx_byte(p[x + 1], b) + 255;
                const int32_t down = pfx_byte(p[x - w], b) - pfx_byte(p[x + w], b) + 255;
                v |= static_cast<uint32_t>(table[down * 512 + across]) << (8 * b);
            }
            out[x] = v;
        }
    }
    switch (type) {
    case 0: mmx_crossfade(*slot, relief, std::clamp(level, 0, 127) * 255 / 127, -1); break;
    case 1: mmx_add(*slot, relief); break;
    case 2: mmx_sub(*slot, relief); break;
    default: break;
    }
    // The relief is 0 along the border, so a crossfade pulls the border towards black; this step
    // then overwrites it, and it runs for an unknown type too.
    pfx_blur_fill_border(*slot, 1);
}

} // namespace tv
