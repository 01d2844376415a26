// The AVX2 form of the neighbourhood blurs' rows, eight pixels a step in 16-bit lanes (at most 32
// samples of 255 fit). Compiled for AVX2 alone: everything here stays file-local.
#include <immintrin.h>

#include "pfx_kernels/pfx_blur_forms.h"

namespace tv {

void pfx_neighbour_row_avx2(const uint32_t* src, uint32_t* dst, int32_t n, const NeighbourGroups& g,
                            int shift) {
    const __m256i z = _mm256_setzero_si256();
    const __m128i count = _mm_cvtsi32_si128(shift);
    int32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i lo = z, hi = z;
        for (int32_t k = 0; k < g.groups; ++k) {
            __m256i glo = z, ghi = z;
            for (int32_t i = g.first[k]; i < g.first[k + 1]; ++i) {
                const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x + g.offset[i]));
                glo = _mm256_add_epi16(glo, _mm256_unpacklo_epi8(p, z));
                ghi = _mm256_add_epi16(ghi, _mm256_unpackhi_epi8(p, z));
            }
            if (g.weight[k] != 1) {
                const __m256i wt = _mm256_set1_epi16(static_cast<int16_t>(g.weight[k]));
                glo = _mm256_mullo_epi16(glo, wt);
                ghi = _mm256_mullo_epi16(ghi, wt);
            }
            lo = _mm256_add_epi16(lo, glo);
            hi = _mm256_add_epi16(hi, ghi);
        }
        const __m256i out = _mm256_packus_epi16(_mm256_srl_epi16(lo, count), _mm256_srl_epi16(hi, count));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), out);
    }
    if (x < n) pfx_neighbour_row_sse2(src + x, dst + x, n - x, g, shift);
}

} // namespace tv
