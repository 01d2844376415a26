#include "pfx_kernels/pfx_blur.h"

#include <algorithm>
#include <cstring>

#include "base/mem.h"
#include "base/startup_state.h"

namespace tv {

namespace {
struct Sums {
    uint32_t b = 0, g = 0, r = 0;
    void add(uint32_t p) {
        b += p & 0xFF;
        g += (p >> 8) & 0xFF;
        r += (p >> 16) & 0xFF;
    }
    void sub(uint32_t p) {
        b -= p & 0xFF;
        g -= (p >> 8) & 0xFF;
        r -= (p >> 16) & 0xFF;
    }
    uint32_t mean(uint32_t s) const { return (r / s) << 16 | (g / s) << 8 | (b / s); }
};

// The running box along `count` samples spaced `step` apart: outputs at h .. count - s - 1 + h.
void box_line(const uint32_t* src, uint32_t* dst, int64_t step, int32_t count, int32_t s) {
    Sums sum;
    for (int32_t i = 0; i < s; ++i) sum.add(src[i * step]);
    const int32_t h = s / 2;
    for (int32_t x0 = 0; x0 <= count - s - 1; ++x0) {
        dst[(x0 + h) * step] = sum.mean(static_cast<uint32_t>(s));
        sum.add(src[(x0 + s) * step]);
        sum.sub(src[x0 * step]);
    }
}

// A box must leave a mirrored edge inside the frame: at most extent - 2 samples.
int32_t fit(int32_t size, int32_t extent) {
    return std::min(size, extent - 2);
}
} // namespace

void pfx_blur_h(FrameSlot* slot, int32_t size, int32_t channel) {
    const int32_t w = FRAME_WIDTH, s = fit(size, w);
    if (s < 1 || channel < 0 || channel >= CHANNEL_COUNT) return;
    const int32_t h = s / 2;
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y)
        box_line(*slot + y * w, CHANNEL_SCRATCH[channel] + y * w, 1, w, s);
    mem_swap(slot, &CHANNEL_SCRATCH[channel]);
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* row = *slot + y * w;
        if (s > 1)
            for (int32_t k = 0; k < h; ++k) row[h - 1 - k] = row[h + k];
        for (int32_t k = 0; k <= h; ++k) row[w - h - 1 + k] = row[w - h - 2 - k];
    }
}

void pfx_blur_v(FrameSlot* slot, int32_t size, int32_t channel) {
    const int32_t hgt = FRAME_HEIGHT, s = fit(size, hgt);
    if (s < 1 || channel < 0 || channel >= CHANNEL_COUNT) return;
    const int64_t w = FRAME_WIDTH;
    const int32_t h = s / 2;
    for (int64_t x = 0; x < w; ++x) box_line(*slot + x, CHANNEL_SCRATCH[channel] + x, w, hgt, s);
    mem_swap(slot, &CHANNEL_SCRATCH[channel]);
    uint32_t* f = *slot;
    const size_t row_bytes = static_cast<size_t>(w) * 4;
    for (int32_t i = 0; i < h; ++i) std::memcpy(f + i * w, f + (s - 1 - i) * w, row_bytes);
    for (int32_t i = 0; i <= h; ++i)
        std::memmove(f + (hgt - 1 - i) * w, f + (hgt - 1 - s + i) * w, row_bytes);
}

void pfx_blur_hv(FrameSlot* slot, int32_t size, int32_t channel) {
    pfx_blur_h(slot, size, channel);
    pfx_blur_v(slot, size, channel);
}

} // namespace tv
