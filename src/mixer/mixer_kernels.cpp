/*
 * Computes the mixer's colour mappings, pixel choices and time distortion one pixel at a time, and
 * does three of them again with wider steps: four pixels, or sixteen bytes for the distortion map.
 * Each wider function passes its leftover pixels to the scalar one, so a count need not be a
 * multiple of the step. Two tables of function pointers collect the forms, the SSE2 table reusing
 * the scalar functions where it has none of its own. mixer_kernels picks the table that callers go
 * through.
 */
#include "mixer/mixer_kernels.h"

#include <emmintrin.h>

#include "gfx/pixel_forms.h"

namespace tv {

namespace {

// The model: one pixel at a time.
void colour_map(uint32_t* out, const uint32_t* in, const uint32_t (*tables)[256], int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t p = in[i];
        // The three entries are joined by a plain OR, so an entry with bits outside its own
        // channel would spill into the others.
        out[i] = (out[i] & 0xFF000000u) | tables[2][(p >> 16) & 0xFF] | tables[1][(p >> 8) & 0xFF] |
                 tables[0][p & 0xFF];
    }
}

void colour_keep(uint32_t* out, const uint32_t* in, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = (out[i] & 0xFF000000u) | (in[i] & 0x00FFFFFFu);
}

void colour_grey(uint32_t* out, const uint32_t* in, const uint32_t* grey, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t p = in[i];
        // The sum runs from 0 to 765, so grey needs at least 766 entries. Nothing of out is kept
        // here, unlike in the two mappings above.
        out[i] = grey[(p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)];
    }
}

void select(uint32_t* a, const uint32_t* b, const uint8_t* map, const int32_t* mask, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        if (mask[map[i]]) a[i] = b[i];
}

void luma_cut(uint32_t* a, const uint32_t* b, int32_t limit, bool below, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t p = b[i];
        const int32_t sum = static_cast<int32_t>((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
        // Both comparisons are strict: a pixel whose sum equals the limit leaves a as it was in
        // either direction.
        if (below ? sum < limit : sum > limit) a[i] = p;
    }
}

// p + floor((q - p) x level / 256) in each of the four bytes.
uint32_t fade_pixel(uint32_t p, uint32_t q, int32_t level) {
    uint32_t out = 0;
    for (int c = 0; c < 32; c += 8) {
        const int32_t a = (p >> c) & 255, b = (q >> c) & 255;
        // The shift rounds down for negative differences too: from 200 to 100 at level 128, -12800
        // >> 8 is -50, giving 150.
        out |= uint32_t((a + (((b - a) * level) >> 8)) & 255) << c;
    }
    return out;
}

void tdistort(uint32_t* frame, const uint32_t* ring, const int32_t* slots, const uint8_t* map, int64_t n,
              bool stepped) {
    for (int64_t i = 0; i < n; ++i) {
        // A map byte of 92 gives k = 5 and w = 12, so picture 6 is mixed in at level 192. k
        // reaches 15, which is why slots needs a 17th entry for k + 1.
        const int32_t k = map[i] >> 4, w = map[i] & 15;
        const uint32_t p = ring[slots[k] + i];
        frame[i] = stepped ? p : fade_pixel(p, ring[slots[k + 1] + i], 16 * w);
    }
}

void tdistort_map(uint8_t* map, const uint8_t* source, int32_t amount, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        // Source 200 at amount 100 gives 40000 >> 8 = 156; 255 at 255 gives 508 and is cut to 255.
        const int32_t m = (source[i] * 2 * amount) >> 8;
        map[i] = static_cast<uint8_t>(m > 255 ? 255 : m);
    }
}

// SSE2: the lookups stay scalar, four pixels to a step so that they overlap; the plain merge packed.
void colour_map4(uint32_t* out, const uint32_t* in, const uint32_t (*tables)[256], int64_t n) {
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) {
            const uint32_t p = in[i + k];
            out[i + k] = (out[i + k] & 0xFF000000u) | tables[2][(p >> 16) & 0xFF] |
                         tables[1][(p >> 8) & 0xFF] | tables[0][p & 0xFF];
        }
    // With n = 10 the loop has done eight pixels and this call does the last two.
    colour_map(out + i, in + i, tables, n - i);
}

void colour_keep4(uint32_t* out, const uint32_t* in, int64_t n) {
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* o = reinterpret_cast<__m128i*>(out + i);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(o,
                         _mm_or_si128(_mm_and_si128(_mm_loadu_si128(o), alpha), _mm_andnot_si128(alpha, v)));
    }
    colour_keep(out + i, in + i, n - i);
}

// Sixteen bytes a step: (v x 2a) >> 8 is (v x a) >> 7, whose product fits 16 bits; the pack saturates.
void tdistort_map16(uint8_t* map, const uint8_t* source, int32_t amount, int64_t n) {
    const __m128i a = _mm_set1_epi16(static_cast<int16_t>(amount)), z = _mm_setzero_si128();
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // At the largest input 255 x 255 = 65025 still fits unsigned, and the logical shift leaves
        // 508, which the signed pack reads as positive and cuts to 255.
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, z), a), 7);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, z), a), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(map + i), _mm_packus_epi16(lo, hi));
    }
    tdistort_map(map + i, source + i, amount, n - i);
}

} // namespace

// The entries are matched to the struct's members by position, so both tables must keep its order.
const MixerKernels MIXER_KERNELS_SCALAR = {colour_map, colour_keep, colour_grey, select,
                                           luma_cut,   tdistort,    tdistort_map};
const MixerKernels MIXER_KERNELS_SSE2 = {colour_map4, colour_keep4, colour_grey,   select,
                                         luma_cut,    tdistort,     tdistort_map16};

const MixerKernels& mixer_kernels() {
    // Indexed by the value of pixel_form, so the order here must follow the numbering of the
    // forms.
    static const MixerKernels* const FORMS[FORM_COUNT] = {&MIXER_KERNELS_SCALAR, &MIXER_KERNELS_SSE2,
                                                          &MIXER_KERNELS_AVX2};
    return *FORMS[pixel_form()];
}

} // namespace tv
