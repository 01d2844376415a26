// The packed operations in each form, with their sizes as arguments (the public members in
// packed_ops.h work them out from the frame size and call the form in use). Counts are in pixels
// (bytes for the 8-bit maps) and already rounded as the member needs; a form handles any count.
// Only declarations here: the AVX2 form is compiled on its own with the wider instruction set.
#pragma once

#include <cstdint>

namespace tv {

struct PackedForms {
    void (*crossfade)(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n);
    // rows of `width` pixels; the source skips skip_bytes after each row
    void (*crossfade_pitch)(uint32_t* dst, const uint32_t* src, int32_t level, int32_t skip_bytes,
                            int32_t width, int32_t height);
    void (*crossfade_mask)(uint32_t* dst, const uint32_t* src, const uint8_t* mask,
                           const uint8_t* level_table, int64_t n);
    // ramp: the slot's pair3 words from 6 x position on
    void (*crossfade_keyed)(const uint32_t* ramp, uint32_t* dst, const uint32_t* src, int64_t n);
    void (*add_fade)(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n);
    void (*dif_fade)(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n);
    void (*addsat_fade)(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n);
    void (*add_const)(uint32_t* dst, uint32_t colour, int64_t n);
    void (*add)(uint32_t* dst, const uint32_t* src, int64_t n);
    void (*sub)(uint32_t* dst, const uint32_t* src, int64_t n);
    void (*multiply)(uint32_t* dst, const uint32_t* src, int64_t n);
    void (*tint)(uint32_t* dst, uint32_t colour, int64_t n);
    void (*multiply_fade)(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n);
    void (*brighten)(uint32_t* dst, int32_t level, int64_t n);
    void (*scale)(uint8_t* dst, const uint8_t* src, int32_t factor, int64_t n);
    void (*gray)(uint32_t* dst, int64_t n);
    void (*luma_map)(uint8_t* dst, const uint32_t* src, int64_t n);
    void (*saturation)(uint32_t* dst, int32_t factor, int64_t n);
    void (*threshold)(uint32_t* dst, int32_t limit, uint32_t colour_a, uint32_t colour_b, int64_t n);
    void (*threshold_band)(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b, int64_t n);
    void (*remap)(const uint32_t* src, uint32_t* dst, const int32_t* offsets, int64_t n);
    // rows of `width` pixels, the columns 0 .. (width & ~1) - 1 written
    void (*displace)(uint32_t* dst, const uint32_t* src, const uint32_t* map, int32_t level, int32_t width,
                     int32_t height);
    // the rows first, first + 2, ... kept, each row between two of them their per-byte half sum
    void (*rows_rebuild)(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height, int32_t first);
    // n pixels of the colour scaled by weight(i) >> 8, the weight starting at `start` and moving by
    // `step` a pixel (types 1 and 2 of the ramps); a step of 0 with start -1 copies the colour
    void (*fill_ramp)(uint32_t* dst, uint32_t colour, int64_t n, int64_t start, int64_t step);
    // one row: dst = row scaled by (weight >> 8) / 256, or copied when weight is -1
    void (*scale_row)(uint32_t* dst, const uint32_t* row, int32_t width, int64_t weight);
};

extern const PackedForms PACKED_SCALAR;
extern const PackedForms PACKED_SSE2;
extern const PackedForms PACKED_AVX2;

// The table of the form in use.
const PackedForms& packed_forms();

} // namespace tv
