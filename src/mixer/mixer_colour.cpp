/*
 * Each call rebuilds the tables from the current settings, then adds one step to the pixel pass
 * that reads MIX_FRAME and writes OUTPUT_FRAME. Values pass through tint, contrast and brightness
 * in that order, and the key range is laid over the result. The step is a grey mapping, a plain
 * keep when the tables change nothing, or the full three-table mapping. Table 0 is blue, 1 green
 * and 2 red, the reverse of the hue wheel's byte order.
 */
#include <cstring>

#include "base/frames.h"
#include "mixer/compose_pass.h"
#include "mixer/mixer_colour.h"
#include "mixer/mixer_kernels.h"
#include "mixer/mixer_state.h"
#include "mixer/trans_pixels.h"

namespace tv {

namespace {
int32_t clamp127(int32_t v) {
    return v < 0 ? 0 : v > 127 ? 127 : v;
}

// A setting plus the general generator's first output when its switch is on.
int32_t modulated(int32_t value, int32_t gen_switch) {
    return gen_switch ? value + MIXER.gen.out_y : value;
}

// The hue index wraps once around the ring, then stays at its ends.
int32_t hue_index(int32_t c) {
    // A turn is 255 steps: -1 becomes 254 and 256 becomes 1, while 600 becomes 345 and then stops
    // at 255.
    if (c < 0) c += 255;
    if (c < 0) c = 0;
    if (c > 255) c -= 255;
    if (c > 255) c = 255;
    return c;
}

void key_range(uint8_t (&lut)[3][256]) {
    const int32_t lo = MIXER.key_down, hi = MIXER.key_up;
    // The range counts only when the lower bound is below the upper; equal bounds switch it off.
    if (!(lo < hi)) return;
    const auto& rgb = HUE_WHEEL[static_cast<size_t>(hue_index(MIXER.key_color))];
    const int32_t key[3] = {rgb[2], rgb[1], rgb[0]}; // blue, green, red tables
    for (int c = 0; c < 3; ++c) {
        for (int32_t j = lo; j <= hi; ++j)
            if (j >= 0 && j <= 255) lut[c][j] = static_cast<uint8_t>(key[c]);
        // Fifteen entries on each side fade from the key colour back to the table, with weights
        // 16/17 down to 2/17. For a key of 200 over entries of 100, the nearest becomes 194 and
        // the farthest 111. The fades leave entries 0 and 255 alone.
        for (int32_t k = 0, w = 16; k < 15; ++k, --w) {
            const int32_t below = lo - 1 - k, above = hi + 1 + k;
            if (below > 0 && below <= 255)
                lut[c][below] = static_cast<uint8_t>(lut[c][below] + (key[c] - lut[c][below]) * w / 17);
            if (above < 255 && above >= 0)
                lut[c][above] = static_cast<uint8_t>(lut[c][above] + (key[c] - lut[c][above]) * w / 17);
        }
    }
}
} // namespace

void mixer_color_tables() {
    const int32_t colour = hue_index(modulated(MIXER.colorize_color, MIXER.colorize_color_gen));
    const int32_t amount = clamp127(modulated(MIXER.colorize, MIXER.colorize_gen));
    const int32_t bright = clamp127(modulated(MIXER.brightness, MIXER.brightness_gen));
    const int32_t n = clamp127(modulated(MIXER.contrast, MIXER.contrast_gen));
    uint8_t(&lut)[3][256] = MIXER.color_lut;

    const auto& rgb = HUE_WHEEL[static_cast<size_t>(colour)];
    const int32_t tint[3] = {rgb[2], rgb[1], rgb[0]};
    // Amount 127 gives the full tint and 0 none. For value 200 and tint 51 the full tint is 40,
    // and amount 64 gives 120.
    for (int32_t k = 0; k < 256; ++k)
        for (int c = 0; c < 3; ++c)
            lut[c][k] = static_cast<uint8_t>(k + ((k * tint[c] / 255) - k) * amount / 127);

    // Settings 63 and 64 both leave the values unchanged; 127 reaches the upper curve fully and 0
    // the lower one.
    uint8_t bc[256], ct[256];
    for (int32_t i = 0; i < 256; ++i)
        bc[i] = static_cast<uint8_t>(bright >= 64 ? i + (BRIGHTNESS_CURVE_UP[i] - i) * (bright - 64) / 63
                                                  : i + (BRIGHTNESS_CURVE_DOWN[i] - i) * (63 - bright) / 63);
    // Values below n turn black and the rest are stretched over 0..255 before the brightness
    // curve: with n = 51, 153 reads bc[127]. As n is at most 127, the divisor cannot be zero.
    for (int32_t j = 0; j < 256; ++j) ct[j] = j < n ? 0 : bc[(j - n) * 255 / (255 - n)];

    for (int32_t k = 0; k < 256; ++k) {
        for (int c = 0; c < 3; ++c) lut[c][k] = ct[lut[c][k]];
        // Taken from the blue table before the clear and the key range, so neither of them affects
        // the grey table.
        GREY_TABLE[3 * k] = GREY_TABLE[3 * k + 1] = GREY_TABLE[3 * k + 2] = lut[0][k];
    }
    // Must precede key_range: clearing first leaves only the key range and its fades visible on
    // black.
    if (MIXER.key_level_clear == 1) std::memset(lut, 0, sizeof lut);
    key_range(lut);
}

namespace {
// The mapping as a step of the compose's pixel pass, its tables as words in the channels' places.
void run_map(const PassStep& step, int64_t first, int64_t count) {
    mixer_kernels().colour_map(step.dst + first, step.src + first, step.words, count);
}
void run_keep(const PassStep& step, int64_t first, int64_t count) {
    mixer_kernels().colour_keep(step.dst + first, step.src + first, count);
}
void run_grey(const PassStep& step, int64_t first, int64_t count) {
    mixer_kernels().colour_grey(step.dst + first, step.src + first, &step.words[0][0], count);
}

bool identity(const uint8_t (&lut)[3][256]) {
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 256; ++k)
            if (lut[c][k] != k) return false;
    return true;
}
} // namespace

void mixer_color() {
    mixer_color_tables();
    PassStep step;
    step.dst = OUTPUT_FRAME;
    step.src = MIX_FRAME;
    const uint8_t(&lut)[3][256] = MIXER.color_lut;
    if (MIXER.gray == 1) {
        step.run = run_grey;
        uint32_t* grey = &step.words[0][0]; // 768 words: the three tables' room
        // The multiplication repeats the byte in all three channels, 0x80 as 0x808080.
        for (int s = 0; s < 768; ++s) grey[s] = GREY_TABLE[s] * 0x010101u;
    } else if (identity(lut)) {
        step.run = run_keep; // the tables change nothing: only the merge of the fourth bytes is left
    } else {
        step.run = run_map;
        // Each byte is shifted to its channel's place, so green 0x80 is stored as 0x8000.
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 256; ++k) step.words[c][k] = uint32_t{lut[c][k]} << (8 * c);
    }
    // The step carries its own copy of the tables, so the mixer's may be rebuilt before a delayed
    // flush runs it.
    compose_pass_add(step);
}

void mixer_stage_color() {
    mixer_color();
}

} // namespace tv
