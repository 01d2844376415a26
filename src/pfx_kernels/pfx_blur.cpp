#include "pfx_kernels/pfx_blur.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/mem.h"
#include "base/startup_state.h"
#include "gfx/pixel_forms.h"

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

// The edges of a row box: the first h and the last h + 1 outputs mirror the inside.
void mirror_row_edges(FrameSlot* slot, int32_t s) {
    const int32_t w = FRAME_WIDTH, h = s / 2;
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* row = *slot + y * w;
        if (s > 1)
            for (int32_t k = 0; k < h; ++k) row[h - 1 - k] = row[h + k];
        for (int32_t k = 0; k <= h; ++k) row[w - h - 1 + k] = row[w - h - 2 - k];
    }
}

// The edges of a column box: the first h and the last h + 1 rows mirror the inside.
void mirror_column_edges(FrameSlot* slot, int32_t s) {
    const int32_t hgt = FRAME_HEIGHT, h = s / 2;
    const int64_t w = FRAME_WIDTH;
    uint32_t* f = *slot;
    const size_t row_bytes = static_cast<size_t>(w) * 4;
    for (int32_t i = 0; i < h; ++i) std::memcpy(f + i * w, f + (s - 1 - i) * w, row_bytes);
    for (int32_t i = 0; i <= h; ++i)
        std::memmove(f + (hgt - 1 - i) * w, f + (hgt - 1 - s + i) * w, row_bytes);
}

// floor(sum / s) of the four bytes' sums of a box at once, packed back into a pixel (the fourth byte
// 0). In single floats (sum + 1/2) / s lies at least 1/(2 s) from an integer, while the two roundings of
// the reciprocal and the product move it by at most 256 x 2^-23: below that distance for boxes below
// 4096 and sums below 2^20, so the truncation is the exact floor (every such box and sum was checked).
struct Divide {
    __m128 inv;
    explicit Divide(int32_t s) : inv(_mm_set1_ps(1.0f / static_cast<float>(s))) {}
    uint32_t operator()(__m128i sum) const {
        const __m128 q = _mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(sum), _mm_set1_ps(0.5f)), inv);
        const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(q), _mm_setzero_si128());
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) & 0x00FFFFFFu;
    }
};

// The four bytes of a pixel as 32-bit lanes.
inline __m128i lanes(uint32_t p) {
    const __m128i z = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(p)), z), z);
}

// The fast rows: box_line with the four sums in one vector and the division by a multiply.
void box_rows_fast(const uint32_t* src, uint32_t* dst, int32_t w, int32_t rows, int32_t s) {
    const Divide div(s);
    const int32_t h = s / 2;
    for (int64_t y = 0; y < rows; ++y) {
        const uint32_t* in = src + y * w;
        uint32_t* out = dst + y * w;
        __m128i sum = _mm_setzero_si128();
        for (int32_t i = 0; i < s; ++i) sum = _mm_add_epi32(sum, lanes(in[i]));
        for (int32_t x0 = 0; x0 <= w - s - 1; ++x0) {
            out[x0 + h] = div(sum);
            sum = _mm_add_epi32(sum, _mm_sub_epi32(lanes(in[x0 + s]), lanes(in[x0])));
        }
    }
}

// The fast columns: all columns' sums kept side by side and moved down a row at a time, so the frame
// is read along its rows.
void box_columns_fast(const uint32_t* src, uint32_t* dst, int32_t w, int32_t rows, int32_t s) {
    const Divide div(s);
    const int32_t h = s / 2;
    std::vector<__m128i> sums(size_t(w), _mm_setzero_si128());
    __m128i* sum = sums.data();
    for (int32_t i = 0; i < s; ++i) {
        const uint32_t* in = src + int64_t{i} * w;
        for (int32_t x = 0; x < w; ++x) sum[x] = _mm_add_epi32(sum[x], lanes(in[x]));
    }
    for (int32_t y0 = 0; y0 <= rows - s - 1; ++y0) {
        uint32_t* out = dst + int64_t{y0 + h} * w;
        const uint32_t* add = src + int64_t{y0 + s} * w;
        const uint32_t* sub = src + int64_t{y0} * w;
        for (int32_t x = 0; x < w; ++x) {
            out[x] = div(sum[x]);
            sum[x] = _mm_add_epi32(sum[x], _mm_sub_epi32(lanes(add[x]), lanes(sub[x])));
        }
    }
}

} // namespace

void pfx_blur_h(FrameSlot* slot, int32_t size, int32_t channel) {
    const int32_t w = FRAME_WIDTH, s = fit(size, w);
    if (s < 1 || channel < 0 || channel >= CHANNEL_COUNT) return;
    if (pixel_form() == FORM_SCALAR)
        for (int64_t y = 0; y < FRAME_HEIGHT; ++y)
            box_line(*slot + y * w, CHANNEL_SCRATCH[channel] + y * w, 1, w, s);
    else
        box_rows_fast(*slot, CHANNEL_SCRATCH[channel], w, FRAME_HEIGHT, s);
    mem_swap(slot, &CHANNEL_SCRATCH[channel]);
    mirror_row_edges(slot, s);
}

void pfx_blur_v(FrameSlot* slot, int32_t size, int32_t channel) {
    const int32_t hgt = FRAME_HEIGHT, s = fit(size, hgt);
    if (s < 1 || channel < 0 || channel >= CHANNEL_COUNT) return;
    const int64_t w = FRAME_WIDTH;
    if (pixel_form() == FORM_SCALAR)
        for (int64_t x = 0; x < w; ++x) box_line(*slot + x, CHANNEL_SCRATCH[channel] + x, w, hgt, s);
    else
        box_columns_fast(*slot, CHANNEL_SCRATCH[channel], FRAME_WIDTH, hgt, s);
    mem_swap(slot, &CHANNEL_SCRATCH[channel]);
    mirror_column_edges(slot, s);
}

void pfx_blur_hv(FrameSlot* slot, int32_t size, int32_t channel) {
    pfx_blur_h(slot, size, channel);
    pfx_blur_v(slot, size, channel);
}

} // namespace tv
