#include "pfx_kernels/pfx_pixelate.h"

#include <emmintrin.h>

#include <algorithm>
#include <vector>

#include "base/startup_state.h"
#include "gfx/pixel_forms.h"

namespace tv {

namespace {

// The sum, lowest and highest of each colour byte over a block of pixels.
struct BlockStats {
    int32_t sum[3] = {0, 0, 0}, lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
};

BlockStats block_stats(const uint32_t* start, int32_t width, int32_t height, int64_t w) {
    const __m128i z = _mm_setzero_si128();
    __m128i lo = _mm_set1_epi8(-1), hi = z, sum = z;
    BlockStats st;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* p = start + y * w;
        int32_t x = 0;
        for (; x + 4 <= width; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
            lo = _mm_min_epu8(lo, v);
            hi = _mm_max_epu8(hi, v);
            // the bytes of four pixels in 16-bit lanes, two pixels' worth folded, then in 32-bit lanes
            const __m128i pairs = _mm_add_epi16(_mm_unpacklo_epi8(v, z), _mm_unpackhi_epi8(v, z));
            sum =
                _mm_add_epi32(sum, _mm_add_epi32(_mm_unpacklo_epi16(pairs, z), _mm_unpackhi_epi16(pairs, z)));
        }
        for (; x < width; ++x)
            for (int b = 0; b < 3; ++b) {
                const int32_t v = static_cast<int32_t>((p[x] >> (8 * b)) & 0xFF);
                st.sum[b] += v;
                st.lo[b] = std::min(st.lo[b], v);
                st.hi[b] = std::max(st.hi[b], v);
            }
    }
    // the four pixels' lowest and highest bytes folded into the first pixel
    lo = _mm_min_epu8(lo, _mm_srli_si128(lo, 8));
    lo = _mm_min_epu8(lo, _mm_srli_si128(lo, 4));
    hi = _mm_max_epu8(hi, _mm_srli_si128(hi, 8));
    hi = _mm_max_epu8(hi, _mm_srli_si128(hi, 4));
    const uint32_t los = static_cast<uint32_t>(_mm_cvtsi128_si32(lo)),
                   his = static_cast<uint32_t>(_mm_cvtsi128_si32(hi));
    alignas(16) int32_t sums[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sums), sum);
    for (int b = 0; b < 3; ++b) {
        st.sum[b] += sums[b];
        st.lo[b] = std::min<int32_t>(st.lo[b], (los >> (8 * b)) & 0xFF);
        st.hi[b] = std::max<int32_t>(st.hi[b], (his >> (8 * b)) & 0xFF);
    }
    return st;
}

void merge(BlockStats& into, const BlockStats& part) {
    for (int b = 0; b < 3; ++b) {
        into.sum[b] += part.sum[b];
        into.lo[b] = std::min(into.lo[b], part.lo[b]);
        into.hi[b] = std::max(into.hi[b], part.hi[b]);
    }
}

// Whether a block of this size has the four quarters the split visits (none is empty).
bool has_quarters(int32_t width, int32_t height) {
    return width > 2 && height / 2 > 0;
}

// Blocks narrower than this find their figures when the split reaches them, as the model does: below
// it the tree's bookkeeping costs more than the pixels.
constexpr int32_t TREE_WIDTH = 16;

bool in_tree(int32_t width, int32_t height) {
    return has_quarters(width, height) && width >= TREE_WIDTH;
}

// The figures of every block the splits can reach, in a quad tree (block k's quarters are 4k + 1 ..
// 4k + 4), found bottom-up: a block's figures are its quarters' and those of the column and row the
// quarters leave out at odd sizes. The splits never write before they read a block, so figures of
// the untouched picture are those the model finds.
struct BlockTree {
    std::vector<BlockStats> node;
    int64_t w;

    static int64_t nodes(int32_t width, int32_t height) {
        int64_t count = 1, level = 1;
        for (; in_tree(width, height); width /= 2, height /= 2) count += level *= 4;
        return count;
    }

    BlockTree(int32_t width, int32_t height, int64_t pitch)
        : node(static_cast<size_t>(nodes(width, height))), w(pitch) {}

    void build(const uint32_t* start, int32_t width, int32_t height, int64_t k) {
        if (!in_tree(width, height)) {
            node[k] = block_stats(start, width, height, w);
            return;
        }
        const int32_t w2 = width / 2, h2 = height / 2;
        build(start, w2, h2, 4 * k + 1);
        build(start + w2, w2, h2, 4 * k + 2);
        build(start + h2 * w, w2, h2, 4 * k + 3);
        build(start + h2 * w + w2, w2, h2, 4 * k + 4);
        BlockStats st;
        for (int q = 1; q <= 4; ++q) merge(st, node[4 * k + q]);
        if (width > 2 * w2) merge(st, block_stats(start + 2 * w2, width - 2 * w2, 2 * h2, w));
        if (height > 2 * h2) merge(st, block_stats(start + 2 * h2 * w, width, height - 2 * h2, w));
        node[k] = st;
    }

    // pfx_pixelate_block for the colour bytes in `bytes` (bit b for byte b) at once, each splitting or
    // filling by its own figures: those of tree block k, or found here for k < 0.
    void run(uint32_t* start, int32_t width, int32_t height, int32_t threshold, uint32_t bytes, int64_t k) {
        if (width <= 0 || height <= 0 || bytes == 0) return;
        const BlockStats st = k >= 0 ? node[k] : block_stats(start, width, height, w);
        uint32_t split = 0, mask = 0, fill = 0, edge = 0;
        for (int b = 0; b < 3; ++b) {
            if (!(bytes & (1u << b))) continue;
            const int32_t range = st.hi[b] - st.lo[b];
            if (threshold < range && width > 2) {
                split |= 1u << b;
                continue;
            }
            if (width == 2 && range > 64) continue;
            const int32_t mean = st.sum[b] / (width * height);
            mask |= 0xFFu << (8 * b);
            fill |= static_cast<uint32_t>(mean) << (8 * b);
            edge |= static_cast<uint32_t>(std::min(2 * mean, 255)) << (8 * b);
        }
        if (split && has_quarters(width, height)) {
            const int32_t w2 = width / 2, h2 = height / 2;
            const int64_t q = k >= 0 && in_tree(width, height) ? 4 * k : -5;
            run(start, w2, h2, threshold, split, q + 1);
            run(start + w2, w2, h2, threshold, split, q + 2);
            run(start + h2 * w, w2, h2, threshold, split, q + 3);
            run(start + h2 * w + w2, w2, h2, threshold, split, q + 4);
        }
        if (!mask) return;
        const bool edged = height >= 4;
        for (int32_t y = 0; y < height; ++y) {
            uint32_t* p = start + y * w;
            const uint32_t v = edged && (y == 0 || y == height - 1) ? edge : fill;
            for (int32_t x = 0; x < width; ++x) p[x] = (p[x] & ~mask) | v;
            if (edged) {
                p[0] = (p[0] & ~mask) | edge;
                p[width - 1] = (p[width - 1] & ~mask) | edge;
            }
        }
    }
};

} // namespace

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
    const bool fast = pixel_form() != FORM_SCALAR;
    BlockTree tree(std::max(bw, 0), std::max(bh, 0), FRAME_WIDTH);
    for (int32_t by = 0; by < 4; ++by)
        for (int32_t bx = 0; bx < 4; ++bx) {
            if (fast) {
                uint32_t* block = pixels + int64_t{by} * bh * FRAME_WIDTH + int64_t{bx} * bw;
                if (bw <= 0 || bh <= 0) continue;
                tree.build(block, bw, bh, 0);
                tree.run(block, bw, bh, threshold, 7, 0);
                continue;
            }
            uint8_t* block = base + (int64_t{by} * bh * FRAME_WIDTH + int64_t{bx} * bw) * 4;
            for (int b = 0; b < 3; ++b) pfx_pixelate_block(block + b, bw, bh, threshold);
        }
}

} // namespace tv
