#include "pfx_kernels/pfx_colour.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/work_share.h"
#include "gfx/blend.h"
#include "gfx/pixel_forms.h"
#include "pfx_kernels/pfx_pixels.h"

namespace tv {

void pfx_hue_rotate(uint32_t* pixels, int32_t level, int32_t count) {
    if (level < 0 || level >= 384 || !ColtabTable) return;
    const int64_t n = count == -1 ? pfx_frame_pixels() : count;
    const int32_t m = level & 127, third = level >> 7;
    const uint8_t* keep = ColtabTable + (127 - m) * 256;
    const uint8_t* take = ColtabTable + m * 256;
    work_share(n, 64, [&](int64_t first, int64_t count) {
        for (int64_t i = first; i < first + count; ++i) {
            const uint32_t p = pixels[i];
            const int32_t b = pfx_byte(p, 0), g = pfx_byte(p, 1), r = pfx_byte(p, 2);
            int32_t nr, ng, nb;
            if (third == 0) {
                nr = keep[r] + take[g], ng = keep[g] + take[b], nb = keep[b] + take[r];
            } else if (third == 1) {
                nr = keep[g] + take[b], ng = keep[b] + take[r], nb = keep[r] + take[g];
            } else {
                nr = keep[b] + take[r], ng = keep[r] + take[g], nb = keep[g] + take[b];
            }
            pixels[i] = (p & 0xFF000000u) | pfx_bgr(nb, ng, nr);
        }
    });
}

void pfx_modulo(uint32_t* pixels) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    // Triangle ramps, built for this call; the middle row of an odd height keeps 0.
    std::vector<int32_t> xs(w, 0), ys(h, 0);
    for (int32_t i = 0; i < w / 2; ++i) xs[i] = xs[w - 1 - i] = 255 * i / (w / 2 - 1);
    for (int32_t i = 0; i < h / 2; ++i) ys[i] = ys[h - 1 - i] = 255 * i / (h / 2 - 1);
    // Ramp value a mod byte v at 256 a + v, with 0 for v = 0: blue and green need no division.
    std::vector<uint8_t> mod(256 * 256, 0);
    for (int32_t a = 0; a < 256; ++a)
        for (int32_t v = 1; v < 256; ++v) mod[a * 256 + v] = static_cast<uint8_t>(a % v);
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* row = pixels + int64_t{y} * w;
        const int32_t ry = ys[y];
        const uint8_t* mod_y = mod.data() + ry * 256;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const int32_t b = pfx_byte(p, 0), g = pfx_byte(p, 1), r = pfx_byte(p, 2);
            row[x] = (p & 0xFF000000u) | pfx_bgr(mod_y[b], mod[xs[x] * 256 + g], r ? ry * xs[x] % r : 0);
        }
    }
}

void pfx_nega(uint32_t* pixels) {
    const int64_t n = pfx_frame_pixels();
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(pixels + i);
        _mm_storeu_si128(p, _mm_xor_si128(_mm_loadu_si128(p), mask));
    }
    for (; i < n; ++i) pixels[i] ^= 0x00FFFFFFu;
}

namespace {

// pfx_gray_avg row by row (the grey frame still left in the second scratch), without the clear: blue's writer
// of cell j is the rightmost pixel x whose run starts at or before j (a running maximum over the run starts),
// written when the run reaches j (j <= x); red keeps the model's stack of candidates.
void gray_avg_fast(const uint32_t* src, uint32_t* dst, uint32_t* grey, int32_t w, int32_t h,
                   const int32_t* reach) {
    std::vector<int32_t> buffer(size_t(w) * 4 + 1);
    int32_t* g = buffer.data();
    int32_t* spread = g + w;
    int32_t* last_from = spread + w; // w + 1 entries: the last one takes the pixels without a run
    int32_t* open_x = last_from + w + 1;
    std::vector<int32_t> open_reach(size_t(w) + 1);
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* row = src + int64_t{y} * w;
        uint32_t* out = dst + int64_t{y} * w;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = row[x];
            g[x] = static_cast<int32_t>(((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3);
            grey[int64_t{y} * w + x] = static_cast<uint32_t>(g[x]);
            spread[x] = reach[g[x]];
            last_from[x] = -1;
        }
        for (int32_t x = 0; x < w; ++x) {
            const int32_t s = spread[x];
            last_from[s >= 1 ? std::max(x - s, 0) : w] = x;
        }
        int32_t writer = -1;
        for (int32_t j = 0; j < w - 1; ++j) {
            writer = std::max(writer, last_from[j]);
            out[j] = writer >= j ? static_cast<uint32_t>(g[writer]) : 0u;
        }
        out[w - 1] = 0;
        int32_t top = 0;
        for (int32_t j = 1; j <= w - 2; ++j) {
            const int32_t x = j - 1, s = spread[x];
            if (s >= 2) {
                const int32_t r = std::min(x + s - 1, w - 2);
                while (top > 0 && open_reach[top - 1] <= r) --top;
                open_x[top] = x, open_reach[top++] = r;
            }
            while (top > 0 && open_reach[top - 1] < j) --top;
            if (top > 0) out[j] |= static_cast<uint32_t>(g[open_x[top - 1]]) << 16;
        }
    }
}

} // namespace

void pfx_gray_avg(FrameSlot* slot, int32_t channel, int32_t level) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    if (!scratch || !CHANNEL_SCRATCH2[channel]) return;
    if (pixel_form() != FORM_SCALAR) {
        int32_t reach[256];
        for (int32_t g = 0; g < 256; ++g) reach[g] = level * g / 255;
        gray_avg_fast(*slot, *scratch, CHANNEL_SCRATCH2[channel], FRAME_WIDTH, FRAME_HEIGHT, reach);
        pfx_exchange(slot, scratch);
        return;
    }
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    uint32_t* grey = CHANNEL_SCRATCH2[channel];
    const uint32_t* src = *slot;
    const int64_t n = pfx_frame_pixels();
    int32_t third[766], reach[256];
    for (int32_t k = 0; k < 766; ++k) third[k] = k / 3;
    for (int32_t g = 0; g < 256; ++g) reach[g] = level * g / 255;
    for (int64_t i = 0; i < n; ++i) grey[i] = static_cast<uint32_t>(third[pfx_sum3(src[i])]);
    std::memset(*scratch, 0, static_cast<size_t>(n) * 4);
    // Pixel x reaches s = level x g / 255: its blue byte goes to x - s .. x, its red byte to
    // x + 1 .. x + s - 1, both short of the last column; a later pixel of the row wins.
    std::vector<int32_t> spread(w);
    struct Writer {
        int32_t x, reach;
    };
    std::vector<Writer> open;
    open.reserve(w);
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* g = grey + int64_t{y} * w;
        uint32_t* out = *scratch + int64_t{y} * w;
        for (int32_t x = 0; x < w; ++x) spread[x] = reach[g[x]];
        // Blue: walking from the right, the cells taken so far form one run [low, x]; a pixel fills only
        // the cells left of that run.
        int32_t low = w - 1;
        for (int32_t x = w - 1; x >= 0; --x) {
            const int32_t s = spread[x];
            if (s < 1) continue;
            const int32_t from = std::max(x - s, 0);
            for (int32_t j = std::min({x, w - 2, low - 1}); j >= from; --j) out[j] = g[x];
            low = std::min(low, from);
        }
        // Red: walking from the left, the writer of cell j is the rightmost earlier pixel whose reach
        // covers j; a stack keeps the candidates, each reaching farther than the one above it.
        open.clear();
        for (int32_t j = 1; j <= w - 2; ++j) {
            const int32_t x = j - 1, s = spread[x];
            if (s >= 2) {
                const int32_t r = std::min(x + s - 1, w - 2);
                while (!open.empty() && open.back().reach <= r) open.pop_back();
                open.push_back({x, r});
            }
            while (!open.empty() && open.back().reach < j) open.pop_back();
            if (!open.empty()) out[j] |= g[open.back().x] << 16;
        }
    }
    pfx_exchange(slot, scratch);
}

} // namespace tv
