// The AVX2 form of the bilinear scaler: four target pixels a step. The weights of a pair of corners
// add up to at most 255, so with the pixels taken as signed bytes (p - 128) the byte products of a
// pair sum to a signed word exactly; 128 x the weights' total puts the bias back.
// Compiled for AVX2 alone: everything here stays file-local (see packed_avx2.cpp).
#include <immintrin.h>

#include <cstdint>

#include "gfx/scale_forms.h"

namespace tv {

namespace {

constexpr int64_t GROUP_BYTES = 96; // top weights, bottom weights, bias: 32 bytes each
constexpr int64_t FRACTIONS = 16;

int64_t slice_bytes(int32_t dw) {
    return (dw / 4) * GROUP_BYTES;
}

// After the slices: per group, the eight source columns its corner pairs take, counted from the
// group's first column (a first index of -1: the pairs lie too far apart, or too near the row's end,
// for one load of eight pixels).
int64_t columns_bytes(int32_t dw) {
    return FRACTIONS * slice_bytes(dw) + (dw / 4) * 32;
}

// For each vertical fraction and group of four target columns: the corner weights in the order the
// pixel bytes come in (top-left, top-right of each channel; bottom-left, bottom-right), and the bias.
void columns_make(const ScaleJob& job, uint8_t* out) {
    for (int64_t i = 0; i < FRACTIONS; ++i)
        for (int32_t g = 0; g < job.dw / 4; ++g) {
            uint8_t* group = out + i * slice_bytes(job.dw) + g * GROUP_BYTES;
            uint16_t* bias = reinterpret_cast<uint16_t*>(group + 64);
            for (int k = 0; k < 4; ++k) {
                const uint8_t* w = job.weights + i * 64 + job.fx[4 * g + k] * 4;
                for (int c = 0; c < 4; ++c) {
                    group[8 * k + 2 * c] = w[0];
                    group[8 * k + 2 * c + 1] = w[1];
                    group[32 + 8 * k + 2 * c] = w[2];
                    group[32 + 8 * k + 2 * c + 1] = w[3];
                    bias[4 * k + c] = static_cast<uint16_t>(128 * (w[0] + w[1] + w[2] + w[3]));
                }
            }
        }
    int32_t* picks = reinterpret_cast<int32_t*>(out + FRACTIONS * slice_bytes(job.dw));
    for (int32_t g = 0; g < job.dw / 4; ++g) {
        const int32_t* x0 = job.x0 + 4 * g;
        const bool near = x0[3] + 1 - x0[0] <= 7 && x0[0] + 8 <= job.sw;
        for (int k = 0; k < 4; ++k) {
            picks[8 * g + 2 * k] = near ? x0[k] - x0[0] : -1;
            picks[8 * g + 2 * k + 1] = near ? x0[k] + 1 - x0[0] : -1;
        }
    }
}

// The corner pairs of four target pixels from one source row: pixel k's two neighbours in bytes
// 8k .. 8k + 7, each channel's pair side by side, as signed bytes.
inline __m256i pairs4(const uint32_t* row, const int32_t* x0) {
    __m128i ab = _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x0[0]))),
                     reinterpret_cast<const double*>(row + x0[1])));
    __m128i cd = _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x0[2]))),
                     reinterpret_cast<const double*>(row + x0[3])));
    __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(ab), cd, 1);
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5,
                                           2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    return _mm256_xor_si256(_mm256_shuffle_epi8(v, order), _mm256_set1_epi8(-128));
}

// The same from one load of eight source pixels, the pairs picked by a permutation.
inline __m256i pairs4_near(const uint32_t* row, int32_t x0, __m256i picks) {
    __m256i v =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x0)), picks);
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5,
                                           2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    return _mm256_xor_si256(_mm256_shuffle_epi8(v, order), _mm256_set1_epi8(-128));
}

// One target pixel as the model computes it, for the columns after the last whole group.
uint32_t one_pixel(const uint8_t* w, const uint32_t* s, int64_t i, int64_t pitch) {
    uint32_t a = s[i], b = s[i + 1], c = s[i + pitch], d = s[i + pitch + 1], out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((w[0] * ((a >> shift) & 255) + w[1] * ((b >> shift) & 255) + w[2] * ((c >> shift) & 255) +
                  w[3] * ((d >> shift) & 255)) >>
                 8) &
                255)
               << shift;
    return out;
}

// Mixes the corner pairs of one group with one row's weights and stores the four pixels.
template <bool OPAQUE> inline void mix_store(const uint8_t* group, __m256i t, __m256i b, uint32_t* target) {
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    __m256i sum = _mm256_add_epi16(
        _mm256_maddubs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(group)), t),
        _mm256_maddubs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + 32)), b));
    sum = _mm256_srli_epi16(
        _mm256_add_epi16(sum, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + 64))), 8);
    // words of pixels 0, 1 | 2, 3 to bytes, the two halves side by side
    __m128i px = _mm256_castsi256_si128(
        _mm256_permute4x64_epi64(_mm256_packus_epi16(sum, sum), _MM_SHUFFLE(3, 1, 2, 0)));
    __m128i* at = reinterpret_cast<__m128i*>(target);
    _mm_storeu_si128(at, OPAQUE ? _mm_or_si128(px, alpha) : _mm_blendv_epi8(px, _mm_loadu_si128(at), alpha));
}

// N target rows (1 or 2) that sample the same two source rows: the corner pairs are gathered once.
template <int N, bool OPAQUE> void row_run(const ScaleJob& job, int32_t r) {
    const int32_t groups = job.dw / 4;
    const int32_t* picks = reinterpret_cast<const int32_t*>(job.columns + FRACTIONS * slice_bytes(job.dw));
    const int64_t Y = r * job.sty;
    const uint32_t* top = job.src + (Y >> 16) * job.src_pitch;
    const uint32_t* bottom = top + job.src_pitch;
    const uint8_t* slice[N];
    uint32_t* out[N];
    for (int k = 0; k < N; ++k) {
        slice[k] = job.columns + (((r + k) * job.sty >> 12) & 15) * slice_bytes(job.dw);
        out[k] = job.dst + int64_t{r + k} * job.dst_pitch;
    }
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t* x0 = job.x0 + 4 * g;
        __m256i t, b;
        if (picks[8 * g] >= 0) {
            const __m256i pick = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks + 8 * g));
            t = pairs4_near(top, x0[0], pick);
            b = pairs4_near(bottom, x0[0], pick);
        } else {
            t = pairs4(top, x0);
            b = pairs4(bottom, x0);
        }
        for (int k = 0; k < N; ++k) mix_store<OPAQUE>(slice[k] + g * GROUP_BYTES, t, b, out[k] + 4 * g);
    }
    for (int k = 0; k < N; ++k) {
        const uint8_t* wrow = job.weights + (((r + k) * job.sty >> 12) & 15) * 64;
        for (int32_t c = 4 * groups; c < job.dw; ++c) {
            const uint32_t keep = OPAQUE ? 0xFF000000u : out[k][c] & 0xFF000000u;
            out[k][c] = keep | one_pixel(wrow + job.fx[c] * 4, top, job.x0[c], job.src_pitch);
        }
    }
}

template <bool OPAQUE> void rows_of(const ScaleJob& job, int32_t first, int32_t end) {
    for (int32_t r = first; r < end;) {
        if (r + 1 < end && ((r * job.sty) >> 16) == (((r + 1) * job.sty) >> 16)) {
            row_run<2, OPAQUE>(job, r);
            r += 2;
        } else {
            row_run<1, OPAQUE>(job, r);
            r += 1;
        }
    }
}

void rows(const ScaleJob& job, int32_t first, int32_t end) {
    if (job.opaque)
        rows_of<true>(job, first, end);
    else
        rows_of<false>(job, first, end);
}

// Per group of four target columns: the eight source columns the group's pixels take (x0 of each in
// the low half, x1 in the high half), counted from the group's first x0; a first index of -1: they lie
// too far apart, or too near the row's end, for one load of eight pixels.
int64_t box_columns_bytes(int32_t dw) {
    return (dw / 4) * 32;
}

void box_columns_make(const int32_t* x0, const int32_t* x1, int32_t dw, int32_t sw, uint8_t* out) {
    int32_t* picks = reinterpret_cast<int32_t*>(out);
    for (int32_t g = 0; g < dw / 4; ++g) {
        const int32_t* a = x0 + 4 * g;
        const int32_t* b = x1 + 4 * g;
        int32_t lo = a[0], hi = a[0];
        for (int k = 0; k < 4; ++k) {
            lo = a[k] < lo ? a[k] : lo;
            lo = b[k] < lo ? b[k] : lo;
            hi = a[k] > hi ? a[k] : hi;
            hi = b[k] > hi ? b[k] : hi;
        }
        const bool near = lo == a[0] && hi - lo <= 7 && lo + 8 <= sw;
        for (int k = 0; k < 4; ++k) {
            picks[8 * g + k] = near ? a[k] - a[0] : -1;
            picks[8 * g + 4 + k] = near ? b[k] - a[0] : -1;
        }
    }
}

uint32_t box_one(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t keep) {
    uint32_t out = keep & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |=
            ((((a >> shift) & 255) + ((b >> shift) & 255) + ((c >> shift) & 255) + ((d >> shift) & 255)) >> 2)
            << shift;
    return out;
}

// Four target pixels from the pixels at x0 (low half) and x1 (high half) of the top and bottom rows.
inline __m128i box_mean4(__m256i top, __m256i bottom, __m128i keep) {
    const __m256i zero = _mm256_setzero_si256();
    // words: lo = pixels 0, 1 at x0 | at x1; hi = pixels 2, 3 at x0 | at x1
    const __m256i lo = _mm256_add_epi16(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero));
    const __m256i hi = _mm256_add_epi16(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero));
    __m256i sum =
        _mm256_add_epi16(_mm256_permute2x128_si256(lo, hi, 0x20), _mm256_permute2x128_si256(lo, hi, 0x31));
    sum = _mm256_srli_epi16(sum, 2);
    const __m128i px = _mm256_castsi256_si128(
        _mm256_permute4x64_epi64(_mm256_packus_epi16(sum, sum), _MM_SHUFFLE(3, 1, 2, 0)));
    return _mm_blendv_epi8(px, keep, _mm_set1_epi32(int32_t(0xFF000000u)));
}

inline __m256i far8(const uint32_t* row, const int32_t* a, const int32_t* b) {
    return _mm256_setr_epi32(int32_t(row[a[0]]), int32_t(row[a[1]]), int32_t(row[a[2]]), int32_t(row[a[3]]),
                             int32_t(row[b[0]]), int32_t(row[b[1]]), int32_t(row[b[2]]), int32_t(row[b[3]]));
}

void box_row(uint32_t* dst, int32_t dw, const uint32_t* top, const uint32_t* bottom, const int32_t* x0,
             const int32_t* x1, const uint8_t* columns) {
    const int32_t* picks = reinterpret_cast<const int32_t*>(columns);
    const int32_t groups = dw / 4;
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t* a = x0 + 4 * g;
        const int32_t* b = x1 + 4 * g;
        __m256i t, u;
        if (picks[8 * g] >= 0) {
            const __m256i pick = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks + 8 * g));
            t = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + a[0])),
                                            pick);
            u = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + a[0])), pick);
        } else {
            t = far8(top, a, b);
            u = far8(bottom, a, b);
        }
        __m128i* at = reinterpret_cast<__m128i*>(dst + 4 * g);
        _mm_storeu_si128(at, box_mean4(t, u, _mm_loadu_si128(at)));
    }
    for (int32_t c = 4 * groups; c < dw; ++c)
        dst[c] = box_one(top[x0[c]], top[x1[c]], bottom[x0[c]], bottom[x1[c]], dst[c]);
}

} // namespace

const ScaleForms SCALE_AVX2 = {columns_bytes, columns_make,      rows,
                               box_row,       box_columns_bytes, box_columns_make};

} // namespace tv
