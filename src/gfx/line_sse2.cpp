// The SSE2 form of the antialiased line: a line of at most 16 pixels along and across whose ends lie
// inside the frame's last-but-one row and column is drawn straight, both pixels of a step blended in
// one register, its slope read from a table; any other line goes to the model.
#include <emmintrin.h>

#include <cstdlib>
#include <utility>

#include "base/startup_state.h"
#include "gfx/line_forms.h"

namespace tv {

namespace {

// The longest extent, in pixels, of a line drawn straight.
constexpr int32_t SHORT = 16;

// (d << 16) / n for -SHORT <= d <= SHORT and 1 <= n <= SHORT, truncated as the model divides; 0 for
// n = 0 (a line of one point).
struct SlopeTable {
    int32_t s[2 * SHORT + 1][SHORT + 1];
    constexpr SlopeTable() : s{} {
        for (int32_t d = -SHORT; d <= SHORT; ++d)
            for (int32_t n = 1; n <= SHORT; ++n)
                s[d + SHORT][n] = static_cast<int32_t>((int64_t{d} << 16) / n);
    }
};
constexpr SlopeTable SLOPES;

// The 16-bit weights the old pixels of a pair keep, four lanes each: the first keeps w, the second
// 65535 - w, each raised by the missing opacity (clear8 = (255 - alpha) << 8), as the model weighs
// them.
inline __m128i pair_keep(uint32_t w, __m128i clear8) {
    __m128i kept = _mm_cvtsi32_si128(static_cast<int32_t>(w | (65535 - w) << 16));
    kept = _mm_unpacklo_epi16(kept, kept);
    kept = _mm_unpacklo_epi32(kept, kept);
    return _mm_add_epi16(kept, _mm_mulhi_epu16(_mm_xor_si128(kept, _mm_set1_epi32(-1)), clear8));
}

// The line from a to b, both inside the frame's last-but-one row and column. Along its longer
// extent (x when it is longer than y, else y) each step blends a pixel and its neighbour across,
// weighed by the 16.16 position across; the ends are ordered along the longer extent, and the
// first step is left out when skip is 1. Each channel becomes old x keep / 65536 + colour x
// (65535 - keep) / 65536; the top byte stays.
void short_line(uint32_t* frame, int32_t ax, int32_t ay, int32_t bx, int32_t by, uint32_t colour,
                uint8_t alpha, int32_t skip) {
    const int32_t W = FRAME_WIDTH;
    const bool x_major = std::abs(by - ay) < std::abs(bx - ax);
    if (x_major ? ax > bx : ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int32_t along = x_major ? bx - ax : by - ay, across = x_major ? by - ay : bx - ax;
    const int64_t step = x_major ? 1 : W, side = x_major ? W : 1;
    const int32_t s = SLOPES.s[across + SHORT][along];
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    const __m128i clear8 = _mm_set1_epi16(static_cast<int16_t>((255u - alpha) << 8));
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(colour)), zero);
    uint32_t* start = frame + int64_t{ay} * W + ax;
    for (int32_t k = skip, t = skip * s; k <= along; ++k, t += s) {
        uint32_t* p = start + k * step + (t >> 16) * side;
        // Read as two words, so that a pixel just written on its own is forwarded from its store.
        const __m128i old = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(p[0])),
                                               _mm_cvtsi32_si128(static_cast<int32_t>(p[side])));
        const __m128i keep = pair_keep(static_cast<uint32_t>(t) & 0xFFFF, clear8);
        const __m128i give = _mm_xor_si128(keep, _mm_set1_epi32(-1));
        const __m128i mixed =
            _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(old, zero), keep), _mm_mulhi_epu16(c, give));
        __m128i out = _mm_packus_epi16(mixed, mixed);
        out = _mm_or_si128(_mm_andnot_si128(top, out), _mm_and_si128(top, old));
        p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
        p[side] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
    }
}

inline bool within(int32_t v, int32_t last) {
    return v >= 0 && v <= last;
}

int32_t line_aa(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                uint8_t alpha, uint8_t skip_first) {
    const int32_t right = FRAME_WIDTH - 2, bottom = FRAME_HEIGHT - 2;
    if (within(x0, right) && within(x1, right) && within(y0, bottom) && within(y1, bottom) &&
        std::abs(x1 - x0) <= SHORT && std::abs(y1 - y0) <= SHORT) {
        short_line(frame, x0, y0, x1, y1, colour, alpha, skip_first ? 1 : 0);
        return 0;
    }
    // Both ends beyond one edge of the frame: the model's clipping would draw nothing.
    if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= FRAME_WIDTH && x1 >= FRAME_WIDTH) ||
        (y0 >= FRAME_HEIGHT && y1 >= FRAME_HEIGHT))
        return -1;
    return LINE_SCALAR.aa(frame, x0, y0, x1, y1, colour, alpha, skip_first);
}

} // namespace

const LineForms LINE_SSE2 = {line_aa};

} // namespace tv
