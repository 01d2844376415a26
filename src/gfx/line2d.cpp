/*
 * Draws lines into a 32-bit frame by cutting them to the frame first and then stepping in 16.16
 * fixed point along the longer axis. Clipping changes the end points in place, so the walks that
 * follow write without bounds checks of their own. They order the ends along that axis before
 * dividing, which keeps the divisor positive. Solid and table-blended lines share one walker and
 * differ in what they plot. Antialiased lines blend two neighbouring pixels a step.
 */
#include "gfx/line2d.h"

#include <algorithm>
#include <cstdlib>

#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/line_forms.h"
#include "gfx/pixel_forms.h"
#include "gfx/row_table.h"

namespace tv {

namespace {

int32_t clamp_x(int32_t x) {
    return std::clamp(x, 0, FRAME_WIDTH - 1);
}
int32_t clamp_y(int32_t y) {
    return std::clamp(y, 0, FRAME_HEIGHT - 1);
}

// v + span x (1 / d) x e in floating point, the reciprocal first, truncated toward zero.
int32_t clip_move(int32_t v, int64_t span, int32_t d, int32_t e) {
    // A line with no extent along this axis has no slope to follow, so the coordinate stays as it
    // is.
    if (d == 0) return v;
    float r = 1.0f / static_cast<float>(d);
    return util_float_to_int(static_cast<float>(v) + static_cast<float>(span) * r * static_cast<float>(e));
}

// The old pixel keeps weight w (0..65535, raised by the missing opacity), the colour the rest.
void blend_aa(uint32_t* p, uint32_t colour, uint32_t w, uint8_t alpha) {
    // At alpha 255 the raise is 0. With w = 16384 and alpha 127 it is (49151 x 128) >> 8 = 24575,
    // so the old pixel keeps 40959 and the colour gets 24576.
    uint32_t keep = w + (((65535 - w) * (255u - alpha)) >> 8);
    uint32_t give = 65535 - keep;
    uint32_t old = *p, out = old & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t o = (old >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
        // The two weights sum to 65535, so a channel's result stays below 256 and cannot carry
        // into the next.
        out |= (((o * keep) >> 16) + ((c * give) >> 16)) << shift;
    }
    *p = out;
}

// Clips and clamps an antialiased line so that the second pixel of each step stays inside.
bool aa_prepare(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
    if (gfx_clip_line(x0, y0, x1, y1) != 0) return false;
    *x0 = std::min(*x0, FRAME_WIDTH - 2);
    *x1 = std::min(*x1, FRAME_WIDTH - 2);
    *y0 = std::min(*y0, FRAME_HEIGHT - 2);
    *y1 = std::min(*y1, FRAME_HEIGHT - 2);
    return true;
}

// Antialiased points every n-th step from the start (after the skipped first point).
void aa_walk(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n, uint32_t c,
             uint8_t alpha, uint8_t skip_first) {
    // The skip is counted after the ends are ordered, so it drops the left or upper end whichever
    // way the line was given.
    int32_t skip = skip_first ? 1 : 0;
    const int32_t W = FRAME_WIDTH;
    // Equal extents and single points take the other branch, so x1 - x0 is at least 1 once ordered
    // here.
    if (std::abs(y1 - y0) < std::abs(x1 - x0)) {
        gfx_order_x(&x0, &y0, &x1, &y1);
        int64_t s = (int64_t{y1 - y0} << 16) / (x1 - x0);
        for (int64_t k = skip; x0 + k <= x1; k += n) {
            int64_t y = (int64_t{y0} << 16) + k * s;
            // The fraction is the old pixel's weight in the upper row: at y = 10.25, f is 16384,
            // so at full opacity row 10 takes about 75% of the colour and row 11 about 25%.
            uint32_t f = static_cast<uint32_t>(y & 0xFFFF);
            uint32_t* p = frame + static_cast<int64_t>(y >> 16) * W + x0 + k;
            blend_aa(p, c, f, alpha);
            blend_aa(p + W, c, 65535 - f, alpha);
        }
    } else {
        gfx_order_y(&x0, &y0, &x1, &y1);
        int64_t s = y1 == y0 ? 0 : (int64_t{x1 - x0} << 16) / (y1 - y0);
        for (int64_t k = skip; y0 + k <= y1; k += n) {
            int64_t x = (int64_t{x0} << 16) + k * s;
            uint32_t f = static_cast<uint32_t>(x & 0xFFFF);
            uint32_t* p = frame + (y0 + k) * W + (x >> 16);
            blend_aa(p, c, f, alpha);
            blend_aa(p + 1, c, 65535 - f, alpha);
        }
    }
}

// The model of the antialiased line: clipped, then walked point by point.
int32_t line_aa_model(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                      uint8_t alpha, uint8_t skip_first) {
    if (!aa_prepare(&x0, &y0, &x1, &y1)) return -1;
    aa_walk(frame, x0, y0, x1, y1, 1, colour, alpha, skip_first);
    return 0;
}

// Both ends and every point between of a clipped line: plot(pixel index); returns the 16.16 step.
template <class Plot> int32_t line_walk(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot) {
    if (std::abs(y1 - y0) < std::abs(x1 - x0)) {
        gfx_order_x(&x0, &y0, &x1, &y1);
        // The division truncates toward zero, so the walk never passes the far end's row and stays
        // inside the clipped bounds. From (0, 0) to (4, 2) the step is 32768 and the rows are 0,
        // 0, 1, 1, 2.
        int32_t step = ((y1 - y0) << 16) / (x1 - x0);
        int32_t y = y0 << 16;
        for (int32_t x = x0; x <= x1; ++x, y += step) plot(ROW_TABLE[y >> 16] + x);
        return step;
    }
    gfx_order_y(&x0, &y0, &x1, &y1);
    int32_t step = y1 == y0 ? 0 : ((x1 - x0) << 16) / (y1 - y0);
    int32_t x = x0 << 16;
    for (int32_t y = y0; y <= y1; ++y, x += step) plot(y * FRAME_WIDTH + (x >> 16));
    return step;
}

} // namespace

const LineForms LINE_SCALAR = {line_aa_model};

const LineForms& line_forms() {
    return pixel_form() == FORM_SCALAR ? LINE_SCALAR : LINE_SSE2;
}

int32_t gfx_outcode(int32_t x, int32_t y) {
    int32_t code = 0;
    if (x < 0) code |= OUT_LEFT;
    if (x >= FRAME_WIDTH) code |= OUT_RIGHT;
    if (y < 0) code |= OUT_TOP;
    if (y >= FRAME_HEIGHT) code |= OUT_BOTTOM;
    return code;
}

void gfx_clip_endpoint(int32_t* x, int32_t* y, int32_t dx, int32_t dy, int32_t code) {
    // Each edge of the code is met only while the moved point still lies beyond it, so that a point
    // brought in through one edge is not moved again along another; the clamps come last.
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    // y is worked out before x is overwritten, since the span is measured from the old x. In a
    // frame 640 wide, (700, 100) with dx = 200 and dy = 50 has span -61, so it moves to (639, 84).
    if ((code & OUT_RIGHT) && *x >= W) {
        *y = clip_move(*y, int64_t{W} - 1 - *x, dx, dy);
        *x = W - 1;
    }
    // Widened before the negation, because the lowest int32_t has no positive counterpart.
    if ((code & OUT_LEFT) && *x < 0) {
        *y = clip_move(*y, -int64_t{*x}, dx, dy);
        *x = 0;
    }
    if ((code & OUT_TOP) && *y < 0) {
        *x = clip_move(*x, -int64_t{*y}, dy, dx);
        *y = 0;
    }
    if ((code & OUT_BOTTOM) && *y >= H) {
        *x = clip_move(*x, int64_t{H} - 1 - *y, dy, dx);
        *y = H - 1;
    }
    *x = clamp_x(*x);
    *y = clamp_y(*y);
}

int32_t gfx_clip_line(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
    // The extent saturates, so that end points far outside never overflow.
    const int32_t dx = util_float_to_int(double(*x1) - *x0), dy = util_float_to_int(double(*y1) - *y0);
    for (int pass = 0; pass < 3; ++pass) {
        int32_t c0 = gfx_outcode(*x0, *y0), c1 = gfx_outcode(*x1, *y1);
        if ((c0 | c1) == 0) return 0;
        // A shared bit puts both ends beyond the same edge, so no part of the line can be inside.
        if (c0 & c1) return -1;
        if (c0) {
            // The closing clamps leave a moved end with code 0, so a line whose other end was
            // already inside is accepted just below. dx and dy still describe the unclipped line,
            // so both ends move along its original slope.
            gfx_clip_endpoint(x0, y0, dx, dy, c0);
            c0 = gfx_outcode(*x0, *y0);
            c1 = gfx_outcode(*x1, *y1);
            if ((c0 | c1) == 0) return 0;
            if (c0 & c1) return -1;
        }
        if (c1) gfx_clip_endpoint(x1, y1, dx, dy, c1);
    }
    return -1;
}

int32_t gfx_order_y(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
    if (*y0 <= *y1) return 0;
    std::swap(*x0, *x1);
    std::swap(*y0, *y1);
    return 1;
}

int32_t gfx_order_x(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
    if (*x0 <= *x1) return 0;
    std::swap(*x0, *x1);
    std::swap(*y0, *y1);
    return 1;
}

int32_t gfx_line(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour) {
    if (gfx_clip_line(&x0, &y0, &x1, &y1) != 0) return -1;
    uint32_t c = rgb_pixel(*colour);
    return line_walk(x0, y0, x1, y1, [frame, c](int32_t i) { frame[i] = c; });
}

void gfx_line_dotted(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n,
                     const Rgb* colour) {
    if (gfx_clip_line(&x0, &y0, &x1, &y1) != 0) return;
    // A step of 0 would keep the loops below from ending.
    n = std::max(n, 1);
    uint32_t c = rgb_pixel(*colour);
    const int64_t W = FRAME_WIDTH;
    if (std::abs(y1 - y0) < std::abs(x1 - x0)) {
        gfx_order_x(&x0, &y0, &x1, &y1);
        // The slope is truncated before it is multiplied by n, so the dots fall on pixels that
        // gfx_line would draw. The far end gets one only when the length is a multiple of n.
        int64_t step = (int64_t{y1 - y0} << 16) / (x1 - x0) * n;
        int64_t y = int64_t{y0} << 16;
        for (int32_t x = x0; x <= x1; x += n, y += step) frame[(y >> 16) * W + x] = c;
        return;
    }
    gfx_order_y(&x0, &y0, &x1, &y1);
    int64_t step = y1 == y0 ? 0 : (int64_t{x1 - x0} << 16) / (y1 - y0) * n;
    int64_t x = int64_t{x0} << 16;
    for (int32_t y = y0; y <= y1; y += n, x += step) frame[y * W + (x >> 16)] = c;
}

int32_t gfx_line_aa(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour,
                    uint8_t alpha, uint8_t skip_first) {
    return line_forms().aa(frame, x0, y0, x1, y1, rgb_pixel(*colour), alpha, skip_first);
}

void gfx_line_aa_dotted(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n,
                        const Rgb* colour, uint8_t alpha, uint8_t skip_first) {
    if (!aa_prepare(&x0, &y0, &x1, &y1)) return;
    // Calls the scalar walk directly, as LineForms has no entry with a spacing. With skip_first
    // set, the points sit at 1, 1 + n, 1 + 2n from the ordered start.
    aa_walk(frame, x0, y0, x1, y1, std::max(n, 1), rgb_pixel(*colour), alpha, skip_first);
}

void gfx_line_add(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour,
                  int32_t level) {
    if (ColtabTable == nullptr || gfx_clip_line(&x0, &y0, &x1, &y1) != 0) return;
    // Levels past 127 would read before the blend table's first row.
    const int32_t h = std::clamp(level, 0, 127);
    const uint8_t* t = ColtabTable;
    const Rgb c = *colour;
    // The longer axis advances one pixel per call, so no pixel is blended twice within a line. The
    // old top byte is carried over.
    line_walk(x0, y0, x1, y1, [frame, t, h, c](int32_t i) {
        uint32_t old = frame[i];
        frame[i] = (old & 0xFF000000u) | uint32_t{gfx_blend(t, h, c.r, uint8_t(old >> 16))} << 16 |
                   uint32_t{gfx_blend(t, h, c.g, uint8_t(old >> 8))} << 8 |
                   gfx_blend(t, h, c.b, uint8_t(old));
    });
}

} // namespace tv
