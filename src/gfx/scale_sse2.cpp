// The SSE2 form of the bilinear scaler: one target pixel a step, its corner pairs multiplied and summed
// in 32-bit lanes.
#include <emmintrin.h>

#include <cstring>

#include "gfx/scale_forms.h"

namespace tv {

namespace {

constexpr int64_t ENTRY_BYTES = 32; // top pair weights, bottom pair weights: eight words each

int64_t columns_bytes(int32_t) {
    return 256 * ENTRY_BYTES;
}

// Each weight entry as the words the pixel pairs are multiplied by.
void columns_make(const ScaleJob& job, uint8_t* out) {
    for (int e = 0; e < 256; ++e) {
        const uint8_t* w = job.weights + 4 * e;
        int16_t words[16];
        for (int c = 0; c < 4; ++c) {
            words[2 * c] = w[0];
            words[2 * c + 1] = w[1];
            words[8 + 2 * c] = w[2];
            words[8 + 2 * c + 1] = w[3];
        }
        std::memcpy(out + e * ENTRY_BYTES, words, sizeof words);
    }
}

// A pixel and its right neighbour as words, each channel's pair side by side.
inline __m128i pair_words(const uint32_t* p) {
    __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(v, _mm_srli_si128(v, 4)), _mm_setzero_si128());
}

void rows(const ScaleJob& job, int32_t first, int32_t end) {
    const __m128i low = _mm_set1_epi32(255);
    for (int32_t r = first; r < end; ++r) {
        const int64_t Y = r * job.sty;
        const uint32_t* top = job.src + (Y >> 16) * job.src_pitch;
        const uint32_t* bottom = top + job.src_pitch;
        const uint8_t* entries = job.columns + ((Y >> 12) & 15) * 16 * ENTRY_BYTES;
        uint32_t* out = job.dst + int64_t{r} * job.dst_pitch;
        for (int32_t c = 0; c < job.dw; ++c) {
            const __m128i* w = reinterpret_cast<const __m128i*>(entries + job.fx[c] * ENTRY_BYTES);
            __m128i sum =
                _mm_add_epi32(_mm_madd_epi16(pair_words(top + job.x0[c]), _mm_loadu_si128(w)),
                              _mm_madd_epi16(pair_words(bottom + job.x0[c]), _mm_loadu_si128(w + 1)));
            sum = _mm_and_si128(_mm_srli_epi32(sum, 8), low);
            sum = _mm_packs_epi32(sum, sum);
            const uint32_t rgb =
                static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum))) & 0x00FFFFFFu;
            out[c] = (job.opaque ? 0xFF000000u : out[c] & 0xFF000000u) | rgb;
        }
    }
}

} // namespace

const ScaleForms SCALE_SSE2 = {columns_bytes, columns_make, rows};

} // namespace tv
