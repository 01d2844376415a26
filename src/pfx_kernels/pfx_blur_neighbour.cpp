/*
 * Averages a fixed list of nearby pixels into each output pixel, byte by byte. A public blur hands
 * its list, shift and margin to a shared template, which either folds repeated offsets into
 * weighted groups for the row functions or sums the list directly, with the same result. Output
 * goes to the scratch frame because later pixels still need the unblurred neighbours, and the
 * frames are exchanged once every inner row is done. The margin is left as the scratch frame had
 * it, so the border fill has to run after the blur, on the new channel frame.
 */
#include "pfx_kernels/pfx_blur_neighbour.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "gfx/pixel_forms.h"
#include "pfx_kernels/pfx_blur_forms.h"
#include "pfx_kernels/pfx_pixels.h"

namespace tv {

namespace {

// Position relative to the output pixel; a positive dy points to later rows.
struct Offset {
    int8_t dx, dy;
};

// The sample lists, each listed occurrence counted; their lengths are 2 to the power of the shift.
constexpr Offset SIZE1[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// No list names (0, 0), so a pixel's own value does not enter its result.
constexpr Offset SIZE2[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
// From here on no dy is negative: these lists sample the pixel's own row and the rows after it.
constexpr Offset SIZE3[] = {{-2, 0}, {2, 0}, {0, 1}, {0, 2}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1}};
constexpr Offset SIZE4[] = {{-1, 0}, {1, 0}, {0, 1}, {0, 1}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1},
                            {-2, 0}, {2, 0}, {0, 1}, {0, 2}, {-2, 1}, {2, 1}, {-2, 2}, {2, 2}};
constexpr Offset SIZE5[] = {{0, 1}, {1, 1},  {2, 1},  {3, 1}, {3, 0},  {3, 1},  {2, 2},  {-3, 1},
                            {0, 3}, {-1, 3}, {-2, 3}, {1, 3}, {-3, 0}, {-3, 1}, {-2, 1}, {-1, 1}};
constexpr Offset SIZE6[] = {{-1, 0}, {1, 0},  {0, 1}, {0, 1}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1},
                            {-2, 0}, {2, 0},  {0, 1}, {0, 2}, {-2, 1}, {2, 1}, {-2, 2}, {2, 2},
                            {-3, 1}, {-1, 1}, {1, 1}, {3, 1}, {3, 1},  {3, 1}, {-3, 1}, {-3, 1},
                            {-1, 3}, {-3, 3}, {3, 3}, {1, 3}, {0, 1},  {4, 0}, {0, 4},  {-4, 0}};

// Unaligned load, since an offset can start the four pixels at any pixel address.
inline __m128i load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The list with each distinct offset once, grouped by its count.
template <size_t N> NeighbourGroups neighbour_groups(const Offset (&samples)[N], int32_t w) {
    int64_t offsets[N];
    int32_t counts[N], distinct = 0;
    for (size_t i = 0; i < N; ++i) {
        // Two different samples cannot share an offset: their dx differ by at most 2m, and the
        // caller has checked that w is larger.
        const int64_t o = int64_t{samples[i].dy} * w + samples[i].dx;
        int32_t k = 0;
        while (k < distinct && offsets[k] != o) ++k;
        if (k == distinct) offsets[distinct] = o, counts[distinct++] = 0;
        ++counts[k];
    }
    NeighbourGroups g;
    int32_t at = 0;
    for (int32_t c = 1; c <= static_cast<int32_t>(N); ++c) {
        const int32_t start = at;
        for (int32_t k = 0; k < distinct; ++k)
            if (counts[k] == c) g.offset[at++] = offsets[k];
        // A count that no offset has makes no group.
        if (at == start) continue;
        g.weight[g.groups] = c;
        g.first[g.groups++] = start;
    }
    // The end mark lets the last group be read as first[g] to first[g + 1] like the others; it is
    // why first has one entry more than weight.
    g.first[g.groups] = at;
    return g;
}

// Sums the samples of the inner region m <= x, y <= extent - 1 - m into the scratch frame, four pixels
// at a time in 16-bit lanes (at most 32 samples of 255 fit), and exchanges the frames.
template <size_t N>
void neighbour_blur(FrameSlot* slot, int32_t channel, const Offset (&samples)[N], int shift, int32_t m) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    // Without a scratch frame or an inner region the channel frame stays as it was.
    if (!scratch || w <= 2 * m || h <= 2 * m) return;
    int64_t offsets[N];
    for (size_t i = 0; i < N; ++i) offsets[i] = int64_t{samples[i].dy} * w + samples[i].dx;
    const PixelForm form = pixel_form();
    if (form != FORM_SCALAR) {
        const NeighbourGroups groups = neighbour_groups(samples, w);
        for (int32_t y = m; y < h - m; ++y) {
            const uint32_t* src = *slot + int64_t{y} * w + m;
            uint32_t* dst = *scratch + int64_t{y} * w + m;
            if (form == FORM_AVX2)
                pfx_neighbour_row_avx2(src, dst, w - 2 * m, groups, shift);
            else
                pfx_neighbour_row_sse2(src, dst, w - 2 * m, groups, shift);
        }
        pfx_exchange(slot, scratch);
        return;
    }
    const __m128i z = _mm_setzero_si128();
    const __m128i count = _mm_cvtsi32_si128(shift);
    for (int32_t y = m; y < h - m; ++y) {
        const uint32_t* src = *slot + int64_t{y} * w;
        uint32_t* dst = *scratch + int64_t{y} * w;
        int32_t x = m;
        // The last load ends at x + 3 + dx, at most w - 1, so it stays within the row.
        for (; x + 4 <= w - m; x += 4) {
            __m128i lo = z, hi = z;
            for (size_t i = 0; i < N; ++i) {
                __m128i p = load(src + x + offsets[i]);
                lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(p, z));
                hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(p, z));
            }
            // With 2^shift samples the shifted sum cannot pass 255: eight samples of 255 give
            // 2040, and 2040 >> 3 is 255. The shift drops the fraction.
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

void pfx_neighbour_pixels(const uint32_t* src, uint32_t* dst, int32_t n, const NeighbourGroups& g,
                          int shift) {
    for (int32_t x = 0; x < n; ++x) {
        uint32_t out = 0;
        for (int b = 0; b < 4; ++b) {
            int32_t sum = 0;
            // Each group is summed first and multiplied once, so an offset listed three times is
            // read once.
            for (int32_t k = 0; k < g.groups; ++k) {
                int32_t part = 0;
                for (int32_t i = g.first[k]; i < g.first[k + 1]; ++i)
                    part += pfx_byte(src[x + g.offset[i]], b);
                sum += part * g.weight[k];
            }
            out |= static_cast<uint32_t>(std::min(sum >> shift, 255)) << (8 * b);
        }
        dst[x] = out;
    }
}

void pfx_neighbour_row_sse2(const uint32_t* src, uint32_t* dst, int32_t n, const NeighbourGroups& g,
                            int shift) {
    const __m128i z = _mm_setzero_si128();
    const __m128i count = _mm_cvtsi32_si128(shift);
    int32_t x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i lo = z, hi = z;
        for (int32_t k = 0; k < g.groups; ++k) {
            __m128i glo = z, ghi = z;
            for (int32_t i = g.first[k]; i < g.first[k + 1]; ++i) {
                const __m128i p = load(src + x + g.offset[i]);
                glo = _mm_add_epi16(glo, _mm_unpacklo_epi8(p, z));
                ghi = _mm_add_epi16(ghi, _mm_unpackhi_epi8(p, z));
            }
            // Weight 1 needs no multiplication. Otherwise the low 16 bits kept by the product are
            // the whole value, as the weighted total is at most 32 x 255 = 8160.
            if (g.weight[k] != 1) {
                const __m128i wt = _mm_set1_epi16(static_cast<int16_t>(g.weight[k]));
                glo = _mm_mullo_epi16(glo, wt);
                ghi = _mm_mullo_epi16(ghi, wt);
            }
            lo = _mm_add_epi16(lo, glo);
            hi = _mm_add_epi16(hi, ghi);
        }
        __m128i out = _mm_packus_epi16(_mm_srl_epi16(lo, count), _mm_srl_epi16(hi, count));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
    // The offsets are relative, so moving both pointers by x is enough for the last one to three
    // pixels.
    if (x < n) pfx_neighbour_pixels(src + x, dst + x, n - x, g, shift);
}

// The last two arguments follow from the list: 4 samples give shift 2, and a farthest offset of 1
// gives margin 1. A changed list needs both checked again.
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
// 32 samples give shift 5, and the offsets of 4 need margin 4. This is the longest list the arrays
// of NeighbourGroups can hold.
void pfx_blur_size6(FrameSlot* slot, int32_t channel) {
    neighbour_blur(slot, channel, SIZE6, 5, 4);
}

void pfx_blur_fill_border(uint32_t* pixels, int32_t n) {
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    // Both mirrored bands must fit, so that the rows copied from do not overlap the rows they
    // fill.
    if (n < 1 || 2 * n > h || 2 * n > w) return;
    // Rows: row i takes row 2n - 1 - i and row H - 1 - i takes row H - 2n + i, between columns n and W - 1 -
    // n.
    const size_t span = static_cast<size_t>(w - 2 * n) * 4;
    for (int64_t i = 0; i < n; ++i) {
        // With n = 2, row 0 takes row 3 and row 1 takes row 2; at the bottom, row H - 1 takes row
        // H - 4 and row H - 2 takes row H - 3.
        std::memcpy(pixels + i * w + n, pixels + (2 * n - 1 - i) * w + n, span);
        std::memcpy(pixels + (h - 1 - i) * w + n, pixels + (h - 2 * n + i) * w + n, span);
    }
    if (n > 4) return;
    // Columns: a mirror at each side edge in every row, which also fills the corners.
    for (int64_t y = 0; y < h; ++y) {
        uint32_t* row = pixels + y * w;
        for (int64_t k = 0; k < n; ++k) {
            // This must follow the row pass, because in the top and bottom rows the source columns
            // hold valid pixels only after it. With n = 2, column 1 takes column 2 and column 0
            // takes column 3.
            row[n - 1 - k] = row[n + k];
            row[w - n + k] = row[w - 1 - n - k];
        }
    }
}

} // namespace tv
