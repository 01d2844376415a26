/*
 * Draws outlines and filled discs straight into the 32-bit frame. Rectangles go edge by edge to
 * the line functions, while circles come from one integer walk over an eighth of the circle: rings
 * mirror each step into eight points, discs turn it into horizontal spans. The ring functions pack
 * their colour once, then plot solid or blended pixels.
 */
#include "gfx/shapes.h"

#include "base/startup_state.h"
#include "gfx/line2d.h"
#include "gfx/picture_ops.h"

namespace tv {

namespace {

// The midpoint steps of radius r: step(x, y) for x = 0 while x <= y.
template <class Step> void midpoint(int32_t r, Step step) {
    // The sign of e picks the next point: below 0 y stays, otherwise it drops by one. Radius 3
    // gives (0, 3), (1, 3), (2, 2); radius 0 gives only (0, 0), and a negative radius no step.
    int64_t x = 0, y = r, e = 1 - int64_t{r};
    while (x <= y) {
        step(static_cast<int32_t>(x), static_cast<int32_t>(y));
        if (e < 0) {
            e += 2 * x + 3;
        } else {
            e += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

// Where x is 0 or equals y, mirrored points coincide and plot gets the same pixel more than once;
// radius 0 plots the centre eight times.
template <class Plot> void ring(int32_t cx, int32_t cy, int32_t r, Plot plot) {
    midpoint(r, [&](int32_t x, int32_t y) {
        plot(cx + x, cy + y), plot(cx - x, cy + y), plot(cx + x, cy - y), plot(cx - x, cy - y);
        plot(cx + y, cy + x), plot(cx - y, cy + x), plot(cx + y, cy - x), plot(cx - y, cy - x);
    });
}

} // namespace

void gfx_rect(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour) {
    gfx_line(frame, x0, y0, x1, y0, colour);
    gfx_line(frame, x1, y0, x1, y1, colour);
    gfx_line(frame, x1, y1, x0, y1, colour);
    gfx_line(frame, x0, y1, x0, y0, colour);
}

void gfx_rect_aa(uint32_t* frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb* colour,
                 uint8_t alpha) {
    gfx_line_aa(frame, x0, y0, x1, y0, colour, alpha, 0);
    gfx_line_aa(frame, x1, y0, x1, y1, colour, alpha, 0);
    gfx_line_aa(frame, x1, y1, x0, y1, colour, alpha, 0);
    gfx_line_aa(frame, x0, y1, x0, y0, colour, alpha, 0);
}

void gfx_pixel_alpha(uint32_t* frame, int32_t x, int32_t y, uint32_t colour, uint8_t alpha) {
    if (x < 0 || y < 0 || x >= FRAME_WIDTH || y >= FRAME_HEIGHT) return;
    uint32_t* p = frame + int64_t{y} * FRAME_WIDTH + x;
    uint32_t old = *p, out = old & 0xFF000000u;
    // The two products round down separately: 200 under 100 at alpha 128 gives 99 + 50 = 149, and
    // alpha 0 still turns 200 into 199.
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t d = (old >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
        out |= (d * (255u - alpha) / 256 + c * alpha / 256) << shift;
    }
    *p = out;
}

void gfx_ring(uint32_t* frame, int32_t cx, int32_t cy, int32_t r, const Rgb* colour) {
    uint32_t c = rgb_pixel(*colour);
    ring(cx, cy, r, [frame, c](int32_t x, int32_t y) { gfx_pixel(frame, x, y, c); });
}

void gfx_ring_alpha(uint32_t* frame, int32_t cx, int32_t cy, int32_t r, const Rgb* colour, uint8_t alpha) {
    uint32_t c = rgb_pixel(*colour);
    ring(cx, cy, r, [frame, c, alpha](int32_t x, int32_t y) { gfx_pixel_alpha(frame, x, y, c, alpha); });
}

void gfx_circle_alpha(uint32_t* frame, int32_t cx, int32_t cy, int32_t r, const Rgb* colour, uint8_t alpha) {
    gfx_ring_alpha(frame, cx, cy, r, colour, alpha);
}

void gfx_disc_aa(uint32_t* frame, int32_t cx, int32_t cy, int32_t r, const Rgb* colour, uint8_t alpha) {
    int32_t last_y = -1;
    // The first two spans lie x rows from the centre, and x changes at each step. The caps lie y
    // rows away, and y can last several steps, which would blend the same rows again.
    midpoint(r, [&](int32_t x, int32_t y) {
        gfx_line_aa(frame, cx - y, cy + x, cx + y, cy + x, colour, alpha, 0);
        gfx_line_aa(frame, cx - y, cy - x, cx + y, cy - x, colour, alpha, 0);
        // The caps: once for each new y (the first step included).
        if (x == 0 || y != last_y) {
            gfx_line_aa(frame, cx - x, cy + y, cx + x, cy + y, colour, alpha, 0);
            gfx_line_aa(frame, cx - x, cy - y, cx + x, cy - y, colour, alpha, 0);
        }
        last_y = y;
    });
}

} // namespace tv
