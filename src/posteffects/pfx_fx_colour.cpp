/*
 * Changes the colours of the channel frame through byte tables, packed pixel loops, two-colour
 * redraws or fills from the edges. Each effect unpacks its call, resolves and limits its level
 * where it has one, and skips the work at a neutral level. THRESHOLD and DITHER use the channel's
 * scratch frame to hold the picture from before the effect, so nothing between their save and
 * apply may write to it. STROBO keeps its counter, step and direction in the settings, which makes
 * its result depend on how often it is called. The matrix and gamma builders fill a table owned by
 * the caller.
 */
#include "posteffects/pfx_fx_colour.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/frames.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/packed_ops.h"
#include "pfx_kernels/pfx_colour.h"
#include "pfx_kernels/pfx_pixels.h"
#include "posteffects/pfx_effect_call.h"
#include "posteffects/pfx_maps.h"
#include "posteffects/pfx_tables.h"

namespace tv {

namespace {

// A colour of three fields, each taken as a byte value.
uint32_t colour_of(int32_t r, int32_t g, int32_t b) {
    // pfx_bgr takes blue first, the reverse of this function's order. The clamp keeps a field such
    // as 300 from spilling into the neighbouring byte.
    return pfx_bgr(std::clamp(b, 0, 255), std::clamp(g, 0, 255), std::clamp(r, 0, 255));
}
uint32_t high_colour(const PfxSettings& s) {
    return colour_of(s.high_color_r, s.high_color_g, s.high_color_b);
}
uint32_t low_colour(const PfxSettings& s) {
    return colour_of(s.low_color_r, s.low_color_g, s.low_color_b);
}

// Every colour byte of the frame through a table; the fourth byte stays.
void bytes_through(uint32_t* frame, const uint8_t table[256]) {
    // The lowest byte goes in first and comes back lowest, so each colour stays in its place. One
    // table serves all three.
    const int64_t n = pfx_frame_pixels();
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t p = frame[i];
        frame[i] =
            (p & 0xFF000000u) | pfx_bgr(table[p & 0xFF], table[(p >> 8) & 0xFF], table[(p >> 16) & 0xFF]);
    }
}

} // namespace

void pfx_fx_gray(ModuleCall* call) {
    PfxEffectCall c;
    if (pfx_effect_call(call, &c)) mmx_gray(*c.slot);
}

void pfx_fx_nega(ModuleCall* call) {
    PfxEffectCall c;
    if (pfx_effect_call(call, &c)) pfx_nega(*c.slot);
}

void pfx_fx_modulo(ModuleCall* call) {
    PfxEffectCall c;
    if (pfx_effect_call(call, &c)) pfx_modulo(*c.slot);
}

// One flash period is n = 2 x delay + 2 renders. The counter and the fade step are bytes: every value
// stored into them is taken modulo 256, which is what makes long delays wrap instead of turning.
void pfx_fx_strobo(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    // A delay of 3 gives p = 3 and n = 8: counts 0 to 3 leave the frame and 4 to 7 brighten it
    // fully. A negative delay counts as 0, which keeps n at 2 or more for the divisions below.
    const int32_t p = std::max(s.strobo_delay, 0), n = 2 * p + 2;
    if (!s.strobo_xfd) {
        s.strobo_count = static_cast<uint8_t>((s.strobo_count + 1) % n);
        if (s.strobo_count >= p + 1) mmx_brighten(*c.slot, 255);
        return;
    }
    // A triangle of brightness, one step a render.
    if (s.strobo_fade_step >= n) {
        // Catches a delay shortened in mid-fade. A step of 8 with n now 4 is pulled to 4 and sent
        // downwards, and the same call lowers it to 3, a brightness of 3 * 255 / 4 = 191.
        s.strobo_fade_step = static_cast<uint8_t>(n);
        s.strobo_fade_dir = 0;
    }
    // Direction 1 climbs, 0 falls, and it turns on arrival so that each end is shown once. With n
    // = 2, starting upwards from 0, the brightness runs 127, 255, 127, 0.
    if (s.strobo_fade_dir == 1) {
        if (s.strobo_fade_step < n) {
            s.strobo_fade_step = static_cast<uint8_t>(s.strobo_fade_step + 1);
            if (s.strobo_fade_step == n) s.strobo_fade_dir = 0;
        }
    } else if (s.strobo_fade_step > 0) {
        s.strobo_fade_step = static_cast<uint8_t>(s.strobo_fade_step - 1);
        if (s.strobo_fade_step == 0) s.strobo_fade_dir = 1;
    }
    mmx_brighten(*c.slot, s.strobo_fade_step * 255 / n);
}

void pfx_fx_threshold(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    const int32_t level =
        pfx_effective_level(&s, c.channel, &s.trashhold_level, s.trashhold_level_gen, 0, 255);
    uint32_t* spare = CHANNEL_SCRATCH[c.channel];
    // Without a scratch frame both fade calls do nothing and the effect shows at full strength.
    pfx_fade_save(s.threshold_fade, *c.slot, spare);
    // A mix above 1 draws nothing, and the fade then blends the frame with its own copy.
    if (s.trashhold_mix == 0)
        mmx_threshold(*c.slot, level, low_colour(s), high_colour(s));
    else if (s.trashhold_mix == 1)
        mmx_threshold_band(*c.slot, level, low_colour(s), high_colour(s));
    pfx_fade_apply(&s, s.threshold_fade, *c.slot, spare);
}

void pfx_fx_posterize(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    const int32_t a = std::clamp(
        pfx_effective_level(&s, c.channel, &s.posterize_level, s.posterize_level_gen, 0, 255), 0, 255);
    // Ends here because the table divides by the level.
    if (a == 0) return;
    uint8_t table[256];
    // Rounds each byte down to a multiple of the level: with 64, bytes 0 to 63 become 0, 64 to 127
    // become 64 and 255 becomes 192. Level 1 changes nothing.
    for (int32_t k = 0; k < 256; ++k) table[k] = static_cast<uint8_t>(a * (k / a));
    bytes_through(*c.slot, table);
}

// Returns the side of the square matrix, stored row by row in the first side * side entries; the
// rest is not written. An unknown type returns 0, and the caller then leaves the pixels alone.
int32_t pfx_dither_matrix(int32_t type, int32_t level, uint8_t matrix[256]) {
    int32_t side = 0;
    switch (type) {
    case 0:
    case 1: {
        // The 4 x 4 matrices are read at 4 x (x mod 4) + (y mod 4): stored here by row y.
        const uint8_t* m = type == 0 ? DITHER_BAYER4 : DITHER_CROSS4;
        side = 4;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) matrix[4 * y + x] = m[4 * x + y];
        break;
    }
    case 2:
        side = 8;
        std::memcpy(matrix, DITHER_DOT8, 64);
        break;
    case 3:
        side = 16;
        std::memcpy(matrix, DITHER_DOT16, 256);
        break;
    case 4: {
        // All 0, then 1..255 each at a free cell drawn at random: one cell keeps 0.
        side = 16;
        std::memset(matrix, 0, 256);
        // A separate record of used cells. The draw below always finds an end, since 255 values go
        // into 256 cells. The pattern is drawn anew on each call, so it changes from frame to
        // frame.
        bool taken[256] = {};
        for (int32_t v = 1; v < 256; ++v) {
            int32_t cell;
            do cell = rand_next() % 256;
            while (taken[cell]);
            taken[cell] = true;
            matrix[cell] = static_cast<uint8_t>(v);
        }
        break;
    }
    default: return 0;
    }
    // The level pulls every entry towards 128: level 0 keeps the matrix, 128 makes a plain threshold.
    const int32_t m = 128 - level;
    for (int32_t i = 0; i < side * side; ++i)
        matrix[i] = static_cast<uint8_t>(128 + (matrix[i] - 128) * m / 128);
    return side;
}

void pfx_fx_dither(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    uint32_t* spare = CHANNEL_SCRATCH[c.channel];
    pfx_fade_save(s.dither_fade, *c.slot, spare);
    const int32_t level =
        std::clamp(pfx_effective_level(&s, c.channel, &s.dither_level, s.dither_level_gen, 0, 128), 0, 128);
    uint8_t matrix[256];
    const int32_t side = pfx_dither_matrix(s.dither_type, level, matrix);
    if (side > 0) {
        const uint32_t high = high_colour(s), low = low_colour(s);
        // Taking x & mask for x mod side works because the side is 4, 8 or 16; a matrix with
        // another side would need a real remainder.
        const int32_t w = FRAME_WIDTH, mask = side - 1;
        for (int32_t y = 0; y < FRAME_HEIGHT; ++y) {
            uint32_t* row = *c.slot + int64_t{y} * w;
            const uint8_t* m = matrix + side * (y & mask);
            // The comparison is strict, so a pixel whose grey value is 0 gets the low colour even
            // where the matrix holds 0.
            for (int32_t x = 0; x < w; ++x) row[x] = m[x & mask] < PFX_GREY3[pfx_sum3(row[x])] ? high : low;
        }
    }
    pfx_fade_apply(&s, s.dither_fade, *c.slot, spare);
}

void pfx_fx_hue(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    const int32_t level = pfx_effective_level(&s, c.channel, &s.hue_level, s.hue_level_gen, 0, 383);
    // Tested on the resolved level, since a generator can bring it to 0 although the run check has
    // passed.
    if (level != 0) pfx_hue_rotate(*c.slot, level, -1);
}

void pfx_fx_saturation(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    const int32_t level =
        pfx_effective_level(&s, c.channel, &s.saturation_level, s.saturation_level_gen, 0, 127);
    if (level != 64) mmx_saturation(*c.slot, std::clamp(level, 0, 127));
}

void pfx_fx_levels(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    const int32_t r =
        std::clamp(pfx_effective_level(&s, c.channel, &s.red_level, s.red_level_gen, 0, 255), 0, 255);
    const int32_t g =
        std::clamp(pfx_effective_level(&s, c.channel, &s.green_level, s.green_level_gen, 0, 255), 0, 255);
    const int32_t b =
        std::clamp(pfx_effective_level(&s, c.channel, &s.blue_level, s.blue_level_gen, 0, 255), 0, 255);
    // All three levels are resolved before this test, so a touchpad selector on one colour takes
    // effect whatever the other two hold.
    if (r < 255 || g < 255 || b < 255) mmx_tint(*c.slot, 0xFF000000u | pfx_bgr(b, g, r));
}

// Raises each byte, scaled to 0..1, to the power 1 / f, so a larger f brightens. Level 64 gives f
// = 0.5 and exponent 2, turning byte 128 into 64; level 192 gives f = 2 and exponent 0.5, turning
// byte 64 into 127.
void pfx_gamma_table(int32_t level, uint8_t table[256]) {
    const int32_t g = std::clamp(level, 0, 255);
    // 0.0078125 is exactly 1/128, so level 0 gives exactly 0 and the comparison with 0 below can
    // rely on it.
    double f = (g - 128) * 0.0078125 + 1;
    // The slope doubles above the middle: f goes from 0 to 1 over the lower half but from 1 to
    // nearly 3 over the upper.
    if (g > 128) f += (g - 128) * 0.0078125;
    // Level 0 bends the curve all the way: the exponent is infinite, every byte but 255 becomes 0.
    const double e = f == 0 ? std::numeric_limits<double>::infinity() : 1.0 / f;
    for (int32_t i = 0; i < 256; ++i) {
        const double x = i * 0.00392156862745098;
        table[i] = static_cast<uint8_t>(std::trunc(std::pow(x, e) * 255.0));
    }
}

void pfx_fx_gamma(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    uint8_t table[256];
    pfx_gamma_table(c.s->gamma_level, table);
    bytes_through(*c.slot, table);
}

void pfx_fx_anaglyph(ModuleCall* call) {
    PfxEffectCall c;
    if (pfx_effect_call(call, &c)) pfx_gray_avg(c.slot, c.channel, c.s->anaglyph_level);
}

// The edges of the frame filled from the first row or column inside them: flat (kind 0) or shaded
// (kinds 1 and 2, the ramps of the packed fills; kind 2 on the far edges).
void pfx_fx_copper(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    const int32_t level =
        std::clamp(pfx_effective_level(&s, c.channel, &s.copper_level, s.copper_level_gen, 0, 255), 0, 255);
    if (level == 0) return;
    const int32_t k = s.copper_shade ? 1 : 0, w = FRAME_WIDTH, h = FRAME_HEIGHT;
    uint32_t* f = *c.slot;
    auto row = [&](int32_t y) { return f + int64_t{y} * w; };
    // Fills columns 0 to e - 1 from column e, which is not overwritten itself. In a frame 640
    // wide, level 128 gives e = 128 * 639 / 255 = 320. Using w - 1 in the callers keeps column e
    // inside the row at level 255.
    auto left = [&](int32_t e) {
        for (int32_t y = 0; y < h; ++y) mmx_fill_ramp(row(y), row(y)[e], e, k);
    };
    auto right = [&](int32_t e) {
        for (int32_t y = 0; y < h; ++y) mmx_fill_ramp(row(y) + w - e, row(y)[w - e - 1], e, 2 * k);
    };
    auto top = [&](int32_t e) { mmx_fill_rows(f, row(e), e, k); };
    auto bottom = [&](int32_t e) { mmx_fill_rows(row(h - e), row(h - e - 1), e, 2 * k); };
    switch (s.copper_type) {
    case 0: left(level * (w - 1) / 255); break;
    case 1: right(level * (w - 1) / 255); break;
    case 2: top(level * (h - 1) / 255); break;
    case 3: bottom(level * (h - 1) / 255); break;
    case 5: {
        // Each side stops short of the middle so that neither reads a column the other has filled.
        // At width 640 and level 255, e is 319: the left fill reads column 319 and the right one
        // column 320.
        const int32_t e = level * (w / 2 - 1) / 255;
        left(e);
        right(e);
        break;
    }
    case 6: {
        const int32_t e = level * (h / 2 - 1) / 255;
        // A low level can round down to no rows at all: at height 480, level 1 gives 239 / 255 =
        // 0, and both fills are skipped.
        if (e != 0) {
            top(e);
            bottom(e);
        }
        break;
    }
    default: break; // "all" draws nothing
    }
}

} // namespace tv
