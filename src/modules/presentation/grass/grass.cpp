/*
 * Draws a field of curved blades inside a widening band, with a spectrum along both band edges.
 * The blade table is built once at initialisation; each render then derives the band from the time
 * since the reset, computes the row's curves from table and clock, and paints background, blades,
 * spectrum and credits in that order. Rendering and parsing use the row's state, while input,
 * saving and the panel work on GRASS_TEMPLATE, which is also what the dispatch hands back.
 */
#include "modules/presentation/grass/grass.h"

#include <algorithm>
#include <cmath>

#include "base/fft_track.h"
#include "base/fields.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/line2d.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "modules/colour_levels_panel.h"
#include "modules/fft_band.h"
#include "modules/module_draw.h"
#include "modules/module_lines.h"

namespace tv {

GrassState GRASS_TEMPLATE{};
GrassBlade GRASS_BLADE[GRASS_BLADES];
GrassRowCurves GRASS_CURVES[GRASS_ROWS];
Picture GRASS_CREDITS{};

namespace {

ColourLevelsPanel PANEL{};
constexpr double TWO_PI = 6.283185307179586;
constexpr Rgb WHITE{255, 255, 255}, BLACK{0, 0, 0};

// Bottom rows of the column, steps 1..13; the bottom strip's widths, steps 14..18.
constexpr int32_t COLUMN_ROWS[13] = {153, 184, 239, 265, 298, 327, 356, 380, 459, 517, 544, 574, 606};
constexpr int32_t STRIP_WIDTHS[5] = {114, 129, 158, 184, 213};
constexpr int32_t STRIP_TOP = 550, STRIP_ROWS = 50;

// Taking the remainder first keeps the angle within one turn however long the show runs: t = 21250
// with period 17000 leaves 4250, a quarter turn.
double cycle(int32_t t, int32_t period) {
    return TWO_PI * (t % period) / period;
}

void reset() {
    GRASS_TEMPLATE = GrassState{};
    // Growth, band opening and fade-in are computed from this time, so storing it restarts all
    // three.
    GRASS_TEMPLATE.reset_time = SHOW_TIME_MS.load(std::memory_order_relaxed);
    GRASS_TEMPLATE.modes.show = 1;
    FFT_BAND_INWARD.store(1, std::memory_order_relaxed);
}

void parse(ModuleCall* call, GrassState* st) {
    const ModuleLine l = module_line_split(call);
    // The tests run in order and stop at the first match, so a line is reported as unknown only
    // when no group recognises its word.
    if (l.name == "credits")
        st->credits = module_line_int(call, l.value);
    else if (!barok_parse_mode(call, &st->modes, l.name, l.value,
                               SHOW_TIME_MS.load(std::memory_order_relaxed)) &&
             !colour_levels_saved_word(l.name))
        module_line_unknown(call);
}

void line(uint32_t* frame, const BezierPoint& p, const BezierPoint& q, uint8_t alpha, uint8_t skip_first) {
    gfx_line_aa(frame, util_float_to_int(p.x), util_float_to_int(p.y), util_float_to_int(q.x),
                util_float_to_int(q.y), &WHITE, alpha, skip_first);
}

// Far to near; the near half of the blades is filled black between its edges.
void draw_blades(uint32_t* frame, int32_t row) {
    const GrassRowCurves& c = GRASS_CURVES[row];
    // Index 0 is the nearest blade, so counting down lets near blades cover far ones.
    for (int32_t i = GRASS_BLADES - 1; i >= 0; --i) {
        const BezierPoint* a = c.a[i];
        const BezierPoint* b = c.b[i];
        for (int32_t j = 0; j < GRASS_CURVE_POINTS - 1; ++j) {
            if (i < GRASS_BLADES / 2) {
                // The piece between the two edges is split into two triangles along the diagonal
                // from a[j + 1] to b[j]. The edge lines follow, so this fill does not cover them.
                module_tri_fill(frame, row, {{a[j].x, a[j].y}, {a[j + 1].x, a[j + 1].y}, {b[j].x, b[j].y}},
                                &BLACK);
                module_tri_fill(frame, row,
                                {{b[j + 1].x, b[j + 1].y}, {a[j + 1].x, a[j + 1].y}, {b[j].x, b[j].y}},
                                &BLACK);
            }
            line(frame, a[j], a[j + 1], 128, 1);
            line(frame, b[j], b[j + 1], 128, 1);
        }
    }
}

// The spectrum below the band bottom and above the band top, the outside filled black.
void draw_spectrum(uint32_t* frame, const GrassState* st, int32_t row, int32_t now, double top,
                   double bottom) {
    static const float SILENT[FFT_BINS] = {};
    const float* f = sound_fft_frame();
    // The track's last frame reads as silence (without changing the shared track).
    if (!f || (FFT_FRAME_COUNT > 0 && FFT_FRAME_INDEX == FFT_FRAME_COUNT - 1)) f = SILENT;
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const int32_t since = now - st->reset_time;
    // Fades in over 250 ms: 125 ms gives 96. Testing the age first keeps 192 * since from
    // overflowing late in a long show, and the clamp catches a clock that is behind the reset
    // time.
    const uint8_t alpha = static_cast<uint8_t>(since < 250 ? std::clamp(192 * since / 250, 0, 192) : 192);
    for (int32_t i = 0; i < 255; ++i) {
        // The division is done in integers, so a strip's right edge is exactly the next one's left
        // edge and no gap opens between the fills.
        const double xa = i * W / 255, xb = (i + 1) * W / 255;
        // Mirrors the bins around the middle: i = 0 and i = 254 both read bin 254, i = 126 reads
        // 128 and i = 127 reads 127. Bin m + 1 is read too, so the frame needs at least 256 bins.
        const int32_t m = i <= 126 ? 254 - i : i;
        // A value of 0.002 moves the curve 60 rows away from the band edge. Rounding here gives
        // the fills and the line the same corner points.
        const double yb0 = util_float_to_int(30000.0 * f[m] + bottom),
                     yb1 = util_float_to_int(30000.0 * f[m + 1] + bottom);
        const double yt0 = util_float_to_int(-30000.0 * f[m] + top),
                     yt1 = util_float_to_int(-30000.0 * f[m + 1] + top);
        // Two triangles on each side fill the area from the curve to the frame's edge, covering
        // blades that reach out of the band. The lines come last so that they stay visible.
        module_tri_fill(frame, row, {{xa, yb0}, {xb, yb1}, {xa, H - 1.0}}, &BLACK);
        module_tri_fill(frame, row, {{xb, H - 1.0}, {xb, yb1}, {xa, H - 1.0}}, &BLACK);
        module_tri_fill(frame, row, {{xa, yt0}, {xb, yt1}, {xa, 0.0}}, &BLACK);
        module_tri_fill(frame, row, {{xb, 0.0}, {xb, yt1}, {xa, 0.0}}, &BLACK);
        line(frame, {xa, yb0}, {xb, yb1}, alpha, 0);
        line(frame, {xa, yt0}, {xb, yt1}, alpha, 0);
    }
}

} // namespace

void grass_blades_init() {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    // The fixed seed and the fixed order of the five draws per blade give the same meadow at each
    // start. Adding or moving a draw changes the blades that follow.
    rand_seed(BAROK_SEED);
    double y = H - 1, ystep = 3.0;
    for (int32_t i = 0; i < GRASS_BLADES; ++i) {
        GrassBlade& g = GRASS_BLADE[i];
        // Nearness runs from 511/512 for blade 0 down to 0 for the last blade and scales size and
        // reach: blade 255 has f = 0.5 and size 8.
        const double f = (511 - i) / 512.0;
        const int32_t r1 = rand_next(), r2 = rand_next(), r3 = rand_next(), r4 = rand_next(),
                      r5 = rand_next();
        g.base.x = r1 % W;
        g.d1.x = std::trunc(f * ((r2 & 255) - 128));
        g.d1.y = std::trunc(f * (-(r3 & 127) - 192));
        g.d2.x = std::trunc(f * ((r4 & 127) - 64));
        g.d2.y = std::trunc(f * (-(r5 & 31) - 96));
        g.size = 16 * f;
        g.base.y = y;
        // Spacing shrinks with distance, but truncation still moves each blade up by at least one
        // row: from 719 the feet go to 716, 713 and 710.
        y = std::trunc(y - ystep);
        ystep *= 0.97;
    }
}

void grass_curves(const GrassState* st, int32_t row, int32_t now, double lift) {
    GrassRowCurves& c = GRASS_CURVES[row];
    // Growth takes 17 s from the reset, so 8.5 s gives half-size blades. The sway instead ramps up
    // over the first 10 s of show time and is not restarted by a reset.
    const double g = std::min(1.0, (now - st->reset_time) / 17000.0);
    const double sway = std::min(1.0, now / 10000.0);
    for (int32_t i = 0; i < GRASS_BLADES; ++i) {
        const GrassBlade& bl = GRASS_BLADE[i];
        const double f = (511 - i) / 512.0, S = bl.size, x = bl.base.x, y = bl.base.y - lift;
        // Each blade lags 10 ms behind the one before it, which makes the sway travel through the
        // field as a wave.
        const int32_t tau = now - 10 * i;
        // Point 1 is the bend and point 2 the tip. The q values are their swayed positions, with
        // swings scaled by nearness and growth, so distant or young blades move less.
        const double t1 = x + S * g + bl.d1.x * g + 0.5 * S * g, y1 = y + bl.d1.y * g;
        const double t2 = t1 + bl.d2.x * g, y2 = y1 + bl.d2.y * g;
        const double q1 = t1 + 80 * std::sin(cycle(tau, 17000)) * f * g;
        const double q2 = y1 + 16 * std::cos(cycle(tau, 5000)) * f * g;
        const double q3 = t2 + 80 * std::sin(cycle(tau, 25000)) * f * g;
        const double q4 = y2 + 16 * std::cos(cycle(tau, 2400)) * f * g;
        const BezierPoint a[3] = {{x + S * g, y},
                                  {t1 + sway * (q1 - t1), y1 + sway * (q2 - y1)},
                                  {t2 + sway * (q3 - t2), y2 + sway * (q4 - y2)}};
        const double b1 = t1 - S * g;
        // The edges stand 2 * S * g apart at the foot and share the tip, which tapers the blade.
        // At full sway both bends meet at q1.
        const BezierPoint b[3] = {{x - S * g, y}, {b1 + sway * (q1 - b1), a[1].y}, a[2]};
        gfx_bezier(3, a, GRASS_CURVE_POINTS, c.a[i]);
        gfx_bezier(3, b, GRASS_CURVE_POINTS, c.b[i]);
    }
}

void grass_draw_credits(uint32_t* frame, int32_t step) {
    const Picture* pic = &GRASS_CREDITS;
    // The range check also protects the table lookups below.
    if (step < 1 || step > GRASS_CREDIT_STEPS || pic->kind != PIC_32 || !pic->pixels) return;
    const int32_t columns = pic->width - GRASS_CREDITS_X;
    // Step 3 shows 239 rows of the column. From step 14 the column stays at its full 606 rows
    // while the strip widens: step 15 shows 129 pixels.
    const int32_t rows = step <= 13 ? COLUMN_ROWS[step - 1] : COLUMN_ROWS[12];
    if (columns > 0)
        gfx_blit_alpha(frame, GRASS_CREDITS_X, 0, columns, rows, pic, GRASS_CREDITS_X, 0, 1, 0, 255);
    if (step >= 14)
        gfx_blit_alpha(frame, 0, STRIP_TOP, STRIP_WIDTHS[step - 14], STRIP_ROWS, pic, 0, STRIP_TOP, 1, 0,
                       255);
}

void grass_render(uint32_t* frame, const GrassState* st, int32_t row, int32_t now) {
    const int32_t H = FRAME_HEIGHT;
    colour_levels_fill(frame, &st->colour);
    // The band grows by one row each way every 40 ms, up to 300 after 12 s: at 4 s, a 720-row
    // frame has it from 260 to 460.
    const int32_t open = std::min(300, (now - st->reset_time) / 40);
    const int32_t bottom = H / 2 + open, top = H / 2 - open;
    // These are two separate relaxed stores, so a reader on another thread may see one new edge
    // beside an old one.
    FFT_BAND_BOTTOM.store(bottom, std::memory_order_relaxed);
    FFT_BAND_TOP.store(top, std::memory_order_relaxed);
    grass_curves(st, row, now, (H - 1) - bottom);
    draw_blades(frame, row);
    draw_spectrum(frame, st, row, now, top, bottom);
    grass_draw_credits(frame, st->credits);
}

void grass_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<GrassState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT:
        file_load_picture(file_dat_name(FileOrigin{"grass"}, "grass\\credits.tga"), &GRASS_CREDITS);
        grass_blades_init();
        break;
    case MODCMD_RELEASE: gfx_pic_free(&GRASS_CREDITS); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_INPUT: colour_levels_input(&GRASS_TEMPLATE.colour, call); break;
    case MODCMD_RENDER:
        // The layer indexes GRASS_CURVES, which has GRASS_ROWS entries.
        if (row && call->frame && *call->frame && call->layer < GRASS_ROWS)
            grass_render(*call->frame, row, call->layer, SHOW_TIME_MS.load(std::memory_order_relaxed));
        break;
    case MODCMD_SAVE: colour_levels_save(&GRASS_TEMPLATE.colour, call); break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_BUILD_PANEL: colour_levels_panel(&PANEL, &GRASS_TEMPLATE.colour, call); break;
    default: break; // the tick changes nothing grass draws
    }
    call->state = &GRASS_TEMPLATE;
    call->state_size = sizeof GRASS_TEMPLATE;
}

} // namespace tv
