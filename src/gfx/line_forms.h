// The forms of the antialiased line (see pixel_forms.h). The SSE2 form draws a short line that lies
// inside the frame straight, without the clipping and the division, and hands any other line to the
// model; both give the same pixels. With AVX2 in use the SSE2 form draws.
#pragma once

#include <cstdint>

namespace tv {

struct LineForms {
    // gfx_line_aa with its colour as a pixel (0xRRGGBB; the fourth byte is not read): the line at
    // opacity alpha, two pixels a step, without its first point when skip_first is set; -1 when
    // clipped away, else 0.
    int32_t (*aa)(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                  uint8_t alpha, uint8_t skip_first);
};

extern const LineForms LINE_SCALAR;
extern const LineForms LINE_SSE2;

// The table of the form in use.
const LineForms& line_forms();

} // namespace tv
