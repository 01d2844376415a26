#include "pfx_kernels/pfx_blur_neighbour.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "pfx_kernels/pfx_pixels.h"

namespace tv {

namespace {

struct Offset {
    int8_t dx, dy;
};

// The sample lists, each listed occurrence counted; their lengths are 2 to the power of the shift.
constexpr Offset SIZE1[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Offset SIZE2[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr Offset SIZE3[] = {{-2, 0}, {2, 0}, {0, 1}, {0, 2}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1}};
constexpr Offset SIZE4[] = {{-1, 0}, {1, 0}, {0, 1}, {0, 1}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1},
                            {-2, 0}, {2, 0}, {0, 1}, {0, 2}, {-2, 1}, {2, 1}, {-2, 2}, {2, 2}};
constexpr Offset SIZE5[] = {{0, 1}, {1, 1},  {2, 1},  {3, 1}, {3, 0},  {3, 1},  {2, 2},  {-3, 1},
                            {0, 3}, {-1, 3}, {-2, 3}, {1, 3}, {-3, 0}, {-3, 1}, {-2, 1}, {-1, 1}};
constexpr Offset SIZE6[] = {{-1, 0}, {1, 0},  {0, 1}, {0, 1}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1},
                            {-2, 0}, {2, 0},  {0, 1}, {0, 2}, {-2, 1}, {2, 1}, {-2, 2}, {2, 2},
                            {-3, 1}, {-1, 1}, {1, 1}, {3, 1}, {3, 1},  {3, 1}, {-3, 1}, {-3, 1},
                            {-1, 3}, {-3, 3}, {3, 3}, {1, 3}, {0, 1},  {4, 0}, {0, 4},  {-4, 0}};

inline __m128i load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Sums the samples of the inner region m <= x, y <= extent - 1 - m into the scratch frame, four pixels
// at a time in 16-bit lanes (at most 32 samples of 255 fit), and exchanges the frames.
template <size_t N>
void neighbour_blur(FrameSlot* slot, int32_t channel, const Offset (&samples)[N], int shift, int32_t m) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    if (!scratch || w <= 2 * m || h <= 2 * m) return;
    int64_t offsets[N];
    for (size_t i = 0; i < N; ++i) offsets[i] = int64_t{samples[i].dy} * w + samples[i].dx;
    const __m128i z = _mm_setzero_si128();
    const __m128i count = _mm_cvtsi32_si128(shift);
    for (int32_t y = m; y < h - m; ++y) {
        const uint32_t* src = *slot + int64_t{y} * w;
        uint32_t* dst = *scratch + int64_t{y} * w;
        int32_t x = m;
        for (; x + 4 <= w - m; x += 4) {
            __m128i lo = z, hi = z;
            for (size_t i = 0; i < N; ++i) {
                __m128i p = load(src + x + offsets[i]);
                lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(p, z));
                hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(p, z));
            }
            __m128i out = _mm_packus_epi16(_mm_srl_epi16(lo, count), _mm_srl_epi16(hi, count));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
        }
        for (; x < w - m; ++x) {
            uint32_t out = 0;
            for (int b = 0; b < 4; ++b) {
                int32_t sum = 0;
                for (size_t i = 0; i < N; ++i) sum += pfx_byte(src[x + offsets[i]], b);
                out |= static_cast<uint32_t>(std::min(sum >> shift, 255)) << (8 * b);
            }
            dst[x] = out;
        }
    }
    pfx_exchange(slot, scratch);
}

} // namespace

void pfx_blur_size1(FrameSlot* slot, int32_t channel) {
    neighbour_blur(slot, channel, SIZE1, 2, 1);
}
void pfx_blur3(FrameSlot* slot, int32_t channel) {
    neighbour_blur(slot, channel, SIZE2, 3, 1);
}
void pfx_blur_size3(FrameSlot* slot, int32_t channel) {
    neighbour_blur(slot, channel, SIZE3, 3, 2);
}
void pfx_blur_size4(FrameSlot* slot, int32_t channel) {
    neighbour_blur(slot, channel, SIZE4, 4, 2);
}
void pfx_blur_size5(FrameSlot* slot, int32_t channel) {
    neighbour_blur(slot, channel, SIZE5, 4, 3);
}
void pfx_blur_size6(FrameSlot* slot, int32_t channel) {
    neighbour_blur(slot, channel, SIZE6, 5, 4);
}

void pfx_blur_fill_border(uint32_t* pixels, int32_t n) {
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    if (n < 1 || 2 * n > h || 2 * n > w) return;
    // Rows: row i takes row 2n - 1 - i and row H - 1 - i takes row H - 2n + i, between columns n and W - 1 -
    // n.
    const size_t span = static_cast<size_t>(w - 2 * n) * 4;
    for (int64_t i = 0; i < n; ++i) {
        std::memcpy(pixels + i * w + n, pixels + (2 * n - 1 - i) * w + n, span);
        std::memcpy(pixels + (h - 1 - i) * w + n, pixels + (h - 2 * n + i) * w + n, span);
    }
    if (n > 4) return;
    // Columns: a mirror at each side edge in every row, which also fills the corners.
    for (int64_t y = 0; y < h; ++y) {
        uint32_t* row = pixels + y * w;
        for (int64_t k = 0; k < n; ++k) {
            row[n - 1 - k] = row[n + k];
            row[w - n + k] = row[w - 1 - n - k];
        }
    }
}

} // namespace tv
