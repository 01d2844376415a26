#include "mixer/mixer_kernels.h"

#include <emmintrin.h>

#include "gfx/pixel_forms.h"

namespace tv {

namespace {

// The model: one pixel at a time.
void colour_map(uint32_t* out, const uint32_t* in, const uint32_t (*tables)[256], int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t p = in[i];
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
        out[i] = grey[(p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)];
    }
}

void select(uint32_t* a, const uint32_t* b, const uint8_t* map, const int32_t* mask, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        if (mask[map[i]]) a[i] = b[i];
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

} // namespace

const MixerKernels MIXER_KERNELS_SCALAR = {colour_map, colour_keep, colour_grey, select};
const MixerKernels MIXER_KERNELS_SSE2 = {colour_map4, colour_keep4, colour_grey, select};

const MixerKernels& mixer_kernels() {
    static const MixerKernels* const FORMS[FORM_COUNT] = {&MIXER_KERNELS_SCALAR, &MIXER_KERNELS_SSE2,
                                                          &MIXER_KERNELS_AVX2};
    return *FORMS[pixel_form()];
}

} // namespace tv
