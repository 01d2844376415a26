#include "pfx_kernels/pfx_blur.h"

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

// floor(sum / s) for the sums of a box, by a multiply: with m = floor(2^40 / s) + 1 the error term
// sum x (m s - 2^40) stays below 2^40 for sums below 2^20 and boxes below 2^12, so the floor is exact.
struct Divide {
    uint64_t m;
    explicit Divide(int32_t s) : m((uint64_t{1} << 40) / static_cast<uint64_t>(s) + 1) {}
    uint32_t operator()(uint32_t sum) const { return static_cast<uint32_t>((sum * m) >> 40); }
};

// The fast rows: box_line with the division by a multiply.
void box_rows_fast(const uint32_t* src, uint32_t* dst, int32_t w, int32_t rows, int32_t s) {
    const Divide div(s);
    const int32_t h = s / 2;
    for (int64_t y = 0; y < rows; ++y) {
        const uint32_t* in = src + y * w;
        uint32_t* out = dst + y * w;
        Sums sum;
        for (int32_t i = 0; i < s; ++i) sum.add(in[i]);
        for (int32_t x0 = 0; x0 <= w - s - 1; ++x0) {
            out[x0 + h] = div(sum.r) << 16 | div(sum.g) << 8 | div(sum.b);
            sum.add(in[x0 + s]);
            sum.sub(in[x0]);
        }
    }
}

// The fast columns: all columns' sums kept side by side and moved down a row at a time, so the frame
// is read along its rows.
void box_columns_fast(const uint32_t* src, uint32_t* dst, int32_t w, int32_t rows, int32_t s) {
    const Divide div(s);
    const int32_t h = s / 2;
    std::vector<uint32_t> sums(size_t(w) * 3, 0);
    uint32_t* sb = sums.data();
    uint32_t* sg = sb + w;
    uint32_t* sr = sg + w;
    for (int32_t i = 0; i < s; ++i) {
        const uint32_t* in = src + int64_t{i} * w;
        for (int32_t x = 0; x < w; ++x) {
            sb[x] += in[x] & 0xFF;
            sg[x] += (in[x] >> 8) & 0xFF;
            sr[x] += (in[x] >> 16) & 0xFF;
        }
    }
    for (int32_t y0 = 0; y0 <= rows - s - 1; ++y0) {
        uint32_t* out = dst + int64_t{y0 + h} * w;
        const uint32_t* add = src + int64_t{y0 + s} * w;
        const uint32_t* sub = src + int64_t{y0} * w;
        for (int32_t x = 0; x < w; ++x) {
            out[x] = div(sr[x]) << 16 | div(sg[x]) << 8 | div(sb[x]);
            sb[x] += (add[x] & 0xFF) - (sub[x] & 0xFF);
            sg[x] += ((add[x] >> 8) & 0xFF) - ((sub[x] >> 8) & 0xFF);
            sr[x] += ((add[x] >> 16) & 0xFF) - ((sub[x] >> 16) & 0xFF);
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
