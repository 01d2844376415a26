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
};

extern const ScaleForms SCALE_SCALAR;
extern const ScaleForms SCALE_SSE2;
extern const ScaleForms SCALE_AVX2;

} // namespace tv
