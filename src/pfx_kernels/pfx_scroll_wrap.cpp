#include "pfx_kernels/pfx_scroll_wrap.h"

#include <cstring>

#include "base/startup_state.h"

namespace tv {

void pfx_scroll_wrap(uint32_t* dst, const uint32_t* src, int32_t x, int32_t y) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    // Offsets outside the frame are brought into it, so no row is read past its end.
    x %= w;
    if (x < 0) x += w;
    y %= h;
    if (y < 0) y += h;
    for (int32_t j = 0; j < h; ++j) {
        const uint32_t* row = src + int64_t{(j + y) % h} * w;
        uint32_t* out = dst + int64_t{j} * w;
        // Columns x..W-1 take source columns 0..W-1-x, columns 0..x-1 the last x source columns.
        std::memcpy(out + x, row, static_cast<size_t>(w - x) * 4);
        std::memcpy(out, row + (w - x), static_cast<size_t>(x) * 4);
    }
}

} // namespace tv
