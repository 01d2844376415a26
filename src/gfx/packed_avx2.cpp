// The AVX2 form of the packed operations: eight pixels a step, the rest through the SSE2 form.
// This file is compiled for AVX2 alone, so everything in it stays file-local: it calls no inline
// function of a shared header, which could otherwise be taken for the other forms.
#include <immintrin.h>

#include <cstdint>

#include "gfx/avx2_vectors.h"
#include "gfx/packed_forms.h"

namespace tv {

namespace {

const PackedForms& NARROW = PACKED_SSE2;

inline __m256i fade16(__m256i d, __m256i s, __m256i level) {
    __m256i t = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(s, d), level), 8);
    return _mm256_and_si256(_mm256_add_epi16(d, t), _mm256_set1_epi16(0xFF));
}

// Crossfade of eight pixels; the levels of the low and high pairs of each 128-bit lane.
inline __m256i fade8(__m256i d, __m256i s, __m256i level_lo, __m256i level_hi) {
    __m256i z = _mm256_setzero_si256();
    __m256i lo = fade16(_mm256_unpacklo_epi8(d, z), _mm256_unpacklo_epi8(s, z), level_lo);
    __m256i hi = fade16(_mm256_unpackhi_epi8(d, z), _mm256_unpackhi_epi8(s, z), level_hi);
    return _mm256_packus_epi16(lo, hi);
}

// The per-pixel values of eight pixels (32-bit lanes) in every 16-bit lane of their unpacked pixel.
inline void spread(__m256i v, __m256i* lo, __m256i* hi) {
    __m256i w = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
    *lo = _mm256_unpacklo_epi32(w, w);
    *hi = _mm256_unpackhi_epi32(w, w);
}

// Most members work on the even and the odd bytes of each 16-bit lane apart (even, odd), which costs no
// shuffles: lane(even bytes, odd bytes moved down) for each, joined again; lane results are 0..255.
inline __m256i join(__m256i e, __m256i o) {
    return _mm256_or_si256(e, _mm256_slli_epi16(o, 8));
}
template <class Lane> inline __m256i bytes2(__m256i d, __m256i s, Lane lane) {
    return join(lane(even(d), even(s)), lane(odd(d), odd(s)));
}

// The crossfade of byte lanes at level 0..256: a + floor((b - a) x m / 65536) with (a, b, m) chosen
// so that m fits a signed word: (d, s, level x 256) below 128, (s, d, (256 - level) x 256) above; 128
// halves the difference. The way is a template argument, so the loops carry no branch.
enum FadeWay { FADE_UP, FADE_DOWN, FADE_HALF };
template <FadeWay WAY> struct Fade {
    __m256i m;
    inline __m256i operator()(__m256i d, __m256i s) const {
        __m256i a = WAY == FADE_DOWN ? s : d, b = WAY == FADE_DOWN ? d : s, t = _mm256_sub_epi16(b, a);
        return _mm256_add_epi16(a, WAY == FADE_HALF ? _mm256_srai_epi16(t, 1) : _mm256_mulhi_epi16(t, m));
    }
};

// A loop-invariant choice as a type, so that each loop is built for one side of it.
template <bool B> struct Flag { static constexpr bool on = B; };
template <class Body> inline int64_t with_flag(bool on, Body body) {
    return on ? body(Flag<true>{}) : body(Flag<false>{});
}

// Calls body(fade) with the fade of a level 0..256.
template <class Body> inline int64_t with_fade(int32_t level, Body body) {
    if (level == 128) return body(Fade<FADE_HALF>{_mm256_setzero_si256()});
    if (level > 128) return body(Fade<FADE_DOWN>{_mm256_set1_epi16(int16_t((256 - level) << 8))});
    return body(Fade<FADE_UP>{_mm256_set1_epi16(int16_t(level << 8))});
}

template <class Op> int64_t run8(uint32_t* dst, const uint32_t* src, int64_t n, Op op) {
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) store(dst + i, op(load(dst + i), load(src + i)));
    return i;
}

template <class Op> int64_t run8_self(uint32_t* dst, int64_t n, Op op) {
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) store(dst + i, op(load(dst + i)));
    return i;
}

inline __m256i mul16_hi8(__m256i a, __m256i b) {
    return _mm256_srli_epi16(_mm256_mullo_epi16(a, b), 8);
}

// (d x s) >> 8 per byte: the odd product lands in place, only its high byte kept.
inline __m256i multiply8(__m256i d, __m256i s) {
    __m256i e = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, _mm256_set1_epi16(0xFF)),
                                                     _mm256_and_si256(s, _mm256_set1_epi16(0xFF))),
                                  8);
    __m256i o = _mm256_and_si256(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), _mm256_srli_epi16(s, 8)),
                                 _mm256_set1_epi16(int16_t(0xFF00)));
    return _mm256_or_si256(e, o);
}

// Y of eight pixels in their 32-bit lanes: 151 g is 23 g + 128 g, so that the byte products fit
// signed weights; (76 r) >> 8 is the top byte of its word.
inline __m256i luma8(__m256i p) {
    __m256i w = _mm256_maddubs_epi16(p, _mm256_set1_epi32(0x004C171C)); // 28 b + 23 g | 76 r
    __m256i bg = _mm256_add_epi32(_mm256_and_si256(w, _mm256_set1_epi32(0xFFFF)),
                                  _mm256_srli_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0xFF00)), 1));
    return _mm256_add_epi32(_mm256_srli_epi32(bg, 8), _mm256_srli_epi32(w, 24));
}

inline __m256i sum3(__m256i p) {
    // blue + green + red of each pixel: two sums of byte pairs, then of the two
    __m256i w = _mm256_maddubs_epi16(p, _mm256_set1_epi32(0x00010101));
    return _mm256_madd_epi16(w, _mm256_set1_epi16(1));
}

// The low byte of each 32-bit lane in all four of its bytes.
inline __m256i broadcast_bytes(__m256i y) {
    return _mm256_shuffle_epi8(y, _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0,
                                                   0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12));
}

inline __m256i select(__m256i mask, __m256i b, __m256i a) {
    return _mm256_blendv_epi8(a, b, mask);
}

inline __m256i scaled7(__m256i v, __m256i k) {
    return _mm256_srli_epi16(_mm256_mullo_epi16(v, k), 7);
}

// One pixel of the crossfade, for the ends of rows.
uint32_t fade_pixel(uint32_t d, uint32_t s, int32_t level) {
    uint32_t out = 0;
    for (int c = 0; c < 32; c += 8) {
        int32_t a = int32_t((d >> c) & 255), b = int32_t((s >> c) & 255);
        out |= uint32_t(uint8_t(a + ((int64_t{b - a} * level) >> 8))) << c;
    }
    return out;
}

void crossfade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    int64_t i = 0;
    if (level == 0) return;
    if (level == 256) {
        i = run8(dst, src, n, [](__m256i, __m256i s) { return s; });
    } else if (level > 0 && level < 256) {
        i = with_fade(level, [&](auto fade) {
            return run8(dst, src, n, [&](__m256i d, __m256i s) { return bytes2(d, s, fade); });
        });
    } else {
        // levels outside 0..256: the wrapping word arithmetic of the model
        __m256i l = _mm256_set1_epi16(int16_t(level));
        i = run8(dst, src, n, [&](__m256i d, __m256i s) { return fade8(d, s, l, l); });
    }
    if (i < n) NARROW.crossfade(dst + i, src + i, level, n - i);
}

void crossfade_pitch(uint32_t* dst, const uint32_t* src, int32_t level, int32_t skip_bytes, int32_t width,
                     int32_t height) {
    __m256i l = _mm256_set1_epi16(int16_t(level));
    const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
    int32_t w = width & ~1;
    for (int32_t y = 0; y < height; ++y) {
        int32_t x = 0;
        for (; x + 8 <= w; x += 8) store(dst + x, fade8(load(dst + x), load(s + int64_t{x} * 4), l, l));
        for (; x < w; ++x) {
            uint32_t p;
            __builtin_memcpy(&p, s + int64_t{x} * 4, 4);
            dst[x] = fade_pixel(dst[x], p, level);
        }
        dst += width;
        s += int64_t{width} * 4 + skip_bytes;
    }
}

void crossfade_mask(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint8_t* level_table,
                    int64_t n) {
    const ByteTable levels(level_table);
    int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i l = levels(load(mask + i));
        for (int g = 0; g < 4; ++g) {
            __m256i lo, hi;
            spread(widen8(l, g), &lo, &hi);
            uint32_t* d = dst + i + 8 * g;
            store(d, fade8(load(d), load(src + i + 8 * g), lo, hi));
        }
    }
    if (i < n) NARROW.crossfade_mask(dst + i, src + i, mask + i, level_table, n - i);
}

void crossfade_keyed(const uint32_t* ramp, uint32_t* dst, const uint32_t* src, int64_t n) {
    const int* words = reinterpret_cast<const int*>(ramp);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = load(src + i);
        __m256i levels =
            _mm256_and_si256(_mm256_i32gather_epi32(words, sum3(s), 4), _mm256_set1_epi32(0xFFFF));
        __m256i lo, hi;
        spread(levels, &lo, &hi);
        store(dst + i, fade8(load(dst + i), s, lo, hi));
    }
    if (i < n) NARROW.crossfade_keyed(ramp, dst + i, src + i, n - i);
}

void add_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    int64_t i = 0;
    if (level >= 0 && level <= 255) {
        __m256i k = _mm256_set1_epi16(int16_t(level < 127 ? level : 255 - level)),
                fold = _mm256_set1_epi16(511);
        i = with_flag(level < 127, [&](auto low) {
            return run8(dst, src, n, [&](__m256i d, __m256i s) {
                return bytes2(d, s, [&](__m256i a, __m256i b) {
                    __m256i t =
                        low.on ? _mm256_add_epi16(a, scaled7(b, k)) : _mm256_add_epi16(b, scaled7(a, k));
                    // an overflow folds back downward: min(t, 511 - t)
                    return _mm256_min_epi16(t, _mm256_sub_epi16(fold, t));
                });
            });
        });
    }
    if (i < n) NARROW.add_fade(dst + i, src + i, level, n - i);
}

void dif_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    int64_t i = 0;
    if (level >= 0 && level <= 255) {
        __m256i k = _mm256_set1_epi16(int16_t(level < 127 ? level : 255 - level)),
                ones = _mm256_set1_epi16(-1);
        i = with_flag(level < 127, [&](auto low) {
            return run8(dst, src, n, [&](__m256i d, __m256i s) {
                return bytes2(d, s, [&](__m256i a, __m256i b) {
                    __m256i t =
                        low.on ? _mm256_sub_epi16(a, scaled7(b, k)) : _mm256_sub_epi16(scaled7(a, k), b);
                    // a negative result folds to -t - 1, its complement
                    return _mm256_max_epi16(t, _mm256_xor_si256(t, ones));
                });
            });
        });
    }
    if (i < n) NARROW.dif_fade(dst + i, src + i, level, n - i);
}

void addsat_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    // Below 128 the source is scaled and added to the destination, from 128 on the other way round.
    __m256i l = _mm256_set1_epi16(int16_t(level < 128 ? level : 255 - level)), top = _mm256_set1_epi16(255);
    int64_t i = 0;
    if (level >= 0 && level <= 255)
        i = with_flag(level < 128, [&](auto low) {
            return run8(dst, src, n, [&](__m256i d, __m256i s) {
                return bytes2(d, s, [&](__m256i a, __m256i b) {
                    return _mm256_min_epi16(top, low.on ? _mm256_add_epi16(a, scaled7(b, l))
                                                        : _mm256_add_epi16(b, scaled7(a, l)));
                });
            });
        });
    if (i < n) NARROW.addsat_fade(dst + i, src + i, level, n - i);
}

void add_const(uint32_t* dst, uint32_t colour, int64_t n) {
    __m256i c = _mm256_set1_epi32(int32_t(colour));
    int64_t i = run8_self(dst, n, [&](__m256i d) { return _mm256_adds_epu8(d, c); });
    if (i < n) NARROW.add_const(dst + i, colour, n - i);
}

void add(uint32_t* dst, const uint32_t* src, int64_t n) {
    int64_t i = run8(dst, src, n, [](__m256i d, __m256i s) { return _mm256_adds_epu8(d, s); });
    if (i < n) NARROW.add(dst + i, src + i, n - i);
}

void sub(uint32_t* dst, const uint32_t* src, int64_t n) {
    int64_t i = run8(dst, src, n, [](__m256i d, __m256i s) { return _mm256_subs_epu8(d, s); });
    if (i < n) NARROW.sub(dst + i, src + i, n - i);
}

void multiply(uint32_t* dst, const uint32_t* src, int64_t n) {
    int64_t i = run8(dst, src, n, multiply8);
    if (i < n) NARROW.multiply(dst + i, src + i, n - i);
}

void tint(uint32_t* dst, uint32_t colour, int64_t n) {
    __m256i c = _mm256_set1_epi32(int32_t(colour));
    int64_t i = run8_self(dst, n, [&](__m256i d) { return multiply8(d, c); });
    if (i < n) NARROW.tint(dst + i, colour, n - i);
}

void multiply_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    const bool low = level < 128;
    const int32_t l2 = low ? 2 * level : 2 * level - 256;
    int64_t i = 0;
    if (level >= 0 && level <= 255) {
        // the product faded toward the source from the destination, or from the product toward the source
        i = with_flag(low, [&](auto below) {
            return with_fade(l2, [&](auto fade) {
                return run8(dst, src, n, [&](__m256i d, __m256i s) {
                    return bytes2(d, s, [&](__m256i a, __m256i b) {
                        __m256i m = _mm256_srli_epi16(_mm256_mullo_epi16(a, b), 8);
                        return below.on ? fade(a, m) : fade(m, b);
                    });
                });
            });
        });
    } else {
        __m256i l = _mm256_set1_epi16(int16_t(l2));
        i = run8(dst, src, n, [&](__m256i d, __m256i s) {
            __m256i m = multiply8(d, s);
            return low ? fade8(d, m, l, l) : fade8(m, s, l, l);
        });
    }
    if (i < n) NARROW.multiply_fade(dst + i, src + i, level, n - i);
}

void brighten(uint32_t* dst, int32_t level, int64_t n) {
    int64_t i = 0;
    if (level >= 0 && level <= 256) {
        const __m256i top = _mm256_set1_epi16(255);
        i = with_fade(level, [&](auto fade) {
            auto lane = [&](__m256i a) { return fade(a, _mm256_xor_si256(a, top)); };
            return run8_self(dst, n, [&](__m256i d) { return join(lane(even(d)), lane(odd(d))); });
        });
    } else {
        __m256i l = _mm256_set1_epi16(int16_t(level)), ones = _mm256_set1_epi8(-1);
        i = run8_self(dst, n, [&](__m256i d) { return fade8(d, _mm256_xor_si256(d, ones), l, l); });
    }
    if (i < n) NARROW.brighten(dst + i, level, n - i);
}

void scale(uint8_t* dst, const uint8_t* src, int32_t factor, int64_t n) {
    __m256i f = _mm256_set1_epi16(int16_t(factor)), z = _mm256_setzero_si256();
    int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i v = load(src + i);
        store(dst + i, _mm256_packus_epi16(mul16_hi8(_mm256_unpacklo_epi8(v, z), f),
                                           mul16_hi8(_mm256_unpackhi_epi8(v, z), f)));
    }
    if (i < n) NARROW.scale(dst + i, src + i, factor, n - i);
}

void gray(uint32_t* dst, int64_t n) {
    int64_t i = run8_self(dst, n, [](__m256i p) { return broadcast_bytes(luma8(p)); });
    if (i < n) NARROW.gray(dst + i, n - i);
}

void luma_map(uint8_t* dst, const uint32_t* src, int64_t n) {
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        // words of pixels 0-3, 8-11 | 4-7, 12-15, put in order, then bytes
        __m256i w = _mm256_packs_epi32(luma8(load(src + i)), luma8(load(src + i + 8)));
        w = _mm256_permute4x64_epi64(w, _MM_SHUFFLE(3, 1, 2, 0));
        __m256i b = _mm256_permute4x64_epi64(_mm256_packus_epi16(w, w), _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm256_castsi256_si128(b));
    }
    if (i < n) NARROW.luma_map(dst + i, src + i, n - i);
}

void saturation(uint32_t* dst, int32_t factor, int64_t n) {
    __m256i f = _mm256_set1_epi16(int16_t(factor)), z = _mm256_setzero_si256();
    auto one = [&](__m256i v, __m256i yy) {
        return _mm256_add_epi16(yy, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(v, yy), f), 6));
    };
    int64_t i = run8_self(dst, n, [&](__m256i p) {
        __m256i ylo, yhi;
        spread(luma8(p), &ylo, &yhi);
        return _mm256_packus_epi16(one(_mm256_unpacklo_epi8(p, z), ylo),
                                   one(_mm256_unpackhi_epi8(p, z), yhi));
    });
    if (i < n) NARROW.saturation(dst + i, factor, n - i);
}

void threshold(uint32_t* dst, int32_t limit, uint32_t colour_a, uint32_t colour_b, int64_t n) {
    __m256i t = _mm256_set1_epi32(limit), a = _mm256_set1_epi32(int32_t(colour_a)),
            b = _mm256_set1_epi32(int32_t(colour_b));
    int64_t i = run8_self(dst, n, [&](__m256i p) { return select(_mm256_cmpgt_epi32(sum3(p), t), b, a); });
    if (i < n) NARROW.threshold(dst + i, limit, colour_a, colour_b, n - i);
}

void threshold_band(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b, int64_t n) {
    int64_t i = 0;
    if (level >= 0 && level <= 255) {
        __m256i k = _mm256_set1_epi8(char(255 - level)), a = _mm256_set1_epi32(int32_t(colour_a)),
                b = _mm256_set1_epi32(int32_t(colour_b)), z = _mm256_setzero_si256();
        // v > k exactly where the saturating v - k is not zero: a there, b elsewhere, swapped
        i = run8_self(dst, n,
                      [&](__m256i p) { return select(_mm256_cmpeq_epi8(_mm256_subs_epu8(p, k), z), a, b); });
    }
    if (i < n) NARROW.threshold_band(dst + i, level, colour_a, colour_b, n - i);
}

// A gather of eight words is slower than eight plain loads on the processors measured: the remap stays
// with the narrower form.
void remap(const uint32_t* src, uint32_t* dst, const int32_t* offsets, int64_t n) {
    NARROW.remap(src, dst, offsets, n);
}

void displace(uint32_t* dst, const uint32_t* src, const uint32_t* map, int32_t level, int32_t width,
              int32_t height) {
    const int* base = reinterpret_cast<const int*>(src);
    const int32_t w = width & ~1;
    const __m256i lv = _mm256_set1_epi32(level), low16 = _mm256_set1_epi32(0xFFFF),
                  byte = _mm256_set1_epi32(255), last_x = _mm256_set1_epi32(width - 1),
                  step = _mm256_set1_epi32(8), pitch = _mm256_set1_epi32(width);
    for (int32_t y = 0; y < height; ++y) {
        const int64_t row = int64_t{y} * width;
        const __m256i vy = _mm256_set1_epi32(y), last_y = _mm256_set1_epi32(height - 1);
        __m256i vx = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        int32_t x = 0;
        for (; x + 8 <= w; x += 8, vx = _mm256_add_epi32(vx, step)) {
            __m256i m = load(map + row + x);
            __m256i b0 = _mm256_and_si256(m, byte), b1 = _mm256_and_si256(_mm256_srli_epi32(m, 8), byte),
                    b2 = _mm256_and_si256(_mm256_srli_epi32(m, 16), byte);
            // ((b0 + b1) x level mod 65536) >> 9, and the same of b1 + b2
            __m256i dx = _mm256_srli_epi32(
                _mm256_and_si256(_mm256_mullo_epi32(_mm256_add_epi32(b0, b1), lv), low16), 9);
            __m256i dy = _mm256_srli_epi32(
                _mm256_and_si256(_mm256_mullo_epi32(_mm256_add_epi32(b1, b2), lv), low16), 9);
            __m256i sx = _mm256_min_epi32(_mm256_add_epi32(vx, dx), last_x);
            __m256i sy = _mm256_min_epi32(_mm256_add_epi32(vy, dy), last_y);
            store(dst + row + x,
                  _mm256_i32gather_epi32(base, _mm256_add_epi32(_mm256_mullo_epi32(sy, pitch), sx), 4));
        }
        for (; x < w; ++x) {
            uint32_t m = map[row + x];
            int32_t dx = int32_t(uint16_t(((m & 255) + ((m >> 8) & 255)) * uint32_t(level)) >> 9);
            int32_t dy = int32_t(uint16_t((((m >> 8) & 255) + ((m >> 16) & 255)) * uint32_t(level)) >> 9);
            int32_t sx = x + dx < width - 1 ? x + dx : width - 1;
            int32_t sy = y + dy < height - 1 ? y + dy : height - 1;
            dst[row + x] = src[int64_t{sy} * width + sx];
        }
    }
}

void rows_rebuild(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height, int32_t first) {
    const int32_t w = width & ~1;
    const __m256i half = _mm256_set1_epi8(0x7F);
    for (int32_t k = 0; k <= height / 2 - 2; ++k) {
        int64_t a = int64_t{2 * k + first} * width, b = a + 2 * int64_t{width}, mid = a + width;
        int32_t x = 0;
        for (; x + 8 <= w; x += 8) {
            __m256i pa = load(src + a + x), pb = load(src + b + x);
            store(dst + a + x, pa);
            store(dst + b + x, pb);
            store(dst + mid + x, _mm256_add_epi8(_mm256_and_si256(_mm256_srli_epi32(pa, 1), half),
                                                 _mm256_and_si256(_mm256_srli_epi32(pb, 1), half)));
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
    const __m256i c = _mm256_set1_epi32(int32_t(colour));
    int64_t i = 0;
    if (start < 0) {
        for (; i + 8 <= n; i += 8) store(dst + i, c);
    } else {
        // start + i x step stays within 0..65280
        const int32_t s = int32_t(step);
        __m256i weight = _mm256_add_epi32(
            _mm256_set1_epi32(int32_t(start)),
            _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(s)));
        const __m256i advance = _mm256_set1_epi32(8 * s);
        for (; i + 8 <= n; i += 8, weight = _mm256_add_epi32(weight, advance))
            store(dst + i, multiply8(c, broadcast_bytes(_mm256_srli_epi32(weight, 8))));
    }
    if (i < n) NARROW.fill_ramp(dst + i, colour, n - i, start < 0 ? start : start + i * step, step);
}

void scale_row(uint32_t* dst, const uint32_t* row, int32_t width, int64_t weight) {
    if (weight < 0) {
        __builtin_memcpy(dst, row, static_cast<unsigned long>(width) * 4);
        return;
    }
    __m256i c = _mm256_set1_epi32(int32_t(((weight >> 8) & 255) * 0x01010101u));
    int64_t i = run8(dst, row, width, [&](__m256i, __m256i s) { return multiply8(s, c); });
    if (i < width) NARROW.scale_row(dst + i, row + i, int32_t(width - i), weight);
}

} // namespace

const PackedForms PACKED_AVX2 = {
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
