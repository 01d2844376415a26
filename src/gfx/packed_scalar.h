// The plain per-byte model of the packed pixel operations: the reference the packed code must match
// exactly, and the path of the members whose work is table lookups rather than byte arithmetic.
#pragma once

#include <cstdint>

namespace tv {

// Pixels a count argument covers: -1 means the whole frame, other negative counts nothing.
int64_t pk_count(int32_t count);
// Whole frame in pixels.
int64_t pk_frame_pixels();
// The ramp weights of the fill types 1 (rising) and 2 (falling) over n steps: start and step.
int64_t pk_ramp_start(int32_t type);
int64_t pk_ramp_step(int32_t type, int64_t n);
// The ramp store's pair3 words of the keyed crossfade, from 6 x position on (both kept in range).
const uint32_t* pk_keyed_ramp(int32_t slot, int32_t position);
// The sum of blue, green and red above which the threshold picks its second colour.
inline int32_t pk_threshold_limit(int32_t level) {
    return level == 255 ? 0 : 3 * (255 - level) - 1;
}

// d + floor((s - d) x level / 256), taken modulo 256 as the packed form does.
inline uint8_t pk_crossfade(int32_t d, int32_t s, int32_t level) {
    return uint8_t(d + ((int64_t{s - d} * level) >> 8));
}
inline uint8_t pk_add_fade(int32_t d, int32_t s, int32_t level) {
    int64_t t = level < 127 ? d + ((int64_t{s} * level) >> 7) : s + ((int64_t{d} * (255 - level)) >> 7);
    return uint8_t(t <= 255 ? t : 511 - t);
}
inline uint8_t pk_dif_fade(int32_t d, int32_t s, int32_t level) {
    int64_t t = level < 127 ? d - ((int64_t{s} * level) >> 7) : ((int64_t{d} * (255 - level)) >> 7) - s;
    return uint8_t(t >= 0 ? t : -t - 1);
}
inline uint8_t pk_sat(int64_t v) {
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}
inline uint8_t pk_addsat_fade(int32_t d, int32_t s, int32_t level) {
    return pk_sat(level < 128 ? d + ((int64_t{s} * level) >> 7) : s + ((int64_t{d} * (255 - level)) >> 7));
}
inline uint8_t pk_multiply_fade(int32_t d, int32_t s, int32_t level) {
    int32_t m = (d * s) >> 8;
    return level < 128 ? pk_crossfade(d, m, 2 * level) : pk_crossfade(m, s, 2 * level - 256);
}
inline uint8_t pk_brighten(int32_t d, int32_t level) {
    return pk_crossfade(d, 255 - d, level);
}
// Y = ((28 b + 151 g) >> 8) + ((76 r) >> 8) of a pixel.
inline int32_t pk_luma(uint32_t p) {
    return ((28 * int32_t(p & 255) + 151 * int32_t((p >> 8) & 255)) >> 8) +
           ((76 * int32_t((p >> 16) & 255)) >> 8);
}
inline uint8_t pk_saturation(int32_t v, int32_t y, int32_t factor) {
    return pk_sat(y + (int16_t(uint16_t(uint32_t(v - y) * uint32_t(factor))) >> 6));
}
// Byte i of a pixel.
inline int32_t pk_byte(uint32_t p, int i) {
    return int32_t((p >> (8 * i)) & 255);
}
inline uint32_t pk_crossfade_pixel(uint32_t d, uint32_t s, int32_t level) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= uint32_t(pk_crossfade(pk_byte(d, i), pk_byte(s, i), level)) << (8 * i);
    return out;
}

// The whole members in plain per-pixel form, with the same arguments as their packed counterparts.
void mmx_ref_crossfade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count);
void mmx_ref_crossfade_pitch(uint32_t* dst, const uint32_t* src, int32_t level, int32_t skip_bytes);
void mmx_ref_crossfade_mask(uint32_t* dst, const uint32_t* src, const uint8_t* mask,
                            const uint8_t* level_table);
void mmx_ref_crossfade_keyed(int32_t slot, uint32_t* dst, const uint32_t* src, int32_t position,
                             int32_t count);
void mmx_ref_add_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count);
void mmx_ref_dif_fade(uint32_t* dst, const uint32_t* src, int32_t level);
void mmx_ref_addsat_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count);
void mmx_ref_add_const(uint32_t* dst, uint32_t colour, int32_t count);
void mmx_ref_add(uint32_t* dst, const uint32_t* src);
void mmx_ref_sub(uint32_t* dst, const uint32_t* src);
void mmx_ref_multiply(uint32_t* dst, const uint32_t* src);
void mmx_ref_tint(uint32_t* dst, uint32_t colour);
void mmx_ref_multiply_fade(uint32_t* dst, const uint32_t* src, int32_t level);
void mmx_ref_brighten(uint32_t* dst, int32_t level);
void mmx_ref_scale(uint8_t* dst, const uint8_t* src, int32_t factor);
void mmx_ref_gray(uint32_t* dst);
void mmx_ref_luma_map(uint8_t* dst, const uint32_t* src);
void mmx_ref_saturation(uint32_t* dst, int32_t factor);
void mmx_ref_threshold(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b);
void mmx_ref_threshold_band(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b);
void mmx_ref_remap(const uint32_t* src, uint32_t* dst, const int32_t* offsets);
void mmx_ref_displace(uint32_t* dst, const uint32_t* src, const uint32_t* map, int32_t level);
void mmx_ref_rows_interpolate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height);
void mmx_ref_rows_duplicate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height);
void mmx_ref_fill_ramp(uint32_t* dst, uint32_t colour, int32_t count, int32_t type);
void mmx_ref_fill_rows(uint32_t* dst, const uint32_t* row, int32_t rows, int32_t type);

} // namespace tv
