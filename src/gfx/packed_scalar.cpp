/*
 * Works out the pixel operations in plain loops, one byte at a time, and gathers the loops in the
 * table PACKED_SCALAR. The pk_ functions before them turn a count, ramp type or keyed position
 * into a pixel count, weights and a pointer; the loops take such values ready-made and check
 * nothing themselves. The SSE2 table hands these loops its leftover pixels and its table lookups,
 * so a change of rounding here has to be made there too, or a single frame would mix two results.
 */
#include "gfx/packed_scalar.h"

#include <cstring>

#include "base/startup_state.h"
#include "gfx/packed_forms.h"
#include "gfx/ramp_store.h"

namespace tv {

int64_t pk_frame_pixels() {
    return int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
}

int64_t pk_count(int32_t count) {
    return count == -1 ? pk_frame_pixels() : count < 0 ? 0 : count;
}

// Spreads 65280, which is 255 x 256, over n steps, so n must not be zero. For n = 100 the step is
// 652 and the last weight 99 x 652 = 64548, whose high byte is 252, so a rising ramp stops a
// little short of 255.
int64_t pk_ramp_step(int32_t type, int64_t n) {
    const int64_t step = 65280 / n;
    return type == 1 ? step : -step;
}

int64_t pk_ramp_start(int32_t type) {
    return type == 1 ? 0 : 65280;
}

const uint32_t* pk_keyed_ramp(int32_t slot, int32_t position) {
    // Slot and position are kept inside the store; the index then stays below 2304 x 7.
    slot = slot < 0 ? 0 : slot >= RAMP_SLOT_COUNT ? RAMP_SLOT_COUNT - 1 : slot;
    position = position < 0 ? 0 : position > 255 ? 255 : position;
    // The caller adds the sum of three colour bytes, at most 765, so the furthest word read is 6 x
    // 255 + 765 = 2295 from the start of the slot.
    return &RAMP_PAIR3[0][0] + RAMP_TRIPLES * slot + 6 * position;
}

namespace {

// Applies op to each of the four bytes of a pixel pair (d, s).
template <class Op> uint32_t per_byte(uint32_t d, uint32_t s, Op op) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= uint32_t(op(pk_byte(d, i), pk_byte(s, i))) << (8 * i);
    return out;
}

template <class Op> void each_pair(uint32_t* dst, const uint32_t* src, int64_t n, Op op) {
    for (int64_t i = 0; i < n; ++i) dst[i] = per_byte(dst[i], src[i], op);
}

// A member that works on pixel pairs covers only whole pairs.
int64_t pairs(int64_t n) {
    return n & ~int64_t{1};
}

// Scales each byte of a pixel by (a >> 8) / 256.
uint32_t ramp_pixel(uint32_t colour, int64_t a) {
    // Just the high byte of a counts, so 65280 means 255 / 256 and not one: a byte of 200 becomes
    // 51000 >> 8 = 199. The second operand is a dummy.
    return per_byte(colour, 0, [&](int32_t v, int32_t) { return uint8_t((v * (a >> 8)) >> 8); });
}

// The forms' entries of the model: plain per-pixel loops over the counts they are given.
void crossfade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    each_pair(dst, src, n, [&](int32_t d, int32_t s) { return pk_crossfade(d, s, level); });
}

void crossfade_pitch(uint32_t* dst, const uint32_t* src, int32_t level, int32_t skip_bytes, int32_t width,
                     int32_t height) {
    const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < pairs(width); ++x) {
            uint32_t p;
            std::memcpy(&p, s + int64_t{x} * 4, 4);
            dst[x] = per_byte(dst[x], p, [&](int32_t d, int32_t v) { return pk_crossfade(d, v, level); });
        }
        dst += width;
        s += int64_t{width} * 4 + skip_bytes;
    }
}

void crossfade_mask(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint8_t* level_table,
                    int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        int32_t level = level_table[mask[i]];
        dst[i] = per_byte(dst[i], src[i], [&](int32_t d, int32_t s) { return pk_crossfade(d, s, level); });
    }
}

void crossfade_keyed(const uint32_t* ramp, uint32_t* dst, const uint32_t* src, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        uint32_t p = src[i];
        int32_t level = int32_t(ramp[pk_byte(p, 0) + pk_byte(p, 1) + pk_byte(p, 2)] & 0xFFFF);
        dst[i] = per_byte(dst[i], p, [&](int32_t d, int32_t s) { return pk_crossfade(d, s, level); });
    }
}

void add_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    each_pair(dst, src, n, [&](int32_t d, int32_t s) { return pk_add_fade(d, s, level); });
}

void dif_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    each_pair(dst, src, n, [&](int32_t d, int32_t s) { return pk_dif_fade(d, s, level); });
}

void addsat_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    each_pair(dst, src, n, [&](int32_t d, int32_t s) { return pk_addsat_fade(d, s, level); });
}

void add_const(uint32_t* dst, uint32_t colour, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        dst[i] = per_byte(dst[i], colour, [](int32_t d, int32_t c) { return pk_sat(d + c); });
}

void add(uint32_t* dst, const uint32_t* src, int64_t n) {
    each_pair(dst, src, n, [](int32_t d, int32_t s) { return pk_sat(d + s); });
}

void sub(uint32_t* dst, const uint32_t* src, int64_t n) {
    each_pair(dst, src, n, [](int32_t d, int32_t s) { return pk_sat(d - s); });
}

void multiply(uint32_t* dst, const uint32_t* src, int64_t n) {
    each_pair(dst, src, n, [](int32_t d, int32_t s) { return uint8_t((d * s) >> 8); });
}

void tint(uint32_t* dst, uint32_t colour, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        dst[i] = per_byte(dst[i], colour, [](int32_t d, int32_t c) { return uint8_t((d * c) >> 8); });
}

void multiply_fade(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) {
    each_pair(dst, src, n, [&](int32_t d, int32_t s) { return pk_multiply_fade(d, s, level); });
}

void brighten(uint32_t* dst, int32_t level, int64_t n) {
    // This fades each byte towards its complement: at level 128 both 0 and 200 arrive at 127,
    // while 256 would give the full negative.
    for (int64_t i = 0; i < n; ++i)
        dst[i] = per_byte(dst[i], 0, [&](int32_t d, int32_t) { return pk_brighten(d, level); });
}

void scale(uint8_t* dst, const uint8_t* src, int32_t factor, int64_t n) {
    // A factor of 256 leaves the map as it is. Larger products wrap instead of saturating: 200 x
    // 512 = 102400 becomes 36864, so the result is 144.
    for (int64_t i = 0; i < n; ++i) dst[i] = uint8_t(uint16_t(uint32_t(src[i]) * uint32_t(factor)) >> 8);
}

void gray(uint32_t* dst, int64_t n) {
    // Y is at most 178 + 75 = 253, so the multiplication copies it into four bytes without a
    // carry. White therefore turns into 253, and the fourth byte is overwritten too.
    for (int64_t i = 0; i < n; ++i) dst[i] = uint32_t(pk_luma(dst[i])) * 0x01010101u;
}

void luma_map(uint8_t* dst, const uint32_t* src, int64_t n) {
    for (int64_t i = 0; i < n; ++i) dst[i] = uint8_t(pk_luma(src[i]));
}

void saturation(uint32_t* dst, int32_t factor, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        // Y has to be taken before the pixel is overwritten. A factor of 64 restores each byte, 0
        // leaves gray, and from 0 up to 128 the product fits 16 bits; beyond that it may wrap.
        int32_t y = pk_luma(dst[i]);
        dst[i] = per_byte(dst[i], 0, [&](int32_t v, int32_t) { return pk_saturation(v, y, factor); });
    }
}

void threshold(uint32_t* dst, int32_t limit, uint32_t colour_a, uint32_t colour_b, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        dst[i] = pk_byte(dst[i], 0) + pk_byte(dst[i], 1) + pk_byte(dst[i], 2) > limit ? colour_b : colour_a;
}

void threshold_band(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        uint32_t out = 0;
        for (int b = 0; b < 4; ++b)
            out |= uint32_t(pk_byte(dst[i], b) > 255 - level ? pk_byte(colour_b, b) : pk_byte(colour_a, b))
                   << (8 * b);
        dst[i] = out;
    }
}

void remap(const uint32_t* src, uint32_t* dst, const int32_t* offsets, int64_t n) {
    const uint8_t* base = reinterpret_cast<const uint8_t*>(src);
    for (int64_t i = 0; i < n; ++i) std::memcpy(&dst[i], base + offsets[i], 4);
}

void displace(uint32_t* dst, const uint32_t* src, const uint32_t* map, int32_t level, int32_t width,
              int32_t height) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < pairs(width); ++x) {
            int64_t i = int64_t{y} * width + x;
            uint32_t m = map[i];
            // Shifts run from 0 to 127, to the right and downward only, which is why just the far
            // edges are clamped. With b + g = 200 and level 64 the shift is 12800 >> 9 = 25
            // pixels.
            int32_t dx = int32_t(uint16_t(uint32_t(pk_byte(m, 0) + pk_byte(m, 1)) * uint32_t(level)) >> 9);
            int32_t dy = int32_t(uint16_t(uint32_t(pk_byte(m, 1) + pk_byte(m, 2)) * uint32_t(level)) >> 9);
            int32_t sx = x + dx < width - 1 ? x + dx : width - 1;
            int32_t sy = y + dy < height - 1 ? y + dy : height - 1;
            dst[i] = src[int64_t{sy} * width + sx];
        }
}

// Rows first, first + 2, ...: each row between two held rows becomes their per-byte half sum.
void rows_rebuild(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height, int32_t first) {
    int32_t w = width & ~1;
    // Height 480 gives k up to 238; with first 0 the last pair is rows 476 and 478, and row 479 is
    // not written. Below height 4 the loop does nothing.
    for (int32_t k = 0; k <= height / 2 - 2; ++k) {
        int64_t a = int64_t{2 * k + first} * width, b = a + 2 * int64_t{width}, mid = a + width;
        for (int32_t x = 0; x < w; ++x) {
            uint32_t pa = src[a + x], pb = src[b + x];
            dst[a + x] = pa;
            dst[b + x] = pb;
            // Halving before adding keeps each byte sum at 254 or less, so nothing carries into a
            // neighbour; the mask removes the bit shifted in from the byte above.
            dst[mid + x] = ((pa >> 1) & 0x7F7F7F7Fu) + ((pb >> 1) & 0x7F7F7F7Fu);
        }
    }
}

void fill_ramp(uint32_t* dst, uint32_t colour, int64_t n, int64_t start, int64_t step) {
    for (int64_t i = 0; i < n; ++i) dst[i] = start < 0 ? colour : ramp_pixel(colour, start + i * step);
}

void scale_row(uint32_t* dst, const uint32_t* row, int32_t width, int64_t weight) {
    for (int32_t x = 0; x < width; ++x) dst[x] = weight < 0 ? row[x] : ramp_pixel(row[x], weight);
}

} // namespace

// The entries are matched to the members by position. Several share one signature, such as add,
// sub and multiply, so a swapped pair would compile and quietly run the wrong operation.
const PackedForms PACKED_SCALAR = {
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
