/*
 * Draws colour bars into a frame by adding lines; place, thickness, strength and colour come from
 * sine waves of the show time, so no motion is stored between frames. copper_dispatch is the way
 * in: render takes the layer's own state, finds the window for this moment, prepares the
 * background and runs bar_pass for each direction switched on, while reset and the panel work on
 * COPPER_TEMPLATE. Save and parse both walk the KEYS table, which ties a text key to a field.
 */
#include "modules/generative/copper/copper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "base/fields.h"
#include "base/frames.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/line2d.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "mixer/mixer_state.h"
#include "mixer/mixer_tdistort.h"
#include "modules/module_lines.h"

namespace tv {

CopperState COPPER_TEMPLATE{};

namespace {

constexpr double TWO_PI = 6.283185307179586;

// One parameter: its key, its field, and the range the parser keeps it in; bytes keep the low byte.
struct CopperKey {
    const char* key;
    size_t offset;
    bool byte;
    int32_t high;
};

// The key is the field's own identifier turned into text, so renaming a field also changes the
// lines that save writes and parse accepts.
#define COPPER_INT(name, high)                                                                               \
    { #name, offsetof(CopperState, name), false, high }
// For the uint8_t fields: with COPPER_INT instead, save and parse would copy four bytes and touch
// the neighbouring fields.
#define COPPER_BYTE(name, high)                                                                              \
    { #name, offsetof(CopperState, name), true, high }

// In the order save writes them.
constexpr CopperKey KEYS[] = {
    COPPER_INT(bar_cnt, 20000), COPPER_INT(bar_size, 20000),   COPPER_INT(time2, 20000),
    COPPER_INT(amp2, 20000),    COPPER_INT(time1, 20000),      COPPER_INT(mul1, 20000),
    COPPER_INT(alfa, 20000),    COPPER_INT(alfa_time, 20000),  COPPER_INT(alfa_amp, 20000),
    COPPER_INT(levels, 255),    COPPER_BYTE(dir_h, 20000),     COPPER_BYTE(dir_v, 20000),
    COPPER_BYTE(shade, 20000),  COPPER_INT(shade_size, 20000), COPPER_BYTE(keep_bg, 1),
    COPPER_BYTE(clear_bg, 1),   COPPER_BYTE(erase, 1),         COPPER_BYTE(time_ds, 1),
    COPPER_INT(x, 20000),       COPPER_INT(sx, 20000),         COPPER_INT(ax, 20000),
    COPPER_INT(y, 20000),       COPPER_INT(sy, 20000),         COPPER_INT(ay, 20000),
    COPPER_INT(w, 20000),       COPPER_INT(sw, 20000),         COPPER_INT(aw, 20000),
    COPPER_INT(h, 20000),       COPPER_INT(sh, 20000),         COPPER_INT(ah, 20000),
    COPPER_INT(col_r, 20000),   COPPER_INT(col_rs, 20000),     COPPER_INT(col_ra, 20000),
    COPPER_INT(col_rm, 20000),  COPPER_INT(col_g, 20000),      COPPER_INT(col_gs, 20000),
    COPPER_INT(col_ga, 20000),  COPPER_INT(col_gm, 20000),     COPPER_INT(col_b, 20000),
    COPPER_INT(col_bs, 20000),  COPPER_INT(col_ba, 20000),     COPPER_INT(col_bm, 20000),
};

#undef COPPER_INT
#undef COPPER_BYTE

// The ring-fill flag, and the lock that keeps two rows from pushing into the mixer's ring at once.
int32_t RING_FILLED = 0;
std::mutex RING_LOCK;

void reset() {
    CopperState& s = COPPER_TEMPLATE;
    s = CopperState{};
    s.erase = 1;
    s.dir_h = 1;
    s.levels = 255;
    s.shade_size = 64;
    s.bar_cnt = 5;
    s.alfa = 128;
    s.alfa_time = 2000;
    s.time1 = 5000;
    s.mul1 = 500;
    s.bar_size = 32;
    // A size of 32 swaying by 8 gives 24 to 40, which bar_pass halves to 12 to 20 lines for each
    // side of a bar.
    s.time2 = 10000;
    s.amp2 = 8;
    s.w = FRAME_WIDTH;
    s.h = FRAME_HEIGHT;
    s.sx = s.sy = s.sw = s.sh = 5000;
    s.col_r = s.col_g = s.col_b = 128;
    s.col_rs = 5000;
    s.col_gs = 6000;
    s.col_bs = 7000;
    s.col_ra = s.col_ga = s.col_ba = 32;
    s.col_rm = s.col_gm = s.col_bm = 500;
}

void save(ModuleCall* call, const CopperState* s) {
    const auto* base = reinterpret_cast<const uint8_t*>(s);
    for (const CopperKey& k : KEYS) {
        int32_t v;
        if (k.byte) {
            v = base[k.offset];
        } else {
            std::memcpy(&v, base + k.offset, sizeof v);
        }
        module_writef(call, "%s,%d", k.key, v);
    }
}

void parse(ModuleCall* call, CopperState* s) {
    const ModuleLine l = module_line_split(call);
    auto* base = reinterpret_cast<uint8_t*>(s);
    for (const CopperKey& k : KEYS) {
        if (l.name != k.key) continue;
        const int32_t v = module_line_clamped(call, l.value, 0, k.high);
        if (k.byte)
            base[k.offset] = static_cast<uint8_t>(v);
        else
            std::memcpy(base + k.offset, &v, sizeof v);
        return;
    }
    module_line_unknown(call);
}

// The sine wave of a period at the time: amplitude x sin(2 pi (t mod period) / period).
double wave(int32_t t, int32_t period, double amplitude) {
    // A period of 0 would divide by zero; as 1 it makes the remainder 0, so the wave stands still
    // at 0.
    const int32_t p = std::max(period, 1);
    // At 1250 ms in a period of 5000 with amplitude 32 the angle is a quarter turn and the result
    // 32. A negative time leaves a negative remainder, which simply continues the wave before 0.
    return amplitude * std::sin(TWO_PI * (t % p) / p);
}

struct Window {
    int32_t x, y, w, h;
};

Window window_at(const CopperState* s, int32_t now) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    Window win{
        util_float_to_int(s->x + wave(now, s->sx, s->ax)), util_float_to_int(s->y + wave(now, s->sy, s->ay)),
        util_float_to_int(s->w + wave(now, s->sw, s->aw)), util_float_to_int(s->h + wave(now, s->sh, s->ah))};
    // The corner is brought into the frame before the size is trimmed against it: with x at W - 1
    // the width can be 1 at most. The result lies wholly inside the frame, which clear_window
    // relies on, and may be empty.
    win.x = std::clamp(win.x, 0, W - 1);
    win.y = std::clamp(win.y, 0, H - 1);
    win.w = std::clamp(win.w, 0, W);
    win.h = std::clamp(win.h, 0, H);
    if (win.x + win.w > W) win.w = W - win.x;
    if (win.y + win.h > H) win.h = H - win.y;
    return win;
}

// One colour byte of bar k: base + amp/2 + amp/2 x sin of its wave, within 0..255.
uint8_t bar_colour(int32_t now, int32_t k, int32_t base, int32_t amp, int32_t period, int32_t step) {
    // Adding half the amplitude keeps the wave from going below the base: base 128 and amp 32 give
    // 144 plus or minus 16, so 128 to 160.
    const int32_t half = amp / 2;
    // Bar k reads the wave k * step milliseconds late, so with a step of 500 bar 2 shows the
    // colour bar 0 had a second ago.
    const int32_t v = util_float_to_int(base + half + wave(now - k * step, period, half));
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// One line of a bar along the window, at (a, b) for length pixels: horizontal bars run along x.
void bar_line(uint32_t* frame, bool horizontal, int32_t along_from, int32_t line, int32_t length,
              const Rgb* colour, int32_t level) {
    if (length <= 0) return;
    const int32_t a0 = along_from, a1 = along_from + length - 1;
    if (horizontal)
        gfx_line_add(frame, a0, line, a1, line, colour, level);
    else
        gfx_line_add(frame, line, a0, line, a1, colour, level);
}

// A bar line with shaded ends: 32 pieces rising to the level, the middle at the level, 32 falling.
void shaded_line(uint32_t* frame, bool horizontal, int32_t from, int32_t line, int32_t along,
                 int32_t shade_size, const Rgb* colour, int32_t level) {
    // Pixels in each of the 32 steps: a shade size of 64 gives 2 and ramps of 64 pixels, 100 gives
    // 3 and ramps of 96.
    const int32_t s = shade_size >> 5;
    int32_t at = from;
    for (int32_t j = 0; j < 32; ++j, at += s)
        bar_line(frame, horizontal, at, line, s, colour, (j * level) >> 5);
    // What the two ramps leave over: 640 pixels with 2-pixel steps keep 512 at the full level.
    const int32_t middle = std::max(0, along - 64 * s);
    bar_line(frame, horizontal, at, line, middle, colour, level);
    at += middle;
    for (int32_t j = 31; j >= 0; --j, at += s)
        bar_line(frame, horizontal, at, line, s, colour, (j * level) >> 5);
}

void clear_window(uint32_t* frame, const Window& win) {
    for (int32_t y = win.y; y < win.y + win.h; ++y)
        std::fill_n(frame + int64_t{y} * FRAME_WIDTH + win.x, win.w, 0u);
}

void bar_pass(uint32_t* frame, const CopperState* s, const Window& win, bool horizontal, int32_t now) {
    if (s->erase) clear_window(frame, win);
    // One pass serves both directions: bars are spread over across and drawn over along, which
    // swap roles when they stand upright.
    const int32_t across = horizontal ? win.h : win.w, along = horizontal ? win.w : win.h;
    const int32_t origin = horizontal ? win.y : win.x, along_from = horizontal ? win.x : win.y;
    const int32_t t = util_float_to_int(s->bar_size + wave(now, s->time2, s->amp2)) >> 1;
    const int32_t half_amp = s->alfa_amp / 2;
    // Strength at the bar's middle: alfa 64 with alfa_amp 32 sways from 64 to 96, and the clamp
    // holds larger settings at 128.
    const int32_t peak =
        std::clamp(util_float_to_int(s->alfa + half_amp + wave(now, s->alfa_time, half_amp)), 0, 128);
    const int32_t bars = std::min(s->bar_cnt, COPPER_MAX_BARS);
    const int32_t p_period = std::max(s->time1, 1);
    for (int32_t k = 0; k < bars; ++k) {
        const Rgb colour{bar_colour(now, k, s->col_r, s->col_ra, s->col_rs, s->col_rm),
                         bar_colour(now, k, s->col_g, s->col_ga, s->col_gs, s->col_gm),
                         bar_colour(now, k, s->col_b, s->col_ba, s->col_bs, s->col_bm)};
        // Widened to 64 bits before the sum so a large show time cannot overflow; each bar runs
        // mul1 milliseconds ahead of the one before.
        const int64_t phase = (int64_t{k} * s->mul1 + now) % p_period;
        // The centre swings by across / 2 - t so that a bar that fits stays in the window: with
        // 720 lines from origin 0 and t 16 it moves between 16 and 704, and the first line p
        // between 0 and 688.
        const int32_t p =
            util_float_to_int(across / 2 + origin + (across / 2 - t) * std::sin(TWO_PI * phase / p_period)) -
            t;
        // With t at 0 the loop does not run, so the divisions by t are never reached.
        for (int32_t r = 0; r < t; ++r) {
            // For t 16 and peak 128, up goes 0, 8 to 120 and down 128, 120 to 8, so the brightest
            // line opens the second half.
            const int32_t up = r * peak / t, down = peak - r * peak / t;
            for (const auto& [line, level] : {std::pair{p + r, up}, std::pair{p + t + r, down}}) {
                if (s->shade)
                    shaded_line(frame, horizontal, along_from, line, along, s->shade_size, &colour, level);
                else
                    bar_line(frame, horizontal, along_from, line, along, &colour, level);
            }
        }
    }
}

void render(ModuleCall* call) {
    auto* s = static_cast<CopperState*>(call->layer_state);
    if (!s || !call->frame || !*call->frame) return;
    uint32_t* frame = *call->frame;
    const int32_t now = SHOW_TIME_MS.load(std::memory_order_relaxed);
    const int32_t row = call->layer;
    // A row without a scratch picture still draws its bars but keeps no background.
    uint32_t* spare = row < CHANNEL_COUNT ? CHANNEL_SCRATCH[row] : nullptr;
    const size_t bytes = size_t(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4);
    const Window win = window_at(s, now);
    // The row's last picture replaces whatever the frame held, so the fade below works on it again
    // each frame and old bars dim step by step.
    if (s->keep_bg && spare) std::memcpy(frame, spare, bytes);
    if (s->clear_bg)
        gfx_clear(frame);
    else if (s->levels < 255)
        mmx_tint(frame, static_cast<uint32_t>(std::max(s->levels, 0)) * 0x010101u);
    if (s->dir_h) bar_pass(frame, s, win, true, now);
    if (s->dir_v) bar_pass(frame, s, win, false, now);
    if (s->time_ds && TDISTORT_RING) {
        std::lock_guard<std::mutex> lock(RING_LOCK);
        mixer_tdistort_push(frame, &RING_FILLED);
    }
    // Stored after the bars are drawn, so the next frame starts from them.
    if (s->keep_bg && spare) std::memcpy(spare, frame, bytes);
}

} // namespace

void copper_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<CopperState*>(call->layer_state);
    switch (command) {
    case MODCMD_RESET: reset(); break;
    // The ring goes with the mixer: the next first push fills it again.
    case MODCMD_RELEASE: RING_FILLED = 0; break;
    case MODCMD_RENDER: render(call); break;
    case MODCMD_SAVE:
        if (row) save(call, row);
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_BUILD_PANEL: copper_panel(&COPPER_TEMPLATE, call); break;
    default: break;
    }
    // Set after each command, known or not, so the caller gets the template and its size back
    // either way.
    call->state = &COPPER_TEMPLATE;
    call->state_size = sizeof COPPER_TEMPLATE;
}

} // namespace tv
