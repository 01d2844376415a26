#include "pfx_kernels/pfx_mosaic.h"

#include <algorithm>
#include <cstring>

#include "pfx_kernels/pfx_pixels.h"

namespace tv {

namespace {

// Plain blocks: each whole block takes its top-left pixel.
template <int B> void plain_blocks(uint32_t* f) {
    const int64_t w = FRAME_WIDTH;
    const int32_t bw = FRAME_WIDTH / B, bh = FRAME_HEIGHT / B;
    for (int32_t by = 0; by < bh; ++by)
        for (int32_t bx = 0; bx < bw; ++bx) {
            uint32_t* block = f + int64_t{by} * B * w + int64_t{bx} * B;
            const uint32_t v = block[0];
            for (int32_t r = 0; r < B; ++r) std::fill_n(block + r * w, B, v);
        }
}

// Copies the columns right of the last whole block and the rows below the last whole block row from the
// frame into the scratch, so that they keep their pixels after the exchange.
template <int B> void copy_leftovers(const uint32_t* src, uint32_t* dst) {
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const int64_t cols = w / B * B, rows = h / B * B;
    if (cols < w)
        for (int64_t y = 0; y < rows; ++y)
            std::memcpy(dst + y * w + cols, src + y * w + cols, (w - cols) * 4);
    if (rows < h) std::memcpy(dst + rows * w, src + rows * w, static_cast<size_t>((h - rows) * w) * 4);
}

// The four samples of a block, one pixel each (blue, green and red are used).
struct Corners {
    uint32_t p00, p10, p01, p11;
};

// Writes block (bx, by) of B x B pixels into dst, blending the samples with the weights; the fourth byte
// comes from the source.
template <int B>
void blend_block(const uint32_t* src, uint32_t* dst, int64_t bx, int64_t by, const Corners& c,
                 const uint8_t* weights) {
    constexpr int S = 16 / B;
    const int64_t w = FRAME_WIDTH;
    int32_t v[4][3];
    const uint32_t corner[4] = {c.p00, c.p10, c.p01, c.p11};
    for (int k = 0; k < 4; ++k)
        for (int b = 0; b < 3; ++b) v[k][b] = pfx_byte(corner[k], b);
    for (int32_t r = 0; r < B; ++r) {
        const uint8_t* t0 = weights + (r * S) * 16;
        const uint8_t* t1 = t0 + 256;
        const uint8_t* t2 = t0 + 512;
        const uint8_t* t3 = t0 + 768;
        const int64_t at = (by + r) * w + bx;
        for (int32_t j = 0; j < B; ++j) {
            const int32_t k = j * S;
            const int32_t w0 = t0[k], w1 = t1[k], w2 = t2[k], w3 = t3[k];
            uint32_t out = src[at + j] & 0xFF000000u;
            for (int b = 0; b < 3; ++b)
                out |= static_cast<uint32_t>((v[0][b] * w0 + v[1][b] * w1 + v[2][b] * w2 + v[3][b] * w3) >> 8)
                       << (8 * b);
            dst[at + j] = out;
        }
    }
}

// Mean of each colour byte over an n x n square starting at p.
uint32_t square_mean(const uint32_t* p, int32_t n) {
    const int64_t w = FRAME_WIDTH;
    int32_t sum[3] = {0, 0, 0};
    for (int32_t r = 0; r < n; ++r)
        for (int32_t j = 0; j < n; ++j)
            for (int b = 0; b < 3; ++b) sum[b] += pfx_byte(p[r * w + j], b);
    const int32_t count = n * n;
    return pfx_bgr(sum[0] / count, sum[1] / count, sum[2] / count);
}

// Interpolated blocks: Sample(src, bx, by) gives the four samples of the block at (bx, by).
template <int B, class Sample>
void interpolated_blocks(FrameSlot* slot, int32_t channel, const uint8_t* weights, Sample sample) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    if (!scratch || !weights) return;
    const int32_t bw = FRAME_WIDTH / B, bh = FRAME_HEIGHT / B;
    const uint32_t* src = *slot;
    for (int32_t by = 0; by < bh; ++by)
        for (int32_t bx = 0; bx < bw; ++bx)
            blend_block<B>(src, *scratch, int64_t{bx} * B, int64_t{by} * B, sample(src, bx * B, by * B),
                           weights);
    copy_leftovers<B>(src, *scratch);
    pfx_exchange(slot, scratch);
}

template <int B> Corners corner_samples(const uint32_t* src, int32_t x, int32_t y) {
    const int64_t w = FRAME_WIDTH;
    const int64_t x1 = std::min(x + B, FRAME_WIDTH - 1), y1 = std::min(y + B, FRAME_HEIGHT - 1);
    return {src[y * w + x], src[y * w + x1], src[y1 * w + x], src[y1 * w + x1]};
}

template <int B> Corners quadrant_means(const uint32_t* src, int32_t x, int32_t y) {
    constexpr int Q = B / 2;
    const int64_t w = FRAME_WIDTH;
    const uint32_t* p = src + y * w + x;
    return {square_mean(p, Q), square_mean(p + Q, Q), square_mean(p + Q * w, Q),
            square_mean(p + Q * w + Q, Q)};
}

} // namespace

void pfx_mosaic_weights(uint8_t* table) {
    for (int32_t r = 0; r < 16; ++r)
        for (int32_t j = 0; j < 16; ++j) {
            table[r * 16 + j] = static_cast<uint8_t>(255 * (16 - j) * (16 - r) / 256);
            table[256 + r * 16 + j] = static_cast<uint8_t>(255 * j * (16 - r) / 256);
            table[512 + r * 16 + j] = static_cast<uint8_t>(255 * (16 - j) * r / 256);
            table[768 + r * 16 + j] = static_cast<uint8_t>(255 * j * r / 256);
        }
}

void pfx_mosaic_cells(FrameSlot* slot, int32_t size) {
    if (size <= 1) return;
    const int64_t w = FRAME_WIDTH;
    uint32_t* f = *slot;
    const uint32_t* cell_row = f;
    // The row and column counters restart at 0 on reaching the size: no division per pixel.
    int32_t ry = 0;
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* row = f + y * w;
        if (ry == 0) {
            uint32_t v = 0;
            int32_t cx = 0;
            for (int64_t x = 0; x < w; ++x) {
                if (cx == 0) v = row[x];
                row[x] = v;
                if (++cx == size) cx = 0;
            }
            cell_row = row;
        } else {
            std::memcpy(row, cell_row, static_cast<size_t>(w) * 4);
        }
        if (++ry == size) ry = 0;
    }
}

void pfx_mosaic8(FrameSlot* slot) {
    plain_blocks<8>(*slot);
}
void pfx_mosaic16(FrameSlot* slot) {
    plain_blocks<16>(*slot);
}

void pfx_mosaic8_corners(FrameSlot* slot, int32_t channel, const uint8_t* weights) {
    interpolated_blocks<8>(slot, channel, weights, corner_samples<8>);
}
void pfx_mosaic16_corners(FrameSlot* slot, int32_t channel, const uint8_t* weights) {
    interpolated_blocks<16>(slot, channel, weights, corner_samples<16>);
}
void pfx_mosaic8_means(FrameSlot* slot, int32_t channel, const uint8_t* weights) {
    interpolated_blocks<8>(slot, channel, weights, quadrant_means<8>);
}
void pfx_mosaic16_means(FrameSlot* slot, int32_t channel, const uint8_t* weights) {
    interpolated_blocks<16>(slot, channel, weights, quadrant_means<16>);
}

} // namespace tv
