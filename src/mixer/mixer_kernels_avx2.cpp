// The AVX2 form of the mixer's kernels: eight pixels a step, the table lookups as gathers.
// Compiled for AVX2 alone: everything here stays file-local (see gfx/packed_avx2.cpp).
#include <immintrin.h>

#include <cstdint>

#include "mixer/mixer_kernels.h"

namespace tv {

namespace {

const MixerKernels& NARROW = MIXER_KERNELS_SSE2;

inline __m256i load(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
inline void store(void* p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

void colour_map(uint32_t* out, const uint32_t* in, const uint32_t (*tables)[256], int64_t n) {
    const int* blue = reinterpret_cast<const int*>(tables[0]);
    const int* green = reinterpret_cast<const int*>(tables[1]);
    const int* red = reinterpret_cast<const int*>(tables[2]);
    const __m256i byte = _mm256_set1_epi32(255), alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = load(in + i);
        __m256i v = _mm256_i32gather_epi32(blue, _mm256_and_si256(p, byte), 4);
        v = _mm256_or_si256(
            v, _mm256_i32gather_epi32(green, _mm256_and_si256(_mm256_srli_epi32(p, 8), byte), 4));
        v = _mm256_or_si256(v,
                            _mm256_i32gather_epi32(red, _mm256_and_si256(_mm256_srli_epi32(p, 16), byte), 4));
        store(out + i, _mm256_or_si256(v, _mm256_and_si256(load(out + i), alpha)));
    }
    if (i < n) NARROW.colour_map(out + i, in + i, tables, n - i);
}

void colour_keep(uint32_t* out, const uint32_t* in, int64_t n) {
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) store(out + i, _mm256_blendv_epi8(load(in + i), load(out + i), alpha));
    if (i < n) NARROW.colour_keep(out + i, in + i, n - i);
}

void colour_grey(uint32_t* out, const uint32_t* in, const uint32_t* grey, int64_t n) {
    const int* table = reinterpret_cast<const int*>(grey);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // blue + green + red: the byte pairs summed, then the two sums
        const __m256i sum = _mm256_madd_epi16(
            _mm256_maddubs_epi16(load(in + i), _mm256_set1_epi32(0x00010101)), _mm256_set1_epi16(1));
        store(out + i, _mm256_i32gather_epi32(table, sum, 4));
    }
    if (i < n) NARROW.colour_grey(out + i, in + i, grey, n - i);
}

void select(uint32_t* a, const uint32_t* b, const uint8_t* map, const int32_t* mask, int64_t n) {
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i m = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(map + i)));
        const __m256i take = _mm256_i32gather_epi32(mask, m, 4);
        store(a + i, _mm256_blendv_epi8(load(a + i), load(b + i), take));
    }
    if (i < n) NARROW.select(a + i, b + i, map + i, mask, n - i);
}

} // namespace

const MixerKernels MIXER_KERNELS_AVX2 = {colour_map, colour_keep, colour_grey, select};

} // namespace tv
