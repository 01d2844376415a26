// A barok frame: background, flash, branch lines, the band, the zoom's spectrum lines and the spirals.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include "base/fft_track.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/line2d.h"
#include "modules/fft_band.h"
#include "modules/generative/barok/barok.h"
#include "modules/generative/barok/barok_tree.h"
#include "modules/module_draw.h"

namespace tv {

BarokRowCurves BAROK_CURVES[BAROK_ROWS];

namespace {

constexpr double PI = 3.141592653589793, TWO_PI = 2 * PI;
constexpr Rgb WHITE{255, 255, 255};
constexpr int32_t FLASH_MS = 300;

// sin or cos of 2 pi (t mod period) / period, the remainder keeping the sign of t.
double cycle_sin(int32_t t, int32_t period) {
    return std::sin(TWO_PI * (t % period) / period);
}
double cycle_cos(int32_t t, int32_t period) {
    return std::cos(TWO_PI * (t % period) / period);
}

// Every line drawn through here is white, so differences in brightness come from alpha alone.
void line(uint32_t* frame, double x0, double y0, double x1, double y1, int32_t alpha, uint8_t skip_first) {
    gfx_line_aa(frame, util_float_to_int(x0), util_float_to_int(y0), util_float_to_int(x1),
                util_float_to_int(y1), &WHITE, static_cast<uint8_t>(alpha), skip_first);
}

// The flash: the tree's first segments, each a grey wedge that opens from its start towards its end.
void draw_flash(uint32_t* frame, BarokState* st, int32_t row, int32_t now) {
    if (st->flash_time == 0) return;
    const int32_t d = now - st->flash_time;
    // The flash ends itself: clearing the start makes later frames return at the check above.
    if (d > FLASH_MS) {
        st->flash_time = 0;
        return;
    }
    // The number of wedges grows with time: 256 after 150 ms and all 512 at 300 ms.
    const int32_t n = d * BAROK_SEGMENTS / FLASH_MS;
    if (n <= 0) return;
    const double cx = FRAME_WIDTH / 2, cy = FRAME_HEIGHT / 2;
    const double spread = 8.0 + d / 1000.0;
    // Held until the drawing is done. The builder needs the lock alone to switch buffers, so the
    // tree being read stays the current one and is not written meanwhile.
    std::shared_lock<std::shared_mutex> lock(BAROK_TREE_LOCK);
    const BarokSegment* tree = barok_tree();
    for (int32_t k = 0; k < std::min(n, BAROK_SEGMENTS); ++k) {
        const BarokSegment& s = tree[k];
        // The part of its length a wedge has opened. At 150 ms n is 256, so segment 0 reaches
        // 0.384 of the way and segment 255 is capped at 1.
        const double t = std::min(1.0, (15.0 * n + 25.0 * k) / 10000.0);
        const double ex = s.x0 + t * (s.x1 - s.x0), ey = s.y0 + t * (s.y1 - s.y0);
        // The slant of a wedge's base follows its depth, not its direction: at depth 8 the angle
        // is a quarter turn and the 16 pixel base lies level.
        const double a = s.depth * PI / 16;
        const double x1 = cx + spread * (s.x0 - cx), y1 = cy + spread * (s.y0 - cy);
        const double xe = cx + spread * (ex - cx), ye = cy + spread * (ey - cy);
        // Trees are grown from depth 8 down to 1, so the greys run from 255 to 45 and fit a byte.
        const uint8_t grey = static_cast<uint8_t>(30 * s.depth + 15);
        const Rgb colour{grey, grey, grey};
        const double sa = 8 * std::sin(a), ca = 8 * std::cos(a);
        module_tri_fill(frame, row, {{x1 + sa, y1 + ca}, {x1 - sa, y1 - ca}, {xe, ye}}, &colour);
    }
}

void draw_branches(uint32_t* frame, const BarokState* st, const BarokRowCurves& c, int32_t o) {
    const int32_t g = util_float_to_int(st->modes.growth);
    int32_t count = 0;
    for (int32_t b = 0; b < BAROK_BRANCHES; ++b) {
        // The count runs on through the eight branches of a group, so they grow in one after
        // another.
        if (b % 8 == 0) count = 0;
        const double angle = BAROK_BRANCH[b].angle;
        // Brightness lies in 128..256 once the angle is no longer negative. Even 256 keeps alpha
        // within a byte: the last line has 255 * 30 / 31 = 246, and 246 * 256 / 255 is still 246.
        const int32_t brightness = angle < 0 ? 255 : std::abs(util_float_to_int(128 * std::cos(angle))) + 128;
        // At growth 100, branch 2 has a limit of 92 and counts 62 to 92, so all but its last line
        // show. Branch 3 begins at 93 against a limit of 88 and stays hidden.
        const int64_t visible = int64_t{g} - 4 * b;
        for (int32_t j = 0; j < BAROK_CURVE_POINTS - 1; ++j, ++count) {
            if (count >= visible) continue;
            const BezierPoint &p = c.drawn[b][j], &q = c.drawn[b][j + 1];
            line(frame, p.x, p.y - o, q.x, q.y - o, ((255 * j) / 31) * brightness / 255, 1);
        }
    }
}

// The zoom's spectrum: the frame's bins mirrored about the middle, as a line pair outside the band.
void draw_spectrum(uint32_t* frame, const BarokState* st, double top, double bottom, int32_t now) {
    const float* f = sound_fft_frame();
    if (!f) return;
    const int32_t W = FRAME_WIDTH;
    // An fft_scale of 0 leaves both lines flat on the edges of the band.
    const double gain = st->fft_scale / 255.0 * 30000.0;
    const int32_t since = now - st->modes.zoom_start;
    // Fades in over 11 seconds, with alpha 96 after 5500 ms. Testing for the end first keeps the
    // product from overflowing when a zoom has run for hours.
    const int32_t alpha = since >= 11000 ? 192 : std::clamp(192 * since / 11000, 0, 192);
    for (int32_t i = 0; i < 255; ++i) {
        const int32_t xa = i * W / 255, xb = (i + 1) * W / 255;
        // m stays within 127..254, so the reads at m and m + 1 end at bin 255.
        const int32_t m = i <= 126 ? 254 - i : i;
        line(frame, xa, bottom + gain * f[m], xb, bottom + gain * f[m + 1], alpha, 0);
        line(frame, xa, top - gain * f[m], xb, top - gain * f[m + 1], alpha, 0);
    }
}

void draw_spirals(uint32_t* frame, BarokRowCurves& c, double x0, double y0) {
    for (int32_t s = 0; s < BAROK_SPIRALS; ++s) {
        const BarokSpiral& sp = BAROK_SPIRAL[s];
        // Only x is scaled by the cosine, which makes the flat spiral seem to turn about its
        // vertical axis.
        const float turn = std::cos(sp.rotation);
        for (int32_t j = 0; j < BAROK_SPIRAL_POINTS; ++j) c.spiral_x[s][j] = sp.x[j] * turn;
        // Alpha rises from 0 at the root to 247 on the outermost line.
        for (int32_t j = 0; j < BAROK_SPIRAL_POINTS - 1; ++j)
            line(frame, x0 + c.spiral_x[s][j], y0 + sp.y[j], x0 + c.spiral_x[s][j + 1], y0 + sp.y[j + 1],
                 255 * j / 64, 0);
    }
}

} // namespace

void barok_curves(const BarokState* st, int32_t row, int32_t now) {
    const BarokModes& m = st->modes;
    BarokRowCurves& c = BAROK_CURVES[row];
    const double cx = FRAME_WIDTH / 2, cy = FRAME_HEIGHT / 2;
    // The zoom adds 1 to the factor every 5000 ms, and a pause holds it at the value it had at the
    // pause time.
    const double k = m.zoom_paused ? 1 + (m.zoom_pause_time - m.zoom_start) * 0.0002
                     : m.zoom      ? 1 + (now - m.zoom_start) * 0.0002
                                   : 1.0;
    // Swaying builds up over ten seconds, so switching it on does not make the branches jump.
    const double sway = now - m.flow_start >= 10000 ? 1.0 : (now - m.flow_start) * 0.0001;
    for (int32_t b = 0; b < BAROK_BRANCHES; ++b) {
        const BarokBranch& br = BAROK_BRANCH[b];
        BezierPoint p[3];
        // A linked branch starts on the previous branch's curve, so the branches must be computed
        // in order. It takes the raw point because the drawn one already has rotation and zoom in
        // it, which would then be applied twice.
        p[0] = br.link < 0 || b == 0 ? br.start : c.raw[b - 1][br.link];
        p[1] = {p[0].x + 0.75 * br.d1.x, p[0].y + 0.75 * br.d1.y};
        p[2] = {p[1].x + 0.75 * br.d2.x, p[1].y + 0.75 * br.d2.y};
        if (m.flow) {
            // Each branch runs 10 ms behind the one before it, so the sway passes along them as a
            // wave.
            const int32_t tau = now - 10 * b;
            p[1].x += sway * 80 * cycle_sin(tau, 20000);
            p[1].y += sway * 16 * cycle_cos(tau, 5000);
            p[2].x += sway * 80 * cycle_sin(tau, 30000);
            p[2].y += sway * 16 * cycle_cos(tau, 3000);
        }
        gfx_bezier(3, p, BAROK_CURVE_POINTS, c.raw[b]);
        // A negative angle counts as 0. The tables start group g at -g * pi / 16, so the groups
        // begin to turn one after another.
        const double turn = m.rot ? std::cos(std::max(br.angle, 0.0)) : 1.0;
        for (int32_t j = 0; j < BAROK_CURVE_POINTS; ++j) {
            double dx = (c.raw[b][j].x - cx) * turn, dy = c.raw[b][j].y - cy, shift = 0;
            if (m.zoom) {
                dx *= k;
                dy *= k;
                // Lifts the picture as it grows: at a factor of 2 the shift is -500 pixels, which
                // is upward.
                shift = 500 * (1 - k);
            }
            c.drawn[b][j] = {cx + dx, cy + dy + shift};
        }
    }
}

void barok_render(uint32_t* frame, BarokState* st, int32_t row, int32_t now) {
    colour_levels_fill(frame, &st->colour);
    draw_flash(frame, st, row, now);
    // A row showing only the flash stops here and leaves the published band as it was.
    if (st->only_flash) return;
    const BarokModes& m = st->modes;
    // The spread opens by one pixel every 25 ms, so 40 after a second. Branches move up by it and
    // spirals down.
    const int32_t o = m.scale ? ((m.scale_paused ? m.scale_pause_time : now) - m.scale_start) / 25 : 0;
    barok_curves(st, row, now);
    BarokRowCurves& c = BAROK_CURVES[row];
    draw_branches(frame, st, c, o);
    // The root is read after barok_curves has applied the zoom, so the band and the spirals move
    // with the branches.
    const double x0 = c.drawn[0][0].x, y0 = c.drawn[0][0].y;
    FFT_BAND_TOP.store(util_float_to_int(y0 - o), std::memory_order_relaxed);
    FFT_BAND_BOTTOM.store(util_float_to_int(y0 + o), std::memory_order_relaxed);
    if (m.zoom) draw_spectrum(frame, st, y0 - o, y0 + o, now);
    draw_spirals(frame, c, x0, y0 + o);
}

} // namespace tv
