/*
 * Draws one frame of a layer from the show clock and the layer's QrState, and serves the layer's
 * lifecycle commands. Each tick advances the row's phase, which alone drives the banner's
 * assembly, while the backdrop and the pulsing frames take their motion from the show clock.
 * Rendering paints back to front: background colour, flicker lines, code columns, code copies,
 * stripes, then the banner. The pictures are module-wide and come from the init command, so it has
 * to precede a useful render. Panel widgets edit TEMPLATE, whereas ticks, renders and parsing work
 * on call->layer_state.
 */
#include "modules/presentation/v_qr/v_qr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/fields.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/line2d.h"
#include "gfx/picture_ops.h"
#include "gfx/shapes.h"
#include "modules/module_lines.h"
#include "modules/module_panel.h"
#include "modules/module_pictures.h"

namespace tv {

Picture QR_BANNER{}, QR_CODE{}, QR_CODE_COLOUR{}, QR_LINES{}, QR_STRIPE{};

namespace {

constexpr double TWO_PI = 6.283185306;
constexpr Rgb ORANGE{255, 64, 0}, BLUE{32, 128, 255}, WHITE{255, 255, 255};

QrState TEMPLATE{};
struct QrPanel {
    Panel panel;
    CustomWidget background;
    ColourWidget colour;
    ToggleWidget qr, qr_only;
};
QrPanel PANEL{};

int32_t to_int(double v) {
    return util_float_to_int(v);
}

// sin(2 pi (p mod q) / q)
double S(int64_t p, int32_t q) {
    // The integer remainder keeps the angle within one turn however large the clock grows. A
    // negative p leaves a negative remainder, which still gives the right sine.
    return std::sin(TWO_PI * static_cast<double>(p % q) / q);
}

// Wraps instead of clamping: 300 becomes 44 and -1 becomes 255.
uint8_t level_byte(int64_t v) {
    return static_cast<uint8_t>(((v % 256) + 256) % 256);
}

// The line pattern's bytes, or null when the picture holds fewer than the widest reading needs.
const uint8_t* line_table() {
    if (!QR_LINES.pixels || gfx_pic_bytes(&QR_LINES) < QR_LINE_BYTES) return nullptr;
    return QR_LINES.pixels;
}

// One byte's lowest bit switches a column's line on and another byte sets its strength. The four
// offsets drift at different speeds, so the pattern flickers instead of merely scrolling. Orange
// reads from the table's start, blue from 3000 bytes further on.
void flicker_lines(uint32_t* frame, const uint8_t* L, int32_t a, int32_t b, int32_t c, int32_t d) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    for (int32_t x = 0; x < W; ++x) {
        if (L[x + c] & 1) {
            const uint8_t v = L[x + a];
            // The neighbours get half the middle line's strength for a soft edge. At the first and
            // last column one of them lies outside the frame, so the line drawing has to clip.
            gfx_line_aa(frame, x - 1, 0, x - 1, H - 1, &ORANGE, v / 8, 0);
            gfx_line_aa(frame, x, 0, x, H - 1, &ORANGE, v / 4, 0);
            gfx_line_aa(frame, x + 1, 0, x + 1, H - 1, &ORANGE, v / 8, 0);
        }
        if (L[x + 3000 + d] & 1) {
            const uint8_t v = L[x + 3000 + b];
            gfx_line_aa(frame, x - 1, 0, x + 1, H - 1, &BLUE, v / 4, 0);
            gfx_line_aa(frame, x, 0, x, H - 1, &BLUE, v / 2, 0);
            gfx_line_aa(frame, x - 1, 0, x + 1, H - 1, &BLUE, v / 4, 0);
        }
    }
}

// Two 16-pixel strips of the coloured code per 8 columns, each scrolling at its own depth and level.
void code_columns(uint32_t* frame, int32_t T, int32_t D) {
    const int32_t W = FRAME_WIDTH;
    const Picture* pic = &QR_CODE_COLOUR;
    if (!pic->pixels || pic->width <= 0) return;
    for (int32_t x = 0; x < W; x += 8) {
        const int32_t k = x / 8;
        const int32_t src = x % pic->width;
        const double h1 = 40.0 * k;
        // The depth grows to the right: strip k = 10 travels between 0 and -800. The level climbs
        // with it from 0 and stays below 255, as k is less than W / 8.
        gfx_blit_alpha(frame, x, -to_int(h1 + h1 * S(int64_t{T} - D, 22000)), 16, -1, pic, src, 0, 1, 0,
                       level_byte(int64_t{2040} * k / W));
        // The second strip mirrors the first: deepest (10 * W) and strongest (255) at the left
        // edge, shallow and faint at the right.
        const double h2 = (10 * W - 80 * k) / 2;
        gfx_blit_alpha(frame, x, -to_int(h2 + h2 * std::sin(TWO_PI * 5e-05 * ((int64_t{T} - D) % 20000))), 16,
                       -1, pic, src, 0, 1, 0, level_byte((int64_t{255} * W - int64_t{2040} * k) / W));
    }
}

void code_copies(uint32_t* frame, int32_t T, int32_t D) {
    const int32_t W = FRAME_WIDTH, cw = QR_CODE.width;
    // The offset swings between 0 and -D. At 0 the code's top edge meets the frame's top, at -D
    // its bottom edge meets the frame's bottom. The different periods keep the three copies from
    // moving in step.
    const double h = D / 2;
    gfx_blit_alpha(frame, (W - cw) / 2, -to_int(h + h * S(T, 15000)), -1, -1, &QR_CODE, 0, 0, 1, 0, 255);
    gfx_blit_alpha(frame, 0, -to_int(h + h * S(T, 17000)), -1, -1, &QR_CODE, 0, 0, 1, 0, 255);
    gfx_blit_alpha(frame, W - cw, -to_int(h + h * S(T, 20000)), -1, -1, &QR_CODE, 0, 0, 1, 0, 255);
}

void stripes(uint32_t* frame, const uint8_t* L, int32_t T, int32_t a, int32_t b, int32_t c) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    for (int32_t x = 0; x < W; x += 16) {
        // T - x makes the wave run to the right at one column per millisecond. The two table bytes
        // then lift each stripe by up to 2040 pixels.
        const int32_t y =
            to_int(H + 0.5 * H * std::sin(TWO_PI * 0.0005 * ((T - x) % 2000)) - 4 * L[x + a] - 4 * L[x + b]);
        gfx_blit_alpha(frame, x, y, L[x + 3000 + c] % 64, -1, &QR_STRIPE, 0, 0, 1, 0, L[x + 3000 + b] / 4);
    }
}

void backdrop(uint32_t* frame, const QrState* st, int32_t T) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    gfx_fill(frame, Rgb{static_cast<uint8_t>(st->bg_r), static_cast<uint8_t>(st->bg_g),
                        static_cast<uint8_t>(st->bg_b)});
    // Each offset swings over 0..2V, which keeps the furthest read inside the table. With W =
    // 1920, V is 2040 and the last index is 1919 + 3000 + 4080 = 8999, just under QR_LINE_BYTES.
    const int32_t V = 3000 - W / 2;
    const int32_t a = to_int(V + V * S(T, 220000)), b = to_int(V + V * S(T, 250000)),
                  c = to_int(V + V * S(T, 110000)), d = to_int(V + V * S(T, 170000));
    // The layers that read the line pattern need all of its bytes and a frame of at most 6000 columns.
    const uint8_t* L = V >= 0 ? line_table() : nullptr;
    if (L) flicker_lines(frame, L, a, b, c, d);
    const int32_t D = QR_CODE.height - H;
    code_columns(frame, T, D);
    code_copies(frame, T, D);
    if (L) stripes(frame, L, T, a, b, c);
}

void banner(uint32_t* frame, const QrState* st, int32_t T) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const int32_t p = to_int(st->phase), A = qr_build_up(p);
    const int32_t bw = QR_BANNER.width, bh = QR_BANNER.height;
    const int32_t x0 = (W - bw) / 2, top = (H - bh) / 2 - (1000 - A) / 2;
    // Strips are 4 rows high, so a step of 4 at full build-up closes the picture without gaps. At
    // A = 400 only every 604th row starts a strip, and the strips sit 900 pixels above their final
    // place. A never exceeds 1000, so the step cannot reach 0 and stall the loop.
    const int32_t step = 1004 - A;
    for (int64_t r = 0; r < bh + 4; r += step) {
        // The sum runs from 150 to 350 and is capped at 255, so the banner stays bright with brief
        // dips that travel along its rows.
        const int32_t level = std::min(255, to_int(50 * std::sin(TWO_PI * 0.002 * ((T - r) % 500)) +
                                                   50 * std::sin(TWO_PI * 0.0005 * (T % 2000)) + 250));
        gfx_blit_alpha_acc(frame, x0, static_cast<int32_t>(top - (1000 - A) + r), -1, 4, &QR_BANNER, 0,
                           static_cast<int32_t>(r), 1, 0, static_cast<uint8_t>(std::max(0, level)));
    }
    // The frames appear only while the banner is whole, when top is its final position.
    if (!(p > 1000 && p < 4000)) return;
    for (int32_t n = 1; n <= 9; ++n) {
        // Frame n swings 0..16n pixels outwards over n seconds: the first by 16 in one second, the
        // ninth by 144 in nine.
        const int32_t P = 1000 * n, v = 16 * n;
        const int32_t g = to_int(v / 2 + (v / 2) * S(T, P));
        for (int32_t j = 0; j < 8; ++j) {
            const int32_t m = 31 * j;
            // Strength rises with j, so the outermost of the eight rectangles is the strongest, at
            // most 216. P shifts odd n by half of the 2000 ms period, so odd and even frames
            // brighten in turn.
            const int32_t alpha = to_int(m / 2 + (m / 2) * std::sin(TWO_PI * 0.0005 * ((T - P) % 2000)));
            gfx_rect_aa(frame, x0 - g - j - 1, top - g - j - 1, bw + x0 + g + j, bh + top + g + j, &WHITE,
                        static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
        }
    }
}

void render(uint32_t* frame, const QrState* st) {
    // Read once, so that all layers of this frame agree on the time.
    const int32_t T = SHOW_TIME_MS.load(std::memory_order_relaxed);
    if (!st->qr_only) backdrop(frame, st, T);
    if (st->qr) {
        if (st->qr_only) gfx_clear(frame);
        banner(frame, st, T);
    } else if (st->qr_only) {
        // Neither backdrop nor banner: black, not whatever the frame held.
        gfx_clear(frame);
    }
}

void init() {
    module_pictures_load({{&QR_BANNER, "vokt\\qrbanner\\pic_290.tga"},
                          {&QR_CODE, "vokt\\qrbanner\\code.tga"},
                          {&QR_CODE_COLOUR, "vokt\\qrbanner\\code_col.tga"},
                          {&QR_LINES, "vokt\\qrbanner\\lines.tga"},
                          {&QR_STRIPE, "vokt\\qrbanner\\stripe.tga"}});
}

void release() {
    module_pictures_free({&QR_BANNER, &QR_CODE, &QR_CODE_COLOUR, &QR_LINES, &QR_STRIPE});
    TEMPLATE = QrState{};
}

void build_panel(ModuleCall* call) {
    module_panel_begin(&PANEL.panel, "BLACK", &PANEL.background);
    PANEL.colour = module_colour(&TEMPLATE.bg_r, &TEMPLATE.bg_g, &TEMPLATE.bg_b);
    panel_add_widget(&PANEL.panel, 1, 0, &PANEL.colour, WK_COLOUR);
    PANEL.qr = ToggleWidget{&TEMPLATE.qr, -1, "qr~166~#05#~160~~161~", "", "qr~166~#01#~162~~163~", ""};
    panel_add_widget(&PANEL.panel, 1, 9, &PANEL.qr, WK_TOGGLE);
    PANEL.qr_only = ToggleWidget{
        &TEMPLATE.qr_only, -1, "qr-only~166~#05#~160~~161~", "", "qr-only~166~#01#~162~~163~", ""};
    panel_add_widget(&PANEL.panel, 1, 11, &PANEL.qr_only, WK_TOGGLE);
    module_panel_finish(&PANEL.panel, call);
}

// Only the two switches are read and saved; the background colour and the phase are not among the
// lines.
void parse(ModuleCall* call, QrState* st) {
    const ModuleLine l = module_line_split(call);
    if (l.name == "qr")
        st->qr = static_cast<uint8_t>(module_line_clamped(call, l.value, 0, 1));
    else if (l.name == "qr_only")
        st->qr_only = static_cast<uint8_t>(module_line_clamped(call, l.value, 0, 1));
    else
        module_line_unknown(call);
}

} // namespace

int32_t qr_build_up(int32_t p) {
    return p <= 1000 ? p : p < 4000 ? 1000 : 5000 - p;
}

void v_qr_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<QrState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET:
        TEMPLATE = QrState{};
        TEMPLATE.bg_r = TEMPLATE.bg_g = TEMPLATE.bg_b = 192;
        break;
    case MODCMD_TICK:
        if (row) {
            // A quarter unit per millisecond makes 5000 units last 20 seconds. Subtracting keeps
            // the remainder, so 4990 plus 100 ms gives 15, and the loop copes with a tick longer
            // than a cycle.
            row->phase += 0.25f * call->time_ms;
            while (row->phase > 5000) row->phase -= 5000;
        }
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame) render(*call->frame, row);
        break;
    case MODCMD_SAVE:
        if (row) {
            module_writef(call, "qr,%d", row->qr);
            module_writef(call, "qr_only,%d", row->qr_only);
        }
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: build_panel(call); break;
    default: break;
    }
    // Set after every command, even an unknown one, so the caller gets the template's address and
    // size each time.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
