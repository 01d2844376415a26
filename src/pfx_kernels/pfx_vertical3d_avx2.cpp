// The AVX2 form of VERTICAL 3D's alpha bars, eight pixels a step. With the standard table a weight
// entry is T[h][v] = floor(v x h / 127); v x h stays below 32768, where the multiply-high by 33027 and a
// shift by 6 divide by 127 exactly, and the two entries of weights m and 127 - m add up within a byte.
// Compiled for AVX2 alone: everything here stays file-local.
#include <immintrin.h>

#include "pfx_kernels/pfx_vertical3d_forms.h"

namespace tv {

namespace {

inline __m256i div127(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(33027))), 6);
}

// T[127 - m][p] + T[m][q] in the words of one byte lane.
inline __m256i blend_words(__m256i p, __m256i q, __m256i m) {
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(127), m);
    return _mm256_add_epi16(div127(_mm256_mullo_epi16(p, keep)), div127(_mm256_mullo_epi16(q, m)));
}

} // namespace

void pfx_vertical3d_alfa_bars_avx2(const uint32_t* row, uint32_t* dst, int64_t w, int32_t i,
                                   const int32_t* length, const int32_t* step) {
    const __m256i low = _mm256_set1_epi16(0xFF), colours = _mm256_set1_epi32(0x00FFFFFF);
    int64_t x = 0;
    for (; x + 8 <= w; x += 8) {
        // the group's bars row by row, their pixels and weight steps held across the rows
        const __m256i len = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(length + x));
        __m128i top = _mm_max_epi32(_mm256_castsi256_si128(len), _mm256_extracti128_si256(len, 1));
        top = _mm_max_epi32(top, _mm_shuffle_epi32(top, 0x4E));
        top = _mm_max_epi32(top, _mm_shuffle_epi32(top, 0xB1));
        const int32_t longest = _mm_cvtsi128_si32(top), rows = longest < i ? longest : i;
        const __m256i st32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + x));
        const __m256i st = _mm256_or_si256(st32, _mm256_slli_epi32(st32, 16));
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        const __m256i pe = _mm256_and_si256(p, low), po = _mm256_srli_epi16(p, 8);
        const __m256i reach = _mm256_add_epi32(len, _mm256_set1_epi32(1));
        __m256i m = _mm256_setzero_si256();
        for (int32_t k = 0; k <= rows; ++k, m = _mm256_add_epi16(m, st)) {
            uint32_t* out = dst + (i - k) * w + x;
            const __m256i inside = _mm256_cmpgt_epi32(reach, _mm256_set1_epi32(k));
            const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
            const __m256i even = blend_words(pe, _mm256_and_si256(q, low), m);
            const __m256i odd = blend_words(po, _mm256_srli_epi16(q, 8), m);
            const __m256i v = _mm256_and_si256(
                _mm256_or_si256(_mm256_and_si256(even, low), _mm256_slli_epi16(odd, 8)), colours);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(q, v, inside));
        }
    }
    for (; x < w; ++x) {
        const uint32_t p = row[x];
        for (int32_t k = 0; k <= length[x] && k <= i; ++k) {
            uint32_t* out = dst + (i - k) * w + x;
            const uint32_t q = *out, m = static_cast<uint32_t>(k * step[x]);
            uint32_t v = 0;
            for (int c = 0; c < 3; ++c) {
                const uint32_t a = (p >> (8 * c)) & 0xFF, b = (q >> (8 * c)) & 0xFF;
                v |= ((a * (127 - m) / 127 + b * m / 127) & 0xFF) << (8 * c);
            }
            *out = v;
        }
    }
}

} // namespace tv
