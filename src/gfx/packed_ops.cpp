#include "gfx/packed_ops.h"

#include <emmintrin.h>

#include <cstring>

#include "base/startup_state.h"
#include "gfx/packed_scalar.h"

namespace tv {

namespace {

// Four pixels at a time; the tail (whole pairs only, as the members need) goes through the model.
inline __m128i load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// d + ((s - d) x level mod 65536) >> 8 per 16-bit lane, low byte kept: the packed crossfade.
inline __m128i fade16(__m128i d, __m128i s, __m128i level) {
    __m128i t = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), level), 8);
    return _mm_and_si128(_mm_add_epi16(d, t), _mm_set1_epi16(0xFF));
}

// Crossfade of four pixels with per-lane levels for the low and high pixel pairs.
inline __m128i fade4(__m128i d, __m128i s, __m128i level_lo, __m128i level_hi) {
    __m128i z = _mm_setzero_si128();
    __m128i lo = fade16(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(s, z), level_lo);
    __m128i hi = fade16(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(s, z), level_hi);
    return _mm_packus_epi16(lo, hi);
}

// Runs op over n pixels of dst and src, four at a time, and tail(dst, src, rest) on what remains.
template <class Op, class Tail> void run4(uint32_t* dst, const uint32_t* src, int64_t n, Op op, Tail tail) {
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) store(dst + i, op(load(dst + i), load(src + i)));
    if (i < n) tail(dst + i, src + i, n - i);
}

// Whole-frame members: the frame width is a multiple of 16, so a whole frame has no tail.
template <class Op> void frame4(uint32_t* dst, const uint32_t* src, Op op) {
    run4(dst, src, pk_frame_pixels(), op, [](uint32_t*, const uint32_t*, int64_t) {});
}

inline __m128i mul16_hi8(__m128i a, __m128i b) {
    return _mm_srli_epi16(_mm_mullo_epi16(a, b), 8);
}

// (d x s) >> 8 per byte.
inline __m128i multiply4(__m128i d, __m128i s) {
    __m128i z = _mm_setzero_si128();
    return _mm_packus_epi16(mul16_hi8(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(s, z)),
                            mul16_hi8(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(s, z)));
}

// Y of two pixels unpacked to 16-bit lanes, as two 32-bit lanes (pixel 0 in lane 0, pixel 1 in lane 2).
inline __m128i luma2(__m128i px16) {
    __m128i w = _mm_madd_epi16(px16, _mm_setr_epi16(28, 151, 76, 0, 28, 151, 76, 0));
    w = _mm_srli_epi32(w, 8);
    return _mm_add_epi32(w, _mm_srli_epi64(w, 32));
}

// Y of four pixels, each in its own 32-bit lane.
inline __m128i luma4(__m128i p) {
    __m128i z = _mm_setzero_si128();
    __m128i lo = luma2(_mm_unpacklo_epi8(p, z)), hi = luma2(_mm_unpackhi_epi8(p, z));
    // lanes 0 and 2 of each hold the values
    __m128i a = _mm_shuffle_epi32(lo, _MM_SHUFFLE(3, 3, 2, 0)),
            b = _mm_shuffle_epi32(hi, _MM_SHUFFLE(3, 3, 2, 0));
    return _mm_unpacklo_epi64(a, b);
}

inline __m128i broadcast_bytes(__m128i y) {
    y = _mm_or_si128(y, _mm_slli_epi32(y, 8));
    return _mm_or_si128(y, _mm_slli_epi32(y, 16));
}

} // namespace

void mmx_crossfade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    __m128i l = _mm_set1_epi16(int16_t(level));
    run4(
        dst, src, pk_count(count) & ~int64_t{1}, [&](__m128i d, __m128i s) { return fade4(d, s, l, l); },
        [&](uint32_t* d, const uint32_t* s, int64_t n) { mmx_ref_crossfade(d, s, level, int32_t(n)); });
}

void mmx_crossfade_pitch(uint32_t* dst, const uint32_t* src, int32_t level, int32_t skip_bytes) {
    __m128i l = _mm_set1_epi16(int16_t(level));
    const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
    int32_t w = FRAME_WIDTH & ~1;
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y) {
        int32_t x = 0;
        for (; x + 4 <= w; x += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + int64_t{x} * 4));
            store(dst + x, fade4(load(dst + x), v, l, l));
        }
        for (; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, s + int64_t{x} * 4, 4);
            dst[x] = pk_crossfade_pixel(dst[x], p, level);
        }
        dst += FRAME_WIDTH;
        s += int64_t{FRAME_WIDTH} * 4 + skip_bytes;
    }
}

void mmx_crossfade_mask(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint8_t* level_table) {
    int64_t n = pk_frame_pixels() & ~int64_t{1}, i = 0;
    for (; i + 4 <= n; i += 4) {
        int16_t a = level_table[mask[i]], b = level_table[mask[i + 1]], c = level_table[mask[i + 2]],
                d = level_table[mask[i + 3]];
        __m128i lo = _mm_setr_epi16(a, a, a, a, b, b, b, b), hi = _mm_setr_epi16(c, c, c, c, d, d, d, d);
        store(dst + i, fade4(load(dst + i), load(src + i), lo, hi));
    }
    for (; i < n; ++i) dst[i] = pk_crossfade_pixel(dst[i], src[i], level_table[mask[i]]);
}

void mmx_crossfade_keyed(int32_t slot, uint32_t* dst, const uint32_t* src, int32_t position, int32_t count) {
    mmx_ref_crossfade_keyed(slot, dst, src, position, count);
}

namespace {

// The scaled term of the add and difference fades in 16-bit lanes: (v x k) >> 7, exact for k 0..128.
inline __m128i scaled7(__m128i v, __m128i k) {
    return _mm_srli_epi16(_mm_mullo_epi16(v, k), 7);
}

// Runs a fade whose 16-bit lane result is lane(d16, s16) over n single pixels; the rest through tail.
template <class Lane, class Tail>
void fade_singles(uint32_t* dst, const uint32_t* src, int64_t n, Lane lane, Tail tail) {
    __m128i z = _mm_setzero_si128();
    run4(
        dst, src, n,
        [&](__m128i d, __m128i s) {
            return _mm_packus_epi16(lane(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(s, z)),
                                    lane(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(s, z)));
        },
        tail);
}

} // namespace

void mmx_add_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    if (level < 0 || level > 255) {
        mmx_ref_add_fade(dst, src, level, count);
        return;
    }
    bool low = level < 127;
    __m128i k = _mm_set1_epi16(int16_t(low ? level : 255 - level)), fold = _mm_set1_epi16(511);
    fade_singles(
        dst, src, pk_count(count),
        [&](__m128i d, __m128i s) {
            __m128i t = low ? _mm_add_epi16(d, scaled7(s, k)) : _mm_add_epi16(s, scaled7(d, k));
            // an overflow folds back downward: min(t, 511 - t)
            return _mm_min_epi16(t, _mm_sub_epi16(fold, t));
        },
        [&](uint32_t* d, const uint32_t* s, int64_t n) { mmx_ref_add_fade(d, s, level, int32_t(n)); });
}

void mmx_dif_fade(uint32_t* dst, const uint32_t* src, int32_t level) {
    if (level < 0 || level > 255) {
        mmx_ref_dif_fade(dst, src, level);
        return;
    }
    bool low = level < 127;
    __m128i k = _mm_set1_epi16(int16_t(low ? level : 255 - level)), ones = _mm_set1_epi16(-1);
    fade_singles(
        dst, src, pk_frame_pixels(),
        [&](__m128i d, __m128i s) {
            __m128i t = low ? _mm_sub_epi16(d, scaled7(s, k)) : _mm_sub_epi16(scaled7(d, k), s);
            // a negative result folds to -t - 1, its complement
            return _mm_max_epi16(t, _mm_xor_si128(t, ones));
        },
        [](uint32_t*, const uint32_t*, int64_t) {});
}

void mmx_addsat_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    // Below 128 the source is scaled and added to the destination, from 128 on the other way round.
    bool low = level < 128;
    __m128i l = _mm_set1_epi16(int16_t(low ? level : 255 - level)), z = _mm_setzero_si128();
    auto half = [&](__m128i d, __m128i s) {
        return low ? _mm_add_epi16(d, _mm_srli_epi16(_mm_mullo_epi16(s, l), 7))
                   : _mm_add_epi16(s, _mm_srli_epi16(_mm_mullo_epi16(d, l), 7));
    };
    run4(
        dst, src, pk_count(count) & ~int64_t{1},
        [&](__m128i d, __m128i s) {
            return _mm_packus_epi16(half(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(s, z)),
                                    half(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(s, z)));
        },
        [&](uint32_t* d, const uint32_t* s, int64_t n) { mmx_ref_addsat_fade(d, s, level, int32_t(n)); });
}

void mmx_add_const(uint32_t* dst, uint32_t colour, int32_t count) {
    __m128i c = _mm_set1_epi32(int32_t(colour));
    int64_t n = pk_count(count) & ~int64_t{1}, i = 0;
    for (; i + 4 <= n; i += 4) store(dst + i, _mm_adds_epu8(load(dst + i), c));
    if (i < n) mmx_ref_add_const(dst + i, colour, int32_t(n - i));
}

void mmx_add(uint32_t* dst, const uint32_t* src) {
    frame4(dst, src, [](__m128i d, __m128i s) { return _mm_adds_epu8(d, s); });
}

void mmx_sub(uint32_t* dst, const uint32_t* src) {
    frame4(dst, src, [](__m128i d, __m128i s) { return _mm_subs_epu8(d, s); });
}

void mmx_multiply(uint32_t* dst, const uint32_t* src) {
    frame4(dst, src, multiply4);
}

void mmx_tint(uint32_t* dst, uint32_t colour) {
    __m128i c = _mm_set1_epi32(int32_t(colour));
    int64_t n = pk_frame_pixels() & ~int64_t{3};
    for (int64_t i = 0; i < n; i += 4) store(dst + i, multiply4(load(dst + i), c));
}

void mmx_multiply_fade(uint32_t* dst, const uint32_t* src, int32_t level) {
    bool low = level < 128;
    __m128i l = _mm_set1_epi16(int16_t(low ? 2 * level : 2 * level - 256));
    frame4(dst, src, [&](__m128i d, __m128i s) {
        __m128i m = multiply4(d, s);
        return low ? fade4(d, m, l, l) : fade4(m, s, l, l);
    });
}

void mmx_brighten(uint32_t* dst, int32_t level) {
    __m128i l = _mm_set1_epi16(int16_t(level)), ones = _mm_set1_epi8(-1);
    int64_t n = pk_frame_pixels() & ~int64_t{3};
    for (int64_t i = 0; i < n; i += 4) {
        __m128i d = load(dst + i);
        store(dst + i, fade4(d, _mm_xor_si128(d, ones), l, l));
    }
}

void mmx_scale(uint8_t* dst, const uint8_t* src, int32_t factor) {
    __m128i f = _mm_set1_epi16(int16_t(factor)), z = _mm_setzero_si128();
    int64_t n = pk_frame_pixels() & ~int64_t{15};
    for (int64_t i = 0; i < n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i out =
            _mm_packus_epi16(mul16_hi8(_mm_unpacklo_epi8(v, z), f), mul16_hi8(_mm_unpackhi_epi8(v, z), f));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
}

void mmx_gray(uint32_t* dst) {
    int64_t n = pk_frame_pixels() & ~int64_t{3};
    for (int64_t i = 0; i < n; i += 4) store(dst + i, broadcast_bytes(luma4(load(dst + i))));
}

void mmx_luma_map(uint8_t* dst, const uint32_t* src) {
    int64_t n = pk_frame_pixels() & ~int64_t{7};
    for (int64_t i = 0; i < n; i += 8) {
        __m128i a = luma4(load(src + i)), b = luma4(load(src + i + 4));
        __m128i w = _mm_packs_epi32(a, b);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(w, w));
    }
}

void mmx_saturation(uint32_t* dst, int32_t factor) {
    __m128i f = _mm_set1_epi16(int16_t(factor)), z = _mm_setzero_si128();
    int64_t n = pk_frame_pixels() & ~int64_t{3};
    for (int64_t i = 0; i < n; i += 4) {
        __m128i p = load(dst + i);
        __m128i y = luma4(p);
        // Y in every 16-bit lane of its pixel
        y = _mm_or_si128(y, _mm_slli_epi32(y, 16));
        __m128i ylo = _mm_unpacklo_epi32(y, y), yhi = _mm_unpackhi_epi32(y, y);
        auto one = [&](__m128i v, __m128i yy) {
            return _mm_add_epi16(yy, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(v, yy), f), 6));
        };
        store(dst + i,
              _mm_packus_epi16(one(_mm_unpacklo_epi8(p, z), ylo), one(_mm_unpackhi_epi8(p, z), yhi)));
    }
}

void mmx_threshold(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b) {
    int32_t t = level == 255 ? 0 : 3 * (255 - level) - 1;
    __m128i limit = _mm_set1_epi32(t), a = _mm_set1_epi32(int32_t(colour_a)),
            b = _mm_set1_epi32(int32_t(colour_b)), z = _mm_setzero_si128(),
            ones = _mm_setr_epi16(1, 1, 1, 0, 1, 1, 1, 0);
    int64_t n = pk_frame_pixels() & ~int64_t{3};
    for (int64_t i = 0; i < n; i += 4) {
        __m128i p = load(dst + i);
        // blue + green + red of each pixel in its own 32-bit lane
        __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(p, z), ones),
                hi = _mm_madd_epi16(_mm_unpackhi_epi8(p, z), ones);
        lo = _mm_add_epi32(lo, _mm_srli_epi64(lo, 32));
        hi = _mm_add_epi32(hi, _mm_srli_epi64(hi, 32));
        __m128i sum = _mm_unpacklo_epi64(_mm_shuffle_epi32(lo, _MM_SHUFFLE(3, 3, 2, 0)),
                                         _mm_shuffle_epi32(hi, _MM_SHUFFLE(3, 3, 2, 0)));
        __m128i above = _mm_cmpgt_epi32(sum, limit);
        store(dst + i, _mm_or_si128(_mm_and_si128(above, b), _mm_andnot_si128(above, a)));
    }
}

void mmx_threshold_band(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b) {
    if (level < 0 || level > 255) {
        mmx_ref_threshold_band(dst, level, colour_a, colour_b);
        return;
    }
    __m128i k = _mm_set1_epi8(char(255 - level)), a = _mm_set1_epi32(int32_t(colour_a)),
            b = _mm_set1_epi32(int32_t(colour_b)), z = _mm_setzero_si128();
    int64_t n = pk_frame_pixels() & ~int64_t{3};
    for (int64_t i = 0; i < n; i += 4) {
        // v > k exactly where the saturating v - k is not zero
        __m128i above = _mm_xor_si128(_mm_cmpeq_epi8(_mm_subs_epu8(load(dst + i), k), z), _mm_set1_epi8(-1));
        store(dst + i, _mm_or_si128(_mm_and_si128(above, b), _mm_andnot_si128(above, a)));
    }
}

void mmx_remap(const uint32_t* src, uint32_t* dst, const int32_t* offsets) {
    mmx_ref_remap(src, dst, offsets);
}

void mmx_displace(uint32_t* dst, const uint32_t* src, const uint32_t* map, int32_t level) {
    mmx_ref_displace(dst, src, map, level);
}

void mmx_rows_interpolate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height) {
    mmx_ref_rows_interpolate(src, dst, width, height);
}

void mmx_rows_duplicate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height) {
    mmx_ref_rows_duplicate(src, dst, width, height);
}

void mmx_fill_ramp(uint32_t* dst, uint32_t colour, int32_t count, int32_t type) {
    mmx_ref_fill_ramp(dst, colour, count, type);
}

void mmx_fill_rows(uint32_t* dst, const uint32_t* row, int32_t rows, int32_t type) {
    mmx_ref_fill_rows(dst, row, rows, type);
}

} // namespace tv
