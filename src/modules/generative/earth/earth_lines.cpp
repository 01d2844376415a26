#include "modules/generative/earth/earth_lines.h"

#include <emmintrin.h>

#include <cstdlib>
#include <utility>

#include "base/startup_state.h"
#include "gfx/line2d.h"
#include "gfx/picture.h"

namespace tv {

namespace {

// The longest extent, in pixels, of a line drawn straight; longer lines take the general routine.
constexpr int32_t SHORT = 16;

// (d << 16) / n for -SHORT <= d <= SHORT and 1 <= n <= SHORT, truncated as the general line divides;
// 0 for n = 0 (a line of one point).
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
// 65535 - w, each raised by the missing opacity (clear8 = (255 - alpha) << 8), as the general line
// weighs them.
inline __m128i pair_keep(uint32_t w, __m128i clear8) {
    __m128i kept = _mm_cvtsi32_si128(static_cast<int32_t>(w | (65535 - w) << 16));
    kept = _mm_unpacklo_epi16(kept, kept);
    kept = _mm_unpacklo_epi32(kept, kept);
    return _mm_add_epi16(kept, _mm_mulhi_epu16(_mm_xor_si128(kept, _mm_set1_epi32(-1)), clear8));
}

// The line from a to b, both inside the frame's last-but-one row and column. Along its longer
// extent (x when it is longer than y, else y) each step blends a pixel and its neighbour across,
// weighed by the 16.16 position across; the ends are ordered along the longer extent. Each channel
// becomes old x keep / 65536 + colour x (65535 - keep) / 65536; the top byte stays.
inline void short_line(uint32_t* frame, EarthPoint a, EarthPoint b, __m128i colour, __m128i clear8) {
    const int32_t W = FRAME_WIDTH;
    const bool x_major = std::abs(b.y - a.y) < std::abs(b.x - a.x);
    if (x_major ? a.x > b.x : a.y > b.y) std::swap(a, b);
    const int32_t along = x_major ? b.x - a.x : b.y - a.y, across = x_major ? b.y - a.y : b.x - a.x;
    const int64_t step = x_major ? 1 : W, side = x_major ? W : 1;
    const int32_t s = SLOPES.s[across + SHORT][along];
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    uint32_t* start = frame + int64_t{a.y} * W + a.x;
    for (int32_t k = 0, t = 0; k <= along; ++k, t += s) {
        uint32_t* p = start + k * step + (t >> 16) * side;
        // Read as two words, so that a pixel just written on its own is forwarded from its store.
        const __m128i old = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(p[0])),
                                               _mm_cvtsi32_si128(static_cast<int32_t>(p[side])));
        const __m128i keep = pair_keep(static_cast<uint32_t>(t) & 0xFFFF, clear8);
        const __m128i give = _mm_xor_si128(keep, _mm_set1_epi32(-1));
        const __m128i mixed =
            _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(old, zero), keep), _mm_mulhi_epu16(colour, give));
        __m128i out = _mm_packus_epi16(mixed, mixed);
        out = _mm_or_si128(_mm_andnot_si128(top, out), _mm_and_si128(top, old));
        p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
        p[side] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
    }
}

inline void line(uint32_t* frame, EarthPoint a, EarthPoint b, uint32_t colour, uint8_t alpha,
                 __m128i clear8) {
    const uint32_t right = static_cast<uint32_t>(FRAME_WIDTH - 2),
                   bottom = static_cast<uint32_t>(FRAME_HEIGHT - 2);
    if (static_cast<uint32_t>(a.x) <= right && static_cast<uint32_t>(b.x) <= right &&
        static_cast<uint32_t>(a.y) <= bottom && static_cast<uint32_t>(b.y) <= bottom &&
        std::abs(b.x - a.x) <= SHORT && std::abs(b.y - a.y) <= SHORT) {
        const __m128i c =
            _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(colour)), _mm_setzero_si128());
        short_line(frame, a, b, c, clear8);
        return;
    }
    // Both ends beyond one edge of the frame: nothing is drawn.
    if ((a.x < 0 && b.x < 0) || (a.y < 0 && b.y < 0) || (a.x >= FRAME_WIDTH && b.x >= FRAME_WIDTH) ||
        (a.y >= FRAME_HEIGHT && b.y >= FRAME_HEIGHT))
        return;
    const Rgb rgb{uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    gfx_line_aa(frame, a.x, a.y, b.x, b.y, &rgb, alpha, 0);
}

} // namespace

void earth_draw_ring(uint32_t* frame, const EarthPoint* ring, const EarthPoint* before,
                     const uint32_t* colours, int32_t n, uint8_t alpha) {
    const __m128i clear8 = _mm_set1_epi16(static_cast<int16_t>((255u - alpha) << 8));
    for (int32_t j = 1; j < n; ++j) {
        line(frame, ring[j - 1], ring[j], colours[j], alpha, clear8);
        if (before && (j & 1)) line(frame, before[j], ring[j], colours[j], alpha, clear8);
    }
    if (n > 1) line(frame, ring[n - 1], ring[0], colours[n - 1], alpha, clear8);
}

} // namespace tv
