/*
 * The stage works out an amount, looks the mode up by name and applies it to MIX_FRAME. The
 * feedback modes write their result over the kept picture and exchange the two slots, so MIX_FRAME
 * leads to the result; mixer_blur_keep exchanges them again later, so the next frame finds it as
 * its previous picture. BLUR_STARTED ties these calls together across frames.
 */
#include "mixer/mixer_blur.h"

#include <cstring>

#include "base/frames.h"
#include "base/mem.h"
#include "gfx/blend.h"
#include "gfx/packed_forms.h"
#include "mixer/compose_pass.h"
#include "mixer/mixer_state.h"
#include "mixer/trans_pixels.h"
#include "pfx_kernels/pfx_blur.h"

namespace tv {

int32_t BLUR_STARTED = 0;

const BlurMode BLUR_MODES[BLUR_MODE_COUNT + 1] = {
    {mixer_blur_motion, "motion", 'Z', 0, {}},
    {mixer_blur_lumasatur, "lumasatur", 'X', 1, {}},
    {mixer_blur_luma, "luma", 'C', 2, {}},
    {mixer_blur_horizontal, "horizontal", 'V', 3, {}},
    {mixer_blur_vertical, "vertical", 'B', 4, {}},
    {mixer_blur_gausian, "gausian", 'N', 5, {}},
    {nullptr, nullptr, 0, 0, {}},
};

namespace {
// Every kept pixel takes, in blue, green and red, f(its sum of channels, channel, current, kept);
// then the two slots are exchanged so that MIX_FRAME holds the result.
template <class F> void feedback(F f) {
    const int64_t n = trans_frame_pixels();
    uint32_t* prev = MOTION_BLUR_FRAME;
    const uint32_t* cur = MIX_FRAME;
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t p = prev[i];
        const int32_t s = trans_sum3(p);
        // The fourth byte stays that of the kept pixel; only the three colour channels are mixed.
        uint32_t out = p & 0xFF000000u;
        for (int c = 0; c < 3; ++c)
            out |= uint32_t{static_cast<uint8_t>(f(s, trans_channel(cur[i], c), trans_channel(p, c)))}
                   << (8 * c);
        prev[i] = out;
    }
    mem_swap(&MIX_FRAME, &MOTION_BLUR_FRAME);
}

const uint8_t* row(int32_t r) {
    return ColtabTable + (r << 8);
}
} // namespace

void mixer_blur_motion(int32_t a) {
    // The level falls from 253 at amount 1 to 3 at 126. The formula would give 1 at 127, so that
    // case is set to 0.
    compose_pass_fade(packed_forms().crossfade, MOTION_BLUR_FRAME, MIX_FRAME, a >= 127 ? 0 : 255 - 2 * a);
    // The recorded step holds the frames' addresses, not the slots, so exchanging them before the
    // fade has run does not disturb it.
    mem_swap(&MIX_FRAME, &MOTION_BLUR_FRAME);
}

void mixer_blur_lumasatur(int32_t a) {
    // One row for each possible channel sum: sum 300 at amount 127 gives 100 * 127 / 255 = 49. The
    // top sum, 765, gives 127.
    for (int32_t s = 0; s < 768; ++s) MIXER.lumasatur_rows[s] = (s / 3) * a / 255;
    feedback([](int32_t s, uint8_t cur, uint8_t prev) {
        return SATURATION_TABLE[cur + row(MIXER.lumasatur_rows[s])[prev]];
    });
}

void mixer_blur_luma(int32_t a) {
    int32_t r[768];
    for (int32_t s = 0; s < 768; ++s) r[s] = (s / 3) * a / 255;
    feedback([&r](int32_t s, uint8_t cur, uint8_t prev) {
        // The two rows add up to 127, so a brighter kept pixel gets a higher row for itself and a
        // lower one for the current picture.
        return static_cast<uint8_t>(row(r[s])[prev] + row(127 - r[s])[cur]);
    });
}

void mixer_blur_horizontal(int32_t a) {
    pfx_blur_h(&MIX_FRAME, a, 0);
}
void mixer_blur_vertical(int32_t a) {
    pfx_blur_v(&MIX_FRAME, a, 0);
}
void mixer_blur_gausian(int32_t a) {
    pfx_blur_hv(&MIX_FRAME, a, 0);
}

int32_t mixer_blur_find(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; BLUR_MODES[i].apply; ++i)
        if (std::strcmp(BLUR_MODES[i].name, name) == 0) return i;
    return -1;
}

void mixer_blur_select(const char* name) {
    mixer_text_copy(MIXER.blur_name, name ? name : "");
    // The names form a ring of eight; the mask wraps the index, so the ninth choice replaces the
    // first.
    mixer_text_copy(MIXER.blur_list[MIXER.blur_list_index & 7], name ? name : "");
    MIXER.blur_list_index = (MIXER.blur_list_index + 1) & 7;
}

void mixer_stage_blur(const char* name) {
    int32_t amount = MIXER.blur;
    if (MIXER.blur_gen) amount += MIXER.gen.out_y;
    if (amount <= 0) {
        // Clearing the flag makes the next blur start from a fresh copy instead of an old picture.
        BLUR_STARTED = 0;
        return;
    }
    if (amount > 127) amount = 127;
    const int32_t mode = mixer_blur_find(name);
    if (mode >= 0) {
        // On the first frame there is no previous picture, so the mix stands in for it. This copy
        // may only be recorded, which is why the flush below must precede a mode that reads the
        // frames directly.
        if (!BLUR_STARTED) compose_pass_copy(MOTION_BLUR_FRAME, MIX_FRAME);
        // The motion blur is a step of the compose's pixel pass; the others work on whole frames.
        if (BLUR_MODES[mode].apply != mixer_blur_motion) compose_pass_flush();
        BLUR_MODES[mode].apply(amount);
    }
    BLUR_STARTED = 1;
}

void mixer_blur_keep() {
    // Without this exchange the next frame would blur against the slot that does not hold this
    // frame's result.
    if (BLUR_STARTED == 1) mem_swap(&MIX_FRAME, &MOTION_BLUR_FRAME);
}

} // namespace tv
