// The AVX2 form of the blend-table blits' rows, eight pixels a step. With the standard table a weight
// entry is T[h][v] = floor(v x h / 127); v x h stays below 32768, where the multiply-high by 33027 and a
// shift by 6 divide by 127 exactly. The blend of two entries with weights h and 127 - h stays within a
// byte, so the table's wrap-around never comes into it.
// Compiled for AVX2 alone: everything here stays file-local (see packed_avx2.cpp).
#include <immintrin.h>

#include <cstdint>

#include "gfx/avx2_vectors.h"
#include "gfx/blend_forms.h"

namespace tv {

namespace {

const BlendForms& MODEL = BLEND_SCALAR;

// floor(x / 127) of words x < 32768.
inline __m256i div127(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(33027))), 6);
}

// T[h][s] + T[127 - h][d] in the words of one byte lane, h the weight of each word.
inline __m256i blend_words(__m256i s, __m256i d, __m256i h) {
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(127), h);
    return _mm256_add_epi16(div127(_mm256_mullo_epi16(s, h)), div127(_mm256_mullo_epi16(d, rest)));
}

// The blend of eight pixels at per-pixel weights (32-bit lanes, 0..127), the fourth bytes of d kept.
inline __m256i blend8(__m256i s, __m256i d, __m256i weights) {
    const __m256i h = _mm256_or_si256(weights, _mm256_slli_epi32(weights, 16));
    const __m256i out = _mm256_or_si256(blend_words(even(s), even(d), h),
                                        _mm256_slli_epi16(blend_words(odd(s), odd(d), h), 8));
    return _mm256_blendv_epi8(out, d, _mm256_set1_epi32(int32_t(0xFF000000u)));
}

void alpha_row(uint32_t* d, const uint32_t* s, int32_t n, uint32_t tint, uint32_t level, bool acc) {
    const __m256i lv = _mm256_set1_epi32(int32_t(level)), top = _mm256_set1_epi32(255);
    const __m256i tints = _mm256_set1_epi32(int32_t(tint));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i p = load(s + i);
        const __m256i dv = load(d + i), a = _mm256_srli_epi32(p, 24);
        if (tint != 0) {
            // the source scaled by the tint first, blended at half its alpha
            const __m256i e = _mm256_srli_epi16(_mm256_mullo_epi16(even(p), even(tints)), 8);
            const __m256i o =
                _mm256_and_si256(_mm256_mullo_epi16(odd(p), odd(tints)), _mm256_set1_epi16(int16_t(0xFF00)));
            store(d + i, blend8(_mm256_or_si256(e, o), dv, _mm256_srli_epi32(a, 1)));
            continue;
        }
        const __m256i weighted = _mm256_mullo_epi32(a, lv);
        const __m256i h = level == 255 ? _mm256_srli_epi32(a, 1) : _mm256_srli_epi32(weighted, 9);
        __m256i out = blend8(p, dv, h);
        if (acc) {
            const __m256i da = _mm256_min_epi32(
                _mm256_add_epi32(_mm256_srli_epi32(dv, 24), _mm256_srli_epi32(weighted, 8)), top);
            out = _mm256_or_si256(_mm256_and_si256(out, _mm256_set1_epi32(0x00FFFFFF)),
                                  _mm256_slli_epi32(da, 24));
        }
        store(d + i, out);
    }
    if (i < n) MODEL.alpha_row(d + i, s + i, n - i, tint, level, acc);
}

void gray8_row(uint32_t* d, const uint8_t* s, int32_t n, int32_t h) {
    const __m256i weight = _mm256_set1_epi16(int16_t(h));
    const __m256i rest = _mm256_set1_epi16(int16_t(127 - h));
    const __m256i spread = _mm256_set1_epi32(0x00010101);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // T[h][s] in each colour byte, T[127 - h][d] of each byte, added
        const __m256i v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i)));
        const __m256i ts = _mm256_mullo_epi32(div127(_mm256_mullo_epi16(v, weight)), spread);
        const __m256i dv = load(d + i);
        const __m256i td = _mm256_or_si256(div127(_mm256_mullo_epi16(even(dv), rest)),
                                           _mm256_slli_epi16(div127(_mm256_mullo_epi16(odd(dv), rest)), 8));
        const __m256i out = _mm256_add_epi8(ts, td);
        store(d + i, _mm256_blendv_epi8(out, dv, _mm256_set1_epi32(int32_t(0xFF000000u))));
    }
    if (i < n) MODEL.gray8_row(d + i, s + i, n - i, h);
}

} // namespace

const BlendForms BLEND_AVX2 = {alpha_row, gray8_row};

} // namespace tv
