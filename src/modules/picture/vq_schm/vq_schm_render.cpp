// The tick's windows and the render of each scheme. Every window is clipped to its own picture, and a
// scheme whose picture is missing or does not fit draws nothing.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/blit.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/vq_schm/vq_schm.h"

namespace tv {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// The work picture the tiles are scaled into; its size fields follow each tile.
Picture TILE_WORK{};
// Covers the work picture's pixels and size fields alike: held while it is allocated, freed or
// drawn through.
std::mutex TILE_GUARD;

// sin(2 pi (t mod p) / p), with a period of at least 1.
double wave(int32_t t, int32_t period) {
    return pic_wave(t, pic_at_least_1(period));
}

// Remainder in 0..b-1 for negative a too: -7 and 5 give 3. A b of 0, such as the height of a
// stripe picture that did not load, gives 0 instead of a division by zero.
int64_t true_mod(int64_t a, int64_t b) {
    if (b <= 0) return 0;
    const int64_t r = a % b;
    return r < 0 ? r + b : r;
}

bool usable(const Picture& p) {
    return p.kind == PIC_32 && p.pixels && p.width >= 2 && p.height >= 2;
}

// The window of w x h pixels at (x, y), clipped to the picture, scaled to the whole frame.
void window_to_frame(uint32_t* frame, const Picture& p, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!usable(p)) return;
    // Size is limited before position, so that p.width - w cannot be negative and std::clamp gets
    // a valid range. In a picture 1000 wide, a window of 600 at x = 500 moves to 400.
    w = std::min(w, p.width);
    h = std::min(h, p.height);
    if (w < 2 || h < 2) return;
    x = std::clamp(x, 0, p.width - w);
    y = std::clamp(y, 0, p.height - h);
    gfx_scale_bilinear(frame, FRAME_WIDTH, FRAME_HEIGHT, p.pixels32() + int64_t{y} * p.width + x, w, h,
                       p.width);
}

void stripe(uint32_t* frame, const SchemeState* st) {
    const Picture& s = SCHEME_PICTURES.stripe;
    if (!usable(s)) return;
    // Two copies, one under the other, close the gap as the stripe scrolls: with a height of 2000
    // and y = 300 they start at rows -300 and 1700. The tick keeps y in 0..height-1.
    gfx_blit(frame, 0, -st->y, -1, -1, &s, 0, 0);
    gfx_blit(frame, 0, s.height - st->y, -1, -1, &s, 0, 0);
}

// Structure k copied into the frame and moved toward structure k + 1 by the cycle's level; all three
// must cover the frame.
void structure_cycle(uint32_t* frame, const SchemeState* st, int32_t t) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    // One step reads two of the pictures, yet all three are tested first, so the scheme draws
    // through the whole cycle or not at all.
    for (const Picture& p : SCHEME_PICTURES.structure)
        if (!usable(p) || p.width < W || p.height < H) return;
    const int32_t k = vq_schm_cycle_step(st, t);
    const Picture& from = SCHEME_PICTURES.structure[k];
    const Picture& to = SCHEME_PICTURES.structure[(k + 1) % 3];
    gfx_blit(frame, 0, 0, W, H, &from, 0, 0);
    const int32_t level = vq_schm_fade_level(st, t);
    // Goes row by row because a picture may be wider than the frame, which makes its rows to.width
    // apart and not W.
    for (int32_t y = 0; y < H; ++y)
        mmx_crossfade(frame + int64_t{y} * W, to.pixels32() + int64_t{y} * to.width, level, W);
}

void tiles(uint32_t* frame, const SchemeState* st, int32_t t) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const Picture& p = SCHEME_PICTURES.tiles;
    const int32_t cols = st->v2, rows = st->v3;
    if (!usable(p) || cols <= 0 || rows <= 0) return;
    const int32_t cw = p.width / cols, ch = p.height / rows;
    // More columns or rows than the picture has pixels would give cells of 0; cells under 2 pixels
    // are left undrawn.
    if (cw < 2 || ch < 2) return;
    const int32_t period = pic_at_least_1(st->v6);
    const double half = st->v1 / 2.0;
    const int32_t cell_w = W / cols, cell_h = H / rows;
    // Held to the end of the loop, since each tile rewrites the work picture's pixels and size.
    // The pixels are tested under the lock because vq_schm_tiles_free may run in between.
    std::lock_guard<std::mutex> guard(TILE_GUARD);
    if (!TILE_WORK.pixels) return;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) {
            // Zero throughout the first row and first column, so those tiles pulse together.
            // Multiplying as double avoids integer overflow with a large v7.
            const double phase = static_cast<double>(i) * st->v7 * j;
            // Swings between 0 and v1. With v1 = 256 and a cell 480 wide, e = 128 gives a tile of
            // 240 + 1 = 241 pixels, and e = 0 still gives 1.
            const int32_t e =
                util_float_to_int(half + half * std::sin(phase + TWO_PI * ((t % period) + phase) / period));
            // The tile fits the work picture, which is the frame width square.
            const int32_t tw =
                static_cast<int32_t>(std::clamp<int64_t>((int64_t{cell_w} * e >> 8) + 1, 1, W));
            const int32_t th =
                static_cast<int32_t>(std::clamp<int64_t>((int64_t{cell_h} * e >> 8) + 1, 1, W));
            gfx_scale_bilinear(TILE_WORK.pixels32(), tw, th,
                               p.pixels32() + int64_t{i} * ch * p.width + int64_t{j} * cw, cw, ch, p.width);
            // The scaled rows lie tw pixels apart, so the blit finds them only once the size
            // fields say so.
            TILE_WORK.width = tw;
            TILE_WORK.height = th;
            // Subtracting half the tile keeps its centre fixed while it pulses: cell width 480,
            // column 1 and tile width 241 give 240 + 480 - 120 = 600.
            const int32_t x = cell_w / 2 + cell_w * j - (tw >> 1);
            const int32_t y = i * cell_h + cell_h / 2 - (th >> 1);
            gfx_blit(frame, x, y, tw, th, &TILE_WORK, 0, 0);
        }
}

} // namespace

bool vq_schm_tiles_alloc() {
    std::lock_guard<std::mutex> guard(TILE_GUARD);
    // Square, because tiles() limits both the width and the height of a tile to the frame width.
    return gfx_pic_alloc(&TILE_WORK, FRAME_WIDTH, FRAME_WIDTH) != nullptr;
}

void vq_schm_tiles_free() {
    std::lock_guard<std::mutex> guard(TILE_GUARD);
    gfx_pic_free(&TILE_WORK);
}

int32_t vq_schm_cycle_step(const SchemeState* st, int32_t t) {
    // A step lasts 4 * v1 and a cycle three steps. With v1 = 10, a time 95 past the start gives 95
    // / 40 = step 2, and vq_schm_fade_level gives 15 * 255 / 40 = 95.
    const int64_t step = 4 * int64_t{pic_at_least_1(st->v1)};
    return static_cast<int32_t>(true_mod(int64_t{t} - st->start, 3 * step) / step);
}

int32_t vq_schm_fade_level(const SchemeState* st, int32_t t) {
    const int64_t step = 4 * int64_t{pic_at_least_1(st->v1)};
    return static_cast<int32_t>(true_mod(int64_t{t} - st->start, step) * 255 / step);
}

// Writes into the row the position and size that the render then reads. Types 2 and 6 need nothing
// from it, as they are drawn from the time alone.
void vq_schm_tick(SchemeState* st, int32_t t) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const SchemePictures& P = SCHEME_PICTURES;
    switch (st->type) {
    case 0: {
        // The previous position is part of the sum, so the stripe speeds up with time; summed in 64 bits.
        const int64_t whole = st->y + (int64_t{t} - st->start) * st->v1 / pic_at_least_1(st->v2) - st->v3;
        const double swing = (st->v4 / 2) * (1 + wave(t, st->v6)) + (st->v5 / 2) * (1 + wave(t, st->v7));
        const int64_t y = static_cast<int64_t>(std::trunc(static_cast<double>(whole) + swing));
        // Folds the sum, however large or negative, back into the stripe's height.
        st->y = static_cast<int32_t>(true_mod(y, P.stripe.height));
        break;
    }
    case 1: {
        const double s6 = 1 + wave(t, st->v6), s7 = 1 + wave(t, st->v7);
        // The waves add to the frame size and never go below it: v4 = v5 = 640 lets the width run
        // from W to W + 1280. Whatever exceeds the picture is cut by window_to_frame.
        st->ww = util_float_to_int(W + (st->v4 / 2) * s6 + (st->v5 / 2) * s7);
        st->wh = util_float_to_int(H + ((st->v4 * H / W) / 2) * s6 + ((H * st->v5 / 900) / 2) * s7);
        // Stored in the row itself, so a later save writes 1000 as well.
        if (st->v9 == 0) st->v9 = 1000;
        // A quarter of the room left around the window; s runs from 0 to 4, so the window roams
        // the whole room. With 1000 pixels spare, q is 250 and s = 2 centres it at 500. A negative
        // room ends as position 0 in window_to_frame.
        const int32_t q = ((P.xray.width - st->ww) >> 1) / 2, r = ((P.xray.height - st->wh) >> 1) / 2;
        const double s = 2 + wave(t, st->v8) + wave(t, st->v9);
        st->rx = util_float_to_int(q * s);
        st->ry = util_float_to_int(r * s);
        break;
    }
    case 3: {
        // Structure 0 sets the window for all three. For a width of 1920, z is 480: x swings over
        // 0..960 and the width, centred, over 1920..0; below 2 window_to_frame draws nothing.
        const int32_t z = (P.structure[0].width >> 1) / 2;
        st->x = util_float_to_int(z + wave(t, st->v2) * z);
        st->ww = P.structure[0].width - 2 * st->x;
        st->wh = H;
        break;
    }
    case 4: {
        // The same breathing as type 3 but in height, with v4 as the period; the width stays at
        // the frame's.
        const int32_t z = (P.sign[0].height >> 1) / 2;
        st->y = util_float_to_int(z + wave(t, st->v4) * z);
        st->wh = P.sign[0].height - 2 * st->y;
        st->ww = W;
        break;
    }
    case 5: {
        // Both directions breathe, with v2 as the horizontal period and v4 as the vertical one, so
        // unequal values change the window's proportions.
        const int32_t z1 = (P.sign[0].width >> 1) / 2, z2 = (P.sign[0].height >> 1) / 2;
        st->x = util_float_to_int(z1 + wave(t, st->v2) * z1);
        st->y = util_float_to_int(z2 + wave(t, st->v4) * z2);
        st->ww = P.sign[0].width - 2 * st->x;
        st->wh = P.sign[0].height - 2 * st->y;
        break;
    }
    default: break;
    }
}

// Uses the window left by the last tick, which must have run with the same type: types share x, y,
// ww and wh but fill them differently.
void vq_schm_render(uint32_t* frame, const SchemeState* st, int32_t t) {
    const SchemePictures& P = SCHEME_PICTURES;
    switch (st->type) {
    case 0: stripe(frame, st); break;
    case 1: window_to_frame(frame, P.xray, st->rx, st->ry, st->ww, st->wh); break;
    case 2: structure_cycle(frame, st, t); break;
    case 3: window_to_frame(frame, P.structure[vq_schm_cycle_step(st, t)], st->x, 0, st->ww, st->wh); break;
    case 4: window_to_frame(frame, P.sign[vq_schm_cycle_step(st, t)], 0, st->y, st->ww, st->wh); break;
    case 5: window_to_frame(frame, P.sign[vq_schm_cycle_step(st, t)], st->x, st->y, st->ww, st->wh); break;
    case 6: tiles(frame, st, t); break;
    default: break; // types above 6 draw nothing
    }
}

} // namespace tv
