// The forms of the 32-bit bilinear scaler (see pixel_forms.h). The scaler in use works out the sample
// grid once per target width and source width and hands the forms a job over some target rows.
// Only declarations here: the AVX2 form is compiled on its own with the wider instruction set.
#pragma once

#include <cstdint>

namespace tv {

struct ScaleJob {
    uint32_t* dst;
    int32_t dw, dh, dst_pitch; // pitches in pixels
    const uint32_t* src;
    int32_t sw, sh, src_pitch;
    const uint8_t* weights; // 16 x 16 entries of the four corner weights
    int64_t sty;            // 16.16 step between target rows
    bool opaque;            // the fourth byte becomes 255; else it stays as the target had it
    const int32_t* x0;      // per target column: the left source column
    const uint8_t* fx;      // per target column: the horizontal fraction 0..15
    const uint8_t* columns; // the form's own column data (columns_make), or null
};

struct ScaleForms {
    // Bytes of the form's column data for a target width (0: it needs none), and making it.
    int64_t (*columns_bytes)(int32_t dw);
    void (*columns_make)(const ScaleJob& job, uint8_t* out);
    // Target rows first .. end - 1.
    void (*rows)(const ScaleJob& job, int32_t first, int32_t end);
    // One target row of the four-sample box scaler: each colour byte of dst[c] becomes the floor of
    // the mean of the four source pixels at columns x0[c], x1[c] of rows top and bottom; the fourth
    // byte stays. columns is the form's column data for the call (box_columns_make), or null.
    void (*box_row)(uint32_t* dst, int32_t dw, const uint32_t* top, const uint32_t* bottom, const int32_t* x0,
                    const int32_t* x1, const uint8_t* columns);
    // Bytes of the box scaler's column data for a target width (0: none), and making it for a source
    // width.
    int64_t (*box_columns_bytes)(int32_t dw);
    void (*box_columns_make)(const int32_t* x0, const int32_t* x1, int32_t dw, int32_t sw, uint8_t* out);
};

extern const ScaleForms SCALE_SCALAR;
extern const ScaleForms SCALE_SSE2;
extern const ScaleForms SCALE_AVX2;

} // namespace tv
