// The SSE2 form of the bilinear scaler: one target pixel a step, its corner pairs multiplied and summed
// in 32-bit lanes.
#include <emmintrin.h>

#include <cstring>

#include "gfx/scale_forms.h"

namespace tv {

namespace {

// Sixteen words in two halves of eight: each half repeats its weight pair four times, once per
// colour channel, so one multiply-add serves a whole pixel pair.
constexpr int64_t ENTRY_BYTES = 32; // top pair weights, bottom pair weights: eight words each

// The table holds all 16 x 16 fraction pairs, so its 8192 bytes do not depend on the target width.
int64_t columns_bytes(int32_t) {
    return 256 * ENTRY_BYTES;
}

// Each weight entry as the words the pixel pairs are multiplied by.
void columns_make(const ScaleJob& job, uint8_t* out) {
    // Entry e is 16 * vertical fraction + horizontal fraction, the order in which rows() steps
    // through the table.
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
    // Eight bytes are loaded, so the pixel right of p must be readable even where its weight is 0.
    __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(v, _mm_srli_si128(v, 4)), _mm_setzero_si128());
}

void rows(const ScaleJob& job, int32_t first, int32_t end) {
    const __m128i low = _mm_set1_epi32(255);
    for (int32_t r = first; r < end; ++r) {
        // With a step of 0x18000 (1.5 rows), target row 3 gives Y = 0x48000: source row 4 and
        // vertical fraction 8. The row below is read too, whatever the fraction.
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
            // The shift divides by 256: 200 * 192 + 100 * 64 = 44800 gives 175. The mask keeps
            // each lane within a byte, so neither pack below saturates.
            sum = _mm_and_si128(_mm_srli_epi32(sum, 8), low);
            sum = _mm_packs_epi32(sum, sum);
            const uint32_t rgb =
                static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum))) & 0x00FFFFFFu;
            out[c] = (job.opaque ? 0xFF000000u : out[c] & 0xFF000000u) | rgb;
        }
    }
}

// The fourth bytes of dst, the floor of the four pixels' mean in the colour bytes.
inline __m128i box_mean(__m128i a, __m128i b, __m128i c, __m128i d, __m128i dst) {
    // Bytes are widened before adding because four of them reach 1020. One shift at the end gives
    // the exact floor: 10 + 11 + 12 + 14 = 47 gives 11.
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i lo =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                                     _mm_add_epi16(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero))),
                       2);
    const __m128i hi =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
                                     _mm_add_epi16(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero))),
                       2);
    return _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi)), _mm_and_si128(dst, alpha));
}

// The first index fills the lowest lane, so the lanes line up with the target pixels in memory.
inline __m128i pick4(const uint32_t* row, const int32_t* x) {
    return _mm_setr_epi32(int32_t(row[x[0]]), int32_t(row[x[1]]), int32_t(row[x[2]]), int32_t(row[x[3]]));
}

void box_row(uint32_t* dst, int32_t dw, const uint32_t* top, const uint32_t* bottom, const int32_t* x0,
             const int32_t* x1, const uint8_t*) {
    int32_t c = 0;
    for (; c + 4 <= dw; c += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(dst + c);
        _mm_storeu_si128(at, box_mean(pick4(top, x0 + c), pick4(top, x1 + c), pick4(bottom, x0 + c),
                                      pick4(bottom, x1 + c), _mm_loadu_si128(at)));
    }
    // The last one to three pixels go singly, so nothing past dst + dw is read or written.
    for (; c < dw; ++c) {
        const __m128i one =
            box_mean(_mm_cvtsi32_si128(int32_t(top[x0[c]])), _mm_cvtsi32_si128(int32_t(top[x1[c]])),
                     _mm_cvtsi32_si128(int32_t(bottom[x0[c]])), _mm_cvtsi32_si128(int32_t(bottom[x1[c]])),
                     _mm_cvtsi32_si128(int32_t(dst[c])));
        dst[c] = static_cast<uint32_t>(_mm_cvtsi128_si32(one));
    }
}

int64_t box_columns_bytes(int32_t) {
    return 0;
}
void box_columns_make(const int32_t*, const int32_t*, int32_t, int32_t, uint8_t*) {}

} // namespace

// The order must follow the fields of ScaleForms. Both byte-count functions have the same type, so
// swapping them would still compile.
const ScaleForms SCALE_SSE2 = {columns_bytes, columns_make,      rows,
                               box_row,       box_columns_bytes, box_columns_make};

} // namespace tv
