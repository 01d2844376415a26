// The SSE2 form of the packed operations: four pixels a step, the rest through the model.
#include <emmintrin.h>

#include <cstring>

#include "gfx/packed_forms.h"
#include "gfx/packed_scalar.h"

namespace tv {

namespace {

// The functions below share their names with the model's, so tail calls go through MODEL to reach
// the plain loops instead of calling themselves.
const PackedForms& MODEL = PACKED_SCALAR;

inline __m128i load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// d + ((s - d) x level mod 65536) >> 8 per 16-bit lane, low byte kept: the packed crossfade.
inline __m128i fade16(__m128i d, __m128i s, __m128i level) {
    // For d = 10, s = 0 and level 64 the product -640 is held as 64896, whose high byte is 253; 10
    // + 253 = 263 keeps 7 in its low byte, the same as 10 + floor(-2.5). Wrapping thus replaces a
    // signed shift.
    __m128i t = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), level), 8);
    // The mask must come before the pack in fade4, which would saturate 263 to 255.
    return _mm_and_si128(_mm_add_epi16(d, t), _mm_set1_epi16(0xFF));
}

// Crossfade of four pixels with per-lane levels for the low and high pixel pairs.
inline __m128i fade4(__m128i d, __m128i s, __m128i level_lo, __m128i level_hi) {
    __m128i z = _mm_setzero_si128();
    __m128i lo = fade16(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(s, z), level_lo);
    __m128i hi = fade16(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(s, z), level_hi);
    return _mm_packus_epi16(lo, hi);
}

// The per-pixel levels of four pixels (32-bit lanes) as the 16-bit lanes of their low and high pairs.
inline void spread_levels(__m128i levels, __m128i* lo, __m128i* hi) {
    // Each level must fit 16 bits, or the shifted copy would be mixed with its upper half. The
    // unpacking then gives a pixel four equal lanes, one for each byte.
    __m128i w = _mm_or_si128(levels, _mm_slli_epi32(levels, 16));
    *lo = _mm_unpacklo_epi32(w, w);
    *hi = _mm_unpackhi_epi32(w, w);
}

// Runs op over the whole steps of four pixels of dst and src; returns the pixels done.
template <class Op> int64_t run4(uint32_t* dst, const uint32_t* src, int64_t n, Op op) {
    int64_t i = 0;
    // Both loads come before the store, so src may be dst itself. For n = 10 two steps run and 8
    // is returned; the caller still owes the last two pixels, or the whole count when n is below
    // four.
    for (; i + 4 <= n; i += 4) store(dst + i, op(load(dst + i), load(src + i)));
    return i;
}

// The same over dst alone.
template <class Op> int64_t run4_self(uint32_t* dst, int64_t n, Op op) {
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) store(dst + i, op(load(dst + i)));
    return i;
}

inline __m128i mul16_hi8(__m128i a, __m128i b) {
    // 255 x 255 = 65025 still fits an unsigned lane, so byte products lose nothing, and the
    // logical shift leaves at most 255, which a following pack passes unchanged.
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
    // The blue-green and the red sums are shifted apart, as pk_luma rounds each down by itself: g
    // = 1 and r = 2 give 0 + 0, while 303 >> 8 would be 1.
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
    // Works only for lanes of at most 255; 0x42 grows to 0x4242 and then 0x42424242.
    y = _mm_or_si128(y, _mm_slli_epi32(y, 8));
    return _mm_or_si128(y, _mm_slli_epi32(y, 16));
}

// Blue + green + red of four pixels, each in its own 32-bit lane.
inline __m128i sum3(__m128i p) {
    // The zero weight keeps the fourth byte out of the sum, which is therefore at most 765.
    __m128i z = _mm_setzero_si128(), ones = _mm_setr_epi16(1, 1, 1, 0, 1, 1, 1, 0);
    __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(p, z), ones),
            hi = _mm_madd_epi16(_mm_unpackhi_epi8(p, z), ones);
    lo = _mm_add_epi32(lo, _mm_srli_epi64(lo, 32));
    hi = _mm_add_epi32(hi, _mm_srli_epi64(hi, 32));
    return _mm_unpacklo_epi64(_mm_shuffle_epi32(lo, _MM_SHUFFLE(3, 3, 2, 0)),
                              _mm_shuffle_epi32(hi, _MM_SHUFFLE(3, 3, 2, 0)));
}

inline __m128i select(__m128i mask, __m128i b, __m128i a) {
    return _mm_or_si128(_mm_and_si128(mask, b), _mm_andnot_si128(mask, a));
}

// The scaled term of the add and difference fades in 16-bit lanes: (v x k) >> 7, exact for k 0..128.
inline __m128i scaled7(__m128i v, __m128i k) {
    return _mm_srli_epi16(_mm_mullo_epi16(v, k), 7);
}

// A fade whose 16-bit lane result is lane(d16, s16), over whole steps of four pixels.
template <class Lane> int64_t lanes4(uint32_t* dst, const uint32_t* src, int64_t n, Lane lane) {
    __m128i z = _mm_setzero_si128();
    return run4(dst, src, n, [&](__m128i d, __m128i s) {
        // The pack clamps signed lanes to 0..255. addsat_fade relies on this for its saturation;
        // the folding fades arrive already in range.
        return _mm_packus_epi16(lane(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(s, z)),
                                lane(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(s, z)));
    });
}

void crossfade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    __m128i l = _mm_set1_epi16(int16_t(level));
    int64_t i = run4(dst, src, n, [&](__m128i d, __m128i s) { return fade4(d, s, l, l); });
    // The tail gets advanced pointers and the same level, and the model must round alike, or the
    // last one to three pixels would differ from the rest.
    if (i < n) MODEL.crossfade(dst + i, src + i, level, n - i);
}

void crossfade_pitch(uint32_t* dst, const uint32_t* src, int32_t level, int32_t skip_bytes, int32_t width,
                     int32_t height) {
    __m128i l = _mm_set1_epi16(int16_t(level));
    const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
    // Width 7 gives w = 6: one step of four, two single pixels, and the seventh stays as it was.
    // The rows still advance by the full width.
    int32_t w = width & ~1;
    for (int32_t y = 0; y < height; ++y) {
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
        dst += width;
        s += int64_t{width} * 4 + skip_bytes;
    }
}

void crossfade_mask(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint8_t* level_table,
                    int64_t n) {
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i lo, hi;
        // SSE2 has no gather load, so the four levels are looked up one by one; only the fading
        // runs in parallel.
        spread_levels(_mm_setr_epi32(level_table[mask[i]], level_table[mask[i + 1]], level_table[mask[i + 2]],
                                     level_table[mask[i + 3]]),
                      &lo, &hi);
        store(dst + i, fade4(load(dst + i), load(src + i), lo, hi));
    }
    if (i < n) MODEL.crossfade_mask(dst + i, src + i, mask + i, level_table, n - i);
}

void crossfade_keyed(const uint32_t* ramp, uint32_t* dst, const uint32_t* src, int64_t n) {
    // _mm_store_si128 needs an address that is a multiple of 16, hence the alignas.
    alignas(16) int32_t index[4];
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = load(src + i);
        _mm_store_si128(reinterpret_cast<__m128i*>(index), sum3(s));
        __m128i levels = _mm_and_si128(_mm_setr_epi32(int32_t(ramp[index[0]]), int32_t(ramp[index[1]]),
                                                      int32_t(ramp[index[2]]), int32_t(ramp[index[3]])),
                                       _mm_set1_epi32(0xFFFF));
        __m128i lo, hi;
        spread_levels(levels, &lo, &hi);
        store(dst + i, fade4(load(dst + i), s, lo, hi));
    }
    if (i < n) MODEL.crossfade_keyed(ramp, dst + i, src + i, n - i);
}

void add_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    int64_t i = 0;
    // Only for these levels is k within 0..128, where scaled7 is exact; for others i stays 0 and
    // the model does the whole run.
    if (level >= 0 && level <= 255) {
        bool low = level < 127;
        __m128i k = _mm_set1_epi16(int16_t(low ? level : 255 - level)), fold = _mm_set1_epi16(511);
        i = lanes4(dst, src, n, [&](__m128i d, __m128i s) {
            // At level 127 k is 128, so the sum is plain d + s. The total is at most 510: 300
            // folds to 211, while 200 is kept because 311 is larger.
            __m128i t = low ? _mm_add_epi16(d, scaled7(s, k)) : _mm_add_epi16(s, scaled7(d, k));
            // an overflow folds back downward: min(t, 511 - t)
            return _mm_min_epi16(t, _mm_sub_epi16(fold, t));
        });
    }
    if (i < n) MODEL.add_fade(dst + i, src + i, level, n - i);
}

void dif_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    int64_t i = 0;
    if (level >= 0 && level <= 255) {
        bool low = level < 127;
        __m128i k = _mm_set1_epi16(int16_t(low ? level : 255 - level)), ones = _mm_set1_epi16(-1);
        i = lanes4(dst, src, n, [&](__m128i d, __m128i s) {
            // The lanes are signed here: 50 - 80 = -30 has the complement 29, and the larger of
            // the two is taken; a result of 20 stays, its complement being -21.
            __m128i t = low ? _mm_sub_epi16(d, scaled7(s, k)) : _mm_sub_epi16(scaled7(d, k), s);
            // a negative result folds to -t - 1, its complement
            return _mm_max_epi16(t, _mm_xor_si128(t, ones));
        });
    }
    if (i < n) MODEL.dif_fade(dst + i, src + i, level, n - i);
}

void addsat_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    // Below 128 the source is scaled and added to the destination, from 128 on the other way round.
    bool low = level < 128;
    // Levels 127 and 128 both give a factor of 127 and only swap the roles of d and s. For levels
    // 0..255 the product is at most 32385 and the sum 510, which a signed lane holds.
    __m128i l = _mm_set1_epi16(int16_t(low ? level : 255 - level));
    int64_t i = lanes4(dst, src, n, [&](__m128i d, __m128i s) {
        return low ? _mm_add_epi16(d, _mm_srli_epi16(_mm_mullo_epi16(s, l), 7))
                   : _mm_add_epi16(s, _mm_srli_epi16(_mm_mullo_epi16(d, l), 7));
    });
    if (i < n) MODEL.addsat_fade(dst + i, src + i, level, n - i);
}

void add_const(uint32_t* dst, uint32_t colour, int64_t n) {
    __m128i c = _mm_set1_epi32(int32_t(colour));
    int64_t i = run4_self(dst, n, [&](__m128i d) { return _mm_adds_epu8(d, c); });
    if (i < n) MODEL.add_const(dst + i, colour, n - i);
}

void add(uint32_t* dst, const uint32_t* src, int64_t n) {
    int64_t i = run4(dst, src, n, [](__m128i d, __m128i s) { return _mm_adds_epu8(d, s); });
    if (i < n) MODEL.add(dst + i, src + i, n - i);
}

void sub(uint32_t* dst, const uint32_t* src, int64_t n) {
    int64_t i = run4(dst, src, n, [](__m128i d, __m128i s) { return _mm_subs_epu8(d, s); });
    if (i < n) MODEL.sub(dst + i, src + i, n - i);
}

void multiply(uint32_t* dst, const uint32_t* src, int64_t n) {
    int64_t i = run4(dst, src, n, multiply4);
    if (i < n) MODEL.multiply(dst + i, src + i, n - i);
}

void tint(uint32_t* dst, uint32_t colour, int64_t n) {
    __m128i c = _mm_set1_epi32(int32_t(colour));
    int64_t i = run4_self(dst, n, [&](__m128i d) { return multiply4(d, c); });
    if (i < n) MODEL.tint(dst + i, colour, n - i);
}

void multiply_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    bool low = level < 128;
    // Each half of the range is stretched to its own fade: level 100 takes d towards the product
    // at 200, level 200 takes the product towards s at 144.
    __m128i l = _mm_set1_epi16(int16_t(low ? 2 * level : 2 * level - 256));
    int64_t i = run4(dst, src, n, [&](__m128i d, __m128i s) {
        __m128i m = multiply4(d, s);
        return low ? fade4(d, m, l, l) : fade4(m, s, l, l);
    });
    if (i < n) MODEL.multiply_fade(dst + i, src + i, level, n - i);
}

void brighten(uint32_t* dst, int32_t level, int64_t n) {
    __m128i l = _mm_set1_epi16(int16_t(level)), ones = _mm_set1_epi8(-1);
    // Flipping the bits of a byte gives 255 - d, the target pk_brighten fades to.
    int64_t i = run4_self(dst, n, [&](__m128i d) { return fade4(d, _mm_xor_si128(d, ones), l, l); });
    if (i < n) MODEL.brighten(dst + i, level, n - i);
}

void scale(uint8_t* dst, const uint8_t* src, int32_t factor, int64_t n) {
    // Cutting the factor to 16 bits changes nothing, since the product is kept modulo 65536 in any
    // case.
    __m128i f = _mm_set1_epi16(int16_t(factor)), z = _mm_setzero_si128();
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i out =
            _mm_packus_epi16(mul16_hi8(_mm_unpacklo_epi8(v, z), f), mul16_hi8(_mm_unpackhi_epi8(v, z), f));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    if (i < n) MODEL.scale(dst + i, src + i, factor, n - i);
}

void gray(uint32_t* dst, int64_t n) {
    int64_t i = run4_self(dst, n, [](__m128i p) { return broadcast_bytes(luma4(p)); });
    if (i < n) MODEL.gray(dst + i, n - i);
}

void luma_map(uint8_t* dst, const uint32_t* src, int64_t n) {
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i a = luma4(load(src + i)), b = luma4(load(src + i + 4));
        __m128i w = _mm_packs_epi32(a, b);
        // Y is at most 253, so neither pack clamps. Only the low eight bytes are stored, one per
        // pixel; a full store would run past the step.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(w, w));
    }
    if (i < n) MODEL.luma_map(dst + i, src + i, n - i);
}

void saturation(uint32_t* dst, int32_t factor, int64_t n) {
    __m128i f = _mm_set1_epi16(int16_t(factor)), z = _mm_setzero_si128();
    auto one = [&](__m128i v, __m128i yy) {
        // The shift must be arithmetic to keep the sign: v = 10, y = 50 and factor 32 give -1280
        // >> 6 = -20, so 30. The pack does the clamping of pk_sat.
        return _mm_add_epi16(yy, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(v, yy), f), 6));
    };
    int64_t i = run4_self(dst, n, [&](__m128i p) {
        __m128i ylo, yhi;
        spread_levels(luma4(p), &ylo, &yhi); // Y in every 16-bit lane of its pixel
        return _mm_packus_epi16(one(_mm_unpacklo_epi8(p, z), ylo), one(_mm_unpackhi_epi8(p, z), yhi));
    });
    if (i < n) MODEL.saturation(dst + i, factor, n - i);
}

void threshold(uint32_t* dst, int32_t limit, uint32_t colour_a, uint32_t colour_b, int64_t n) {
    __m128i t = _mm_set1_epi32(limit), a = _mm_set1_epi32(int32_t(colour_a)),
            b = _mm_set1_epi32(int32_t(colour_b));
    // The comparison is strict and signed, which suits sums of 0 to 765; a negative limit selects
    // colour_b throughout.
    int64_t i = run4_self(dst, n, [&](__m128i p) { return select(_mm_cmpgt_epi32(sum3(p), t), b, a); });
    if (i < n) MODEL.threshold(dst + i, limit, colour_a, colour_b, n - i);
}

void threshold_band(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b, int64_t n) {
    int64_t i = 0;
    // 255 - level has to fit a byte for the saturating subtraction; at level 300 it would wrap to
    // 211, so the model handles such levels.
    if (level >= 0 && level <= 255) {
        __m128i k = _mm_set1_epi8(char(255 - level)), a = _mm_set1_epi32(int32_t(colour_a)),
                b = _mm_set1_epi32(int32_t(colour_b)), z = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
        // v > k exactly where the saturating v - k is not zero
        i = run4_self(dst, n, [&](__m128i p) {
            // SSE2 lacks an unsigned greater-than for bytes, so equality with zero is tested and
            // inverted. At level 55, k is 200: 201 takes colour_b, 200 takes colour_a.
            return select(_mm_xor_si128(_mm_cmpeq_epi8(_mm_subs_epu8(p, k), z), ones), b, a);
        });
    }
    if (i < n) MODEL.threshold_band(dst + i, level, colour_a, colour_b, n - i);
}

// Rows first, first + 2, ...: each row between two held rows becomes their per-byte half sum.
void rows_rebuild(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height, int32_t first) {
    const int32_t w = width & ~1;
    const __m128i half = _mm_set1_epi8(0x7F);
    for (int32_t k = 0; k <= height / 2 - 2; ++k) {
        int64_t a = int64_t{2 * k + first} * width, b = a + 2 * int64_t{width}, mid = a + width;
        int32_t x = 0;
        for (; x + 4 <= w; x += 4) {
            // Both held rows are read before anything is stored, and they are written back
            // unchanged, so src may equal dst. Row b becomes row a of the next pass.
            __m128i pa = load(src + a + x), pb = load(src + b + x);
            store(dst + a + x, pa);
            store(dst + b + x, pb);
            store(dst + mid + x, _mm_add_epi8(_mm_and_si128(_mm_srli_epi32(pa, 1), half),
                                              _mm_and_si128(_mm_srli_epi32(pb, 1), half)));
        }
        for (; x < w; ++x) {
            uint32_t pa = src[a + x], pb = src[b + x];
            dst[a + x] = pa;
            dst[b + x] = pb;
            dst[mid + x] = ((pa >> 1) & 0x7F7F7F7Fu) + ((pb >> 1) & 0x7F7F7F7Fu);
        }
    }
}

void fill_ramp(uint32_t* dst, uint32_t colour, int64_t n, int64_t start, int64_t step) {
    int64_t i = 0;
    if (start < 0) {
        __m128i c = _mm_set1_epi32(int32_t(colour));
        for (; i + 4 <= n; i += 4) store(dst + i, c);
    } else {
        __m128i c = _mm_set1_epi32(int32_t(colour));
        for (; i + 4 <= n; i += 4) {
            // the weights' high bytes in every byte of their pixel; i x step stays below 65280
            __m128i w = _mm_srli_epi32(
                _mm_setr_epi32(int32_t(start + i * step), int32_t(start + (i + 1) * step),
                               int32_t(start + (i + 2) * step), int32_t(start + (i + 3) * step)),
                8);
            store(dst + i, multiply4(c, broadcast_bytes(w)));
        }
    }
    // The model counts from zero, so its start is moved on: rising with n = 10, step 6528 and i =
    // 8 it begins at 52224, high byte 204. A negative start goes through unchanged, as adding i x
    // step could hide the plain-fill signal.
    if (i < n) MODEL.fill_ramp(dst + i, colour, n - i, start < 0 ? start : start + i * step, step);
}

void scale_row(uint32_t* dst, const uint32_t* row, int32_t width, int64_t weight) {
    if (weight < 0) {
        // A negative weight means a plain copy; memcpy needs dst and row not to overlap.
        std::memcpy(dst, row, static_cast<size_t>(width) * 4);
        return;
    }
    // The high byte of the weight fills all sixteen bytes, so 65280 scales by 255 / 256, not by
    // one.
    __m128i c = _mm_set1_epi32(int32_t(((weight >> 8) & 255) * 0x01010101u));
    int64_t i = run4(dst, row, width, [&](__m128i, __m128i s) { return multiply4(s, c); });
    if (i < width) MODEL.scale_row(dst + i, row + i, int32_t(width - i), weight);
}

// The table lookups have no SSE2 form: they stay with the model.
void remap(const uint32_t* src, uint32_t* dst, const int32_t* offsets, int64_t n) {
    MODEL.remap(src, dst, offsets, n);
}

void displace(uint32_t* dst, const uint32_t* src, const uint32_t* map, int32_t level, int32_t width,
              int32_t height) {
    MODEL.displace(dst, src, map, level, width, height);
}

} // namespace

// Must list its entries in the order of PACKED_SCALAR, so that a caller reaches the same operation
// through either table.
const PackedForms PACKED_SSE2 = {
    crossfade,
    crossfade_pitch,
    crossfade_mask,
    crossfade_keyed,
    add_fade,
    dif_fade,
    addsat_fade,
    add_const,
    add,
    sub,
    multiply,
    tint,
    multiply_fade,
    brighten,
    scale,
    gray,
    luma_map,
    saturation,
    threshold,
    threshold_band,
    remap,
    displace,
    rows_rebuild,
    fill_ramp,
    scale_row,
};

} // namespace tv
