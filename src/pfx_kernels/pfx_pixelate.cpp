#include "pfx_kernels/pfx_pixelate.h"

#include <algorithm>

#include "base/startup_state.h"

namespace tv {

void pfx_pixelate_block(uint8_t* start, int32_t width, int32_t height, int32_t threshold) {
    if (width <= 0 || height <= 0) return;
    const int64_t pitch = int64_t{FRAME_WIDTH} * 4;
    int32_t sum = 0, lo = 255, hi = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = start + y * pitch;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t v = p[4 * x];
            sum += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    const int32_t range = hi - lo;
    if (threshold < range && width > 2) {
        const int32_t w2 = width / 2, h2 = height / 2;
        pfx_pixelate_block(start, w2, h2, threshold);
        pfx_pixelate_block(start + 4 * w2, w2, h2, threshold);
        pfx_pixelate_block(start + h2 * pitch, w2, h2, threshold);
        pfx_pixelate_block(start + h2 * pitch + 4 * w2, w2, h2, threshold);
        return;
    }
    if (width == 2 && range > 64) return;
    const int32_t mean = sum / (width * height);
    const uint8_t fill = static_cast<uint8_t>(mean), edge = static_cast<uint8_t>(std::min(2 * mean, 255));
    const bool edged = height >= 4;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* p = start + y * pitch;
        const bool edge_row = edged && (y == 0 || y == height - 1);
        for (int32_t x = 0; x < width; ++x) p[4 * x] = edge_row ? edge : fill;
        if (edged) p[0] = p[4 * (width - 1)] = edge;
    }
}

void pfx_pixelate_interpol(uint32_t* pixels, int32_t threshold) {
    const int32_t bw = FRAME_WIDTH / 4, bh = FRAME_HEIGHT / 4;
    uint8_t* base = reinterpret_cast<uint8_t*>(pixels);
    for (int32_t by = 0; by < 4; ++by)
        for (int32_t bx = 0; bx < 4; ++bx) {
            uint8_t* block = base + (int64_t{by} * bh * FRAME_WIDTH + int64_t{bx} * bw) * 4;
            for (int b = 0; b < 3; ++b) pfx_pixelate_block(block + b, bw, bh, threshold);
        }
}

} // namespace tv
