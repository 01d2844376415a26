/*
 * Resamples a rectangle over the frame, blends opposite frame edges, and moves single colour bytes
 * along a row. The stretch builds its picture in the scratch frame, while the tiling works in
 * place and depends on the order of its writes. The two row functions share one wrapping of the
 * offset, so negative and oversized offsets are accepted.
 */
#include "pfx_kernels/pfx_geometry.h"

#include <algorithm>

#include "pfx_kernels/pfx_pixels.h"

namespace tv {

namespace {

// n brought into 0..w-1.
int32_t wrap(int32_t n, int32_t w) {
    // The remainder keeps the sign of n: for w = 10, n = -3 stays -3 here and becomes 7 below.
    n %= w;
    return n < 0 ? n + w : n;
}

// Colour bytes (a x wa + b x wb) >> 24, the fourth byte of keep; wa + wb stays at most 0xFF0000, so the
// sums fit 32 bits.
inline uint32_t blend24(uint32_t a, uint32_t wa, uint32_t b, uint32_t wb, uint32_t keep) {
    uint32_t out = keep & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        // The full weight is 0xFF0000, not 2^24, so a byte is scaled by 255 / 256 even when it is
        // taken alone: 200 becomes 199.
        const uint32_t v = (wa * uint32_t(pfx_byte(a, i)) + wb * uint32_t(pfx_byte(b, i))) >> 24;
        out |= v << (8 * i);
    }
    return out;
}

} // namespace

void pfx_stretch_rect(FrameSlot* slot, int32_t channel, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    x0 = std::clamp(x0, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    // The lower bound is the x0 already clamped, so the rectangle keeps at least one column, and a
    // reversed one shrinks to the single column x0.
    x1 = std::clamp(x1, x0, w - 1);
    y1 = std::clamp(y1, y0, h - 1);
    // A rectangle 320 wide on a frame 640 wide gives a step of 32768, half a pixel, so column 3
    // reads x0 + 1. Rounding the step down keeps the last sample inside the rectangle.
    const int64_t row_step = (int64_t{y1 - y0 + 1} << 16) / h, col_step = (int64_t{x1 - x0 + 1} << 16) / w;
    int32_t cols[FRAME_WIDTH_MAX];
    for (int32_t j = 0; j < w; ++j)
        cols[j] = static_cast<int32_t>(((int64_t{x0} << 16) + j * col_step) >> 16);
    pfx_scratch_rows(slot, channel, [&](const uint32_t* src, uint32_t* out, int32_t i) {
        const uint32_t* row = src + (((int64_t{y0} << 16) + i * row_step) >> 16) * w;
        for (int32_t j = 0; j < w; ++j) out[j] = row[cols[j]];
    });
}

void pfx_tile(uint32_t* pixels, int32_t n) {
    if (n < 1) return;
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const uint32_t full = 0xFF0000u, step = full / uint32_t(n);
    const int64_t across = std::min<int64_t>(n, w), down = std::min<int64_t>(n, h);
    for (int64_t y = 0; y < h; ++y) {
        uint32_t* row = pixels + y * w;
        for (int64_t i = 0; i < across; ++i) {
            const uint32_t wa = uint32_t(i) * step, wb = full - wa;
            uint32_t& p = row[w - 1 - i];
            uint32_t& r = row[i];
            // The right pixel is blended first and the left one then uses the new value. At i = 0
            // wa is 0, so both edge columns end up with nearly the left colour; further in, each
            // pixel keeps more of its own.
            p = blend24(r, wb, p, wa, p);
            r = blend24(p, wb, r, wa, r);
        }
    }
    // The rows are blended after the columns and over the full width, so the corners go through
    // both passes.
    for (int64_t i = 0; i < down; ++i) {
        const uint32_t wt = uint32_t(i) * step, wb = full - wt;
        uint32_t* top = pixels + i * w;
        uint32_t* bottom = pixels + (h - 1 - i) * w;
        for (int64_t x = 0; x < w; ++x) {
            top[x] = blend24(top[x], wt, bottom[x], wb, top[x]);
            bottom[x] = blend24(top[x], wb, bottom[x], wt, bottom[x]);
        }
    }
}

void pfx_row_rotate(const uint8_t* src, uint8_t* dst, int32_t n) {
    const int32_t w = FRAME_WIDTH;
    n = wrap(n, w);
    // Bytes n..w-1 of the source, then 0..n-1.
    for (int32_t k = 0; k < w - n; ++k) dst[4 * k] = src[4 * (k + n)];
    // These bytes come from the start of the source, which the first loop would already have
    // overwritten in a shared row; with n other than 0, source and destination must be separate.
    for (int32_t k = w - n; k < w; ++k) dst[4 * k] = src[4 * (k + n - w)];
}

void pfx_row_channel_shift(const uint8_t* src, uint8_t* dst, int32_t n) {
    const int32_t w = FRAME_WIDTH;
    n = wrap(n, w);
    // The shorter way is taken: for w = 720, an offset of -20 wraps to 700 and moves the row right
    // by 20. Exactly half the width also goes right.
    if (w - n > n) {
        for (int32_t k = 0; k < w - n; ++k) dst[4 * k] = src[4 * (k + n)];
        for (int32_t k = w - n; k < w; ++k) dst[4 * k] = 0;
    } else {
        for (int32_t k = 0; k < w - n; ++k) dst[4 * k] = 0;
        for (int32_t k = 0; k < n; ++k) dst[4 * (w - n + k)] = src[4 * k];
    }
}

} // namespace tv
