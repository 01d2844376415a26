// The AVX2 form of the mixer's kernels: eight pixels a step, the table lookups as gathers.
// Compiled for AVX2 alone: everything here stays file-local (see gfx/packed_avx2.cpp).
#include <immintrin.h>

#include <cstdint>

#include "gfx/avx2_vectors.h"
#include "mixer/mixer_kernels.h"

namespace tv {

namespace {

const MixerKernels& NARROW = MIXER_KERNELS_SSE2;

// The four bytes of each of four pixels side by side: blue 0..3, green 0..3, red 0..3, the fourth bytes
// (in each half); its own inverse.
inline __m256i bytes_by_channel(__m256i v) {
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12,
                                           1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm256_shuffle_epi8(v, order);
}

// 32 pixels at a time: their blue, green and red bytes gathered into a vector each, looked up through
// the channel's table, put back in place; the fourth bytes come from out.
void colour_map(uint32_t* out, const uint32_t* in, const uint32_t (*tables)[256], int64_t n) {
    uint8_t bytes[3][256];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 256; ++k) bytes[c][k] = static_cast<uint8_t>(tables[c][k] >> (8 * c));
    const ByteTable blue(bytes[0]), green(bytes[1]), red(bytes[2]);
    const __m256i to_groups = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7),
                  from_groups = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        // each load as eight bytes of blue, green, red and fourth bytes
        __m256i v[4];
        for (int j = 0; j < 4; ++j)
            v[j] = _mm256_permutevar8x32_epi32(bytes_by_channel(load(in + i + 8 * j)), to_groups);
        const __m256i t0 = _mm256_unpacklo_epi64(v[0], v[1]), t1 = _mm256_unpackhi_epi64(v[0], v[1]);
        const __m256i t2 = _mm256_unpacklo_epi64(v[2], v[3]), t3 = _mm256_unpackhi_epi64(v[2], v[3]);
        const __m256i b = blue(_mm256_permute2x128_si256(t0, t2, 0x20));
        const __m256i r = red(_mm256_permute2x128_si256(t0, t2, 0x31));
        const __m256i g = green(_mm256_permute2x128_si256(t1, t3, 0x20));
        const __m256i z = _mm256_setzero_si256();
        const __m256i u0 = _mm256_permute2x128_si256(b, r, 0x20), u2 = _mm256_permute2x128_si256(b, r, 0x31);
        const __m256i u1 = _mm256_permute2x128_si256(g, z, 0x20), u3 = _mm256_permute2x128_si256(g, z, 0x31);
        const __m256i w[4] = {_mm256_unpacklo_epi64(u0, u1), _mm256_unpackhi_epi64(u0, u1),
                              _mm256_unpacklo_epi64(u2, u3), _mm256_unpackhi_epi64(u2, u3)};
        for (int j = 0; j < 4; ++j) {
            uint32_t* o = out + i + 8 * j;
            const __m256i rgb = bytes_by_channel(_mm256_permutevar8x32_epi32(w[j], from_groups));
            store(o, _mm256_or_si256(rgb, _mm256_and_si256(load(o), alpha)));
        }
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
    // the mask as bytes, looked up 32 at a time
    uint8_t bytes[256];
    for (int k = 0; k < 256; ++k) bytes[k] = mask[k] ? 0xFF : 0;
    const ByteTable marked(bytes);
    int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i take = marked(load(map + i));
        for (int g = 0; g < 4; ++g) {
            // each byte's mark over the four bytes of its pixel
            const __m256i pixels =
                _mm256_cmpgt_epi32(_mm256_setzero_si256(), _mm256_slli_epi32(widen8(take, g), 24));
            uint32_t* d = a + i + 8 * g;
            store(d, _mm256_blendv_epi8(load(d), load(b + i + 8 * g), pixels));
        }
    }
    if (i < n) NARROW.select(a + i, b + i, map + i, mask, n - i);
}

void luma_cut(uint32_t* a, const uint32_t* b, int32_t limit, bool below, int64_t n) {
    const __m256i t = _mm256_set1_epi32(limit);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = load(b + i);
        const __m256i sum =
            _mm256_madd_epi16(_mm256_maddubs_epi16(p, _mm256_set1_epi32(0x00010101)), _mm256_set1_epi16(1));
        const __m256i take = below ? _mm256_cmpgt_epi32(t, sum) : _mm256_cmpgt_epi32(sum, t);
        store(a + i, _mm256_blendv_epi8(load(a + i), p, take));
    }
    if (i < n) NARROW.luma_cut(a + i, b + i, limit, below, n - i);
}

// The crossfade of eight pixels at per-pixel levels 0..255 (32-bit lanes), the packed way.
inline __m256i fade_levels(__m256i p, __m256i q, __m256i levels) {
    const __m256i z = _mm256_setzero_si256(), low = _mm256_set1_epi16(0xFF);
    const __m256i w = _mm256_or_si256(levels, _mm256_slli_epi32(levels, 16));
    auto half = [&](__m256i a, __m256i b, __m256i l) {
        __m256i t = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b, a), l), 8);
        return _mm256_and_si256(_mm256_add_epi16(a, t), low);
    };
    return _mm256_packus_epi16(
        half(_mm256_unpacklo_epi8(p, z), _mm256_unpacklo_epi8(q, z), _mm256_unpacklo_epi32(w, w)),
        half(_mm256_unpackhi_epi8(p, z), _mm256_unpackhi_epi8(q, z), _mm256_unpackhi_epi32(w, w)));
}

void tdistort(uint32_t* frame, const uint32_t* ring, const int32_t* slots, const uint8_t* map, int64_t n,
              bool stepped) {
    const int* pixels = reinterpret_cast<const int*>(ring);
    // The 17 ring offsets as two tables of eight for picture k and two for picture k + 1.
    const __m256i p_low = load(slots), p_high = load(slots + 8), q_low = load(slots + 1),
                  q_high = load(slots + 9);
    const __m256i seven = _mm256_set1_epi32(7), fifteen = _mm256_set1_epi32(15);
    __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8, index = _mm256_add_epi32(index, _mm256_set1_epi32(8))) {
        const __m256i m = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(map + i)));
        const __m256i k = _mm256_srli_epi32(m, 4), high = _mm256_cmpgt_epi32(k, seven);
        const __m256i p_slot = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(p_low, k),
                                                  _mm256_permutevar8x32_epi32(p_high, k), high);
        const __m256i p = _mm256_i32gather_epi32(pixels, _mm256_add_epi32(p_slot, index), 4);
        if (stepped) {
            store(frame + i, p);
            continue;
        }
        const __m256i q_slot = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(q_low, k),
                                                  _mm256_permutevar8x32_epi32(q_high, k), high);
        const __m256i q = _mm256_i32gather_epi32(pixels, _mm256_add_epi32(q_slot, index), 4);
        store(frame + i, fade_levels(p, q, _mm256_slli_epi32(_mm256_and_si256(m, fifteen), 4)));
    }
    if (i < n) NARROW.tdistort(frame + i, ring + i, slots, map + i, n - i, stepped);
}

// 32 bytes a step as the SSE2 form does it; unpacking and packing within each half keeps the order.
void tdistort_map(uint8_t* map, const uint8_t* source, int32_t amount, int64_t n) {
    const __m256i a = _mm256_set1_epi16(static_cast<int16_t>(amount)), z = _mm256_setzero_si256();
    int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = load(source + i);
        const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, z), a), 7);
        const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, z), a), 7);
        store(map + i, _mm256_packus_epi16(lo, hi));
    }
    if (i < n) NARROW.tdistort_map(map + i, source + i, amount, n - i);
}

} // namespace

const MixerKernels MIXER_KERNELS_AVX2 = {colour_map, colour_keep, colour_grey, select,
                                         luma_cut,   tdistort,    tdistort_map};

} // namespace tv
