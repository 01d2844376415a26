// What the AVX2 forms share: unaligned loads and stores, the even and odd bytes of the 16-bit lanes,
// and a 256-entry byte table looked up 32 bytes at a time. For the AVX2 forms' files only (they are
// compiled for AVX2); internal to each of them.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace tv {
namespace {

inline __m256i load(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
inline void store(void* p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

// The even bytes of each 16-bit lane, and the odd ones moved down.
inline __m256i even(__m256i v) {
    return _mm256_and_si256(v, _mm256_set1_epi16(0xFF));
}
inline __m256i odd(__m256i v) {
    return _mm256_srli_epi16(v, 8);
}

// Each group of 16 entries is one shuffle, taken where the high nibble of the index selects it.
struct ByteTable {
    __m256i part[16]; // entries 16 k .. 16 k + 15 in both halves

    explicit ByteTable(const uint8_t* table) {
        for (int k = 0; k < 16; ++k)
            part[k] = _mm256_broadcastsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * k)));
    }

    // table[index] for each of the 32 bytes.
    inline __m256i operator()(__m256i index) const {
        const __m256i nibble = _mm256_set1_epi8(0x0F);
        const __m256i low = _mm256_and_si256(index, nibble);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(index, 4), nibble);
        __m256i out = _mm256_shuffle_epi8(part[0], low);
        for (int k = 1; k < 16; ++k)
            out = _mm256_blendv_epi8(out, _mm256_shuffle_epi8(part[k], low),
                                     _mm256_cmpeq_epi8(high, _mm256_set1_epi8(static_cast<char>(k))));
        return out;
    }
};

// Bytes 8 g .. 8 g + 7 of a 32-byte vector as eight 32-bit lanes.
inline __m256i widen8(__m256i bytes, int g) {
    const __m128i half = g < 2 ? _mm256_castsi256_si128(bytes) : _mm256_extracti128_si256(bytes, 1);
    return _mm256_cvtepu8_epi32((g & 1) ? _mm_srli_si128(half, 8) : half);
}

} // namespace
} // namespace tv
