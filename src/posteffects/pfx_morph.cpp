/*
 * Blends a channel's settings from a frozen copy of themselves towards a combo's, one step per
 * tick. combo_select either copies the combo at once or records the snapshot, the target slot and
 * the end scroll position in PFX_RUNTIME. Each pfx_morph_tick then brings morph_elapsed and
 * morph_pos into line, has pfx_morph_step compute the fields from snapshot and target, and
 * advances the time. The step walks the ROWS table first, then moves the scroll, the generators
 * and the pipeline positions. When the time is up the combo itself is copied, so rounding in the
 * blend leaves no trace.
 */
#include "posteffects/pfx_morph.h"

#include <algorithm>
#include <cstring>

#include "base/startup_state.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_morph_rules.h"
#include "posteffects/pfx_settings.h"

namespace tv {

namespace {

// Short form for the table only; undefined after it so that the single letter does not reach the
// code below.
#define F(member) PFX_FIELD(member)
// Fills the unused places of a row. apply passes on just the fields its rule names, so this one is
// not read or written.
constexpr PfxField NONE{-1, 0, PFX_IN_RECORD};

// How a row of the table blends its fields. The _DIR rules take the fade-directed form with the
// deluxe fade and write their fade directions 0 without it.
enum Rule : uint8_t {
    LERP,         // a
    LEVEL,        // switch a, level b, neutral g
    PLANE,        // switch a: on while either side is
    LEVEL_DIR,    // switch a, level b, fade c: level_mid, or level_dir
    SWITCH_BYTE,  // a
    ONOFF_DIR,    // switch a, fade b: switch_byte, or onoff_dir
    ZOOM2X,       // switch_byte on a, whose result b takes
    SWITCH_MID,   // switch a, value b
    SWITCH_ONOFF, // switch a, value b, fade c: switch_mid, or switch_onoff
    TYPED,        // switch a, level b, variant c, neutral g
    COUNTOUR,     // neutral g
};

// One table row. The rule decides what a, b and c stand for, as listed beside each Rule value; g
// counts only for LEVEL, TYPED and COUNTOUR.
struct Row {
    Rule rule;
    PfxField a, b, c;
    int32_t g;
};

constexpr Row lerp(PfxField f) {
    return {LERP, f, NONE, NONE, 0};
}
// The neutral g is the level a switched-off side is taken to have, so it differs by effect: 64 for
// saturation, 127 for gamma, 0 for many others.
constexpr Row level(PfxField sw, PfxField lv, int32_t g) {
    return {LEVEL, sw, lv, NONE, g};
}
constexpr Row byte(PfxField f) {
    return {SWITCH_BYTE, f, NONE, NONE, 0};
}
constexpr Row typed(PfxField sw, PfxField lv, PfxField variant, int32_t g) {
    return {TYPED, sw, lv, variant, g};
}
constexpr Row mid(PfxField sw, PfxField value) {
    return {SWITCH_MID, sw, value, NONE, 0};
}
constexpr Row onoff(PfxField sw, PfxField fade) {
    return {ONOFF_DIR, sw, fade, NONE, 0};
}

// Every field the morph moves; the others keep the channel's values until the final copy.
constexpr Row ROWS[] = {
    level(F(zoom), F(zoom_size), 0),
    level(F(mosaic), F(mosaic_size), 0),
    level(F(hue), F(hue_level), 0),
    level(F(posterize), F(posterize_level), 0),
    level(F(saturation), F(saturation_level), 64),
    level(F(gamma), F(gamma_level), 127),
    level(F(pixelate_interpol), F(pixelate_interpol_size), 0),
    level(F(gausian), F(gausian_size), 4),
    level(F(emboss_blur), F(emboss_blur_size), 0),
    level(F(tile), F(tile_size), 0),
    lerp(F(high_color_r)),
    lerp(F(low_color_r)),
    lerp(F(high_color_g)),
    lerp(F(low_color_g)),
    lerp(F(high_color_b)),
    lerp(F(low_color_b)),
    lerp(F(strobo_delay)),
    lerp(F(zoom2x_pos_x)),
    lerp(F(zoom2x_pos_y)),
    lerp(F(red_level)),
    lerp(F(green_level)),
    lerp(F(blue_level)),
    lerp(F(kaleido_rot)),
    lerp(F(kaleido_pos_x)),
    lerp(F(kaleido_pos_y)),
    lerp(F(plane3d_angle_x)),
    lerp(F(plane3d_angle_y)),
    lerp(F(plane3d_angle_z)),
    lerp(F(plane3d_scale)),
    lerp(F(plane3d_pos_x)),
    lerp(F(plane3d_pos_y)),
    {PLANE, F(plane3d), NONE, NONE, 0},
    {LEVEL_DIR, F(trashhold), F(trashhold_level), F(threshold_fade), 0},
    {LEVEL_DIR, F(dither), F(dither_level), F(dither_fade), 0},
    byte(F(trashhold_mix)),
    byte(F(dither_type)),
    byte(F(blur)),
    byte(F(gray)),
    byte(F(nega)),
    byte(F(strobo)),
    byte(F(strobo_xfd)),
    byte(F(font_mix)),
    byte(F(copper_shade)),
    byte(F(plane3d_angle_control)),
    byte(F(blur_size)),
    // The generator selectors.
    byte(F(zoom_size_gen)),
    byte(F(mosaic_size_gen)),
    byte(F(vectorize_level_gen)),
    byte(F(trashhold_level_gen)),
    byte(F(posterize_level_gen)),
    byte(F(dither_level_gen)),
    byte(F(red_level_gen)),
    byte(F(green_level_gen)),
    byte(F(blue_level_gen)),
    byte(F(hue_level_gen)),
    byte(F(vertical3d_size_gen)),
    byte(F(sphere3d_size_gen)),
    byte(F(luma_pixel_size_gen)),
    byte(F(luma_blur_size_gen)),
    byte(F(emboss_blur_size_gen)),
    byte(F(pixelate_interpol_size_gen)),
    byte(F(offset_level_gen)),
    byte(F(gausian_size_gen)),
    byte(F(countour_step_gen)),
    byte(F(feedback_level_gen)),
    byte(F(spare_gen)),
    byte(F(gamma_level_gen)),
    byte(F(merge_level_gen)),
    byte(F(saturation_level_gen)),
    byte(F(histodistort_level_gen)),
    byte(F(tile_size_gen)),
    byte(F(kaleido_size_gen)),
    byte(F(anaglyph_level_gen)),
    byte(F(plane3d_angle_gen)),
    byte(F(stretch_level_gen)),
    byte(F(copper_level_gen)),
    onoff(F(flip_hor), F(flip_hor_fade)),
    onoff(F(flip_ver), F(flip_ver_fade)),
    onoff(F(mirror_hor), F(mirror_hor_fade)),
    onoff(F(mirror_ver), F(mirror_ver_fade)),
    onoff(F(mirror_hor_cross), F(mirror_hor_cross_fade)),
    onoff(F(mirror_ver_cross), F(mirror_ver_cross_fade)),
    {ZOOM2X, F(zoom2x), F(zoom2x_target), NONE, 0},
    {SWITCH_ONOFF, F(difference), F(difference_type), F(difference_fade), 0},
    mid(F(mosaic_8_16), F(mosaic_8_16_type)),
    mid(F(font), F(font_face)),
    mid(F(raster), F(raster_type)),
    mid(F(modulo), F(modulo_type)),
    typed(F(feedback), F(feedback_level), F(feedback_fader), 0),
    typed(F(merge), F(merge_level), F(merge_fader), 0),
    typed(F(emboss), F(emboss_level), F(emboss_type), 0),
    typed(F(luma_blur), F(luma_blur_size), F(luma_blur_type), 0),
    typed(F(luma_pixel), F(luma_pixel_size), F(luma_pixel_type), 0),
    typed(F(vertical3d), F(vertical3d_size), F(vertical3d_type), 0),
    typed(F(sphere3d), F(sphere3d_size), F(sphere3d_type), 0),
    typed(F(stretch), F(stretch_level), F(stretch_type), 0),
    typed(F(copper), F(copper_level), F(copper_type), 0),
    typed(F(offset), F(offset_level), F(offset_map), 0),
    typed(F(vectorize), F(vectorize_level), F(vectorize_type), 200),
    typed(F(kaleido), F(kaleido_size), F(kaleido_type), 256),
    {COUNTOUR, NONE, NONE, NONE, 16},
};
#undef F

// Carries out one row. The rules read m.a and m.b and write m.out, and no two rows write the same
// field, so the order of the table does not matter.
void apply(const PfxMorph& m, const Row& r, bool delux) {
    switch (r.rule) {
    case LERP:
        pfx_field_set(m.out, r.a, pfx_morph_lerp(pfx_field_get(m.a, r.a), pfx_field_get(m.b, r.a), m.t, m.T));
        break;
    case LEVEL: pfx_morph_level(m, r.a, r.b, r.g); break;
    // Holds the plane on from the first step to the last if either side has it, while its angles,
    // scale and position slide by their own LERP rows.
    case PLANE: {
        const int32_t ca = pfx_field_get(m.a, r.a);
        pfx_field_set(m.out, r.a, ca ? ca : pfx_field_get(m.b, r.a));
        break;
    }
    case LEVEL_DIR:
        if (delux) {
            pfx_morph_level_dir(m, r.a, r.b, r.c);
        } else {
            pfx_morph_level_mid(m, r.a, r.b);
            // m.out keeps its contents from step to step, so a direction written while the deluxe
            // fade was on would stay without this.
            pfx_field_set(m.out, r.c, 0);
        }
        break;
    case SWITCH_BYTE: pfx_morph_switch_byte(m, r.a); break;
    case ONOFF_DIR:
        if (delux) {
            pfx_morph_onoff_dir(m, r.a, r.b);
        } else {
            pfx_morph_switch_byte(m, r.a);
            pfx_field_set(m.out, r.b, 0);
        }
        break;
    case ZOOM2X:
        pfx_morph_switch_byte(m, r.a);
        // Read back from the output, not from a side, so that both fields flip in the same step.
        pfx_field_set(m.out, r.b, pfx_field_get(m.out, r.a));
        break;
    case SWITCH_MID: pfx_morph_switch_mid(m, r.a, r.b); break;
    case SWITCH_ONOFF:
        if (delux) {
            pfx_morph_switch_onoff(m, r.a, r.b, r.c);
        } else {
            pfx_morph_switch_mid(m, r.a, r.b);
            pfx_field_set(m.out, r.c, 0);
        }
        break;
    case TYPED: pfx_morph_typed(m, r.a, r.b, r.c, r.g); break;
    case COUNTOUR: pfx_morph_countour(m, r.g); break;
    }
}

// Wraps a position into 0..size-1 as adding or subtracting the size until it fits would.
int32_t wrap(int64_t v, int32_t size) {
    if (size <= 0) return 0;
    // The remainder keeps the sign of v, hence the correction: -5 with size 720 stays -5 and
    // becomes 715.
    v %= size;
    return static_cast<int32_t>(v < 0 ? v + size : v);
}

} // namespace

// A channel out of range gets the 10 ticks of the shortest morph, not 0, because callers divide by
// the result.
int32_t pfx_morph_ticks(int32_t channel) {
    if (channel < 0 || channel >= PFX_CHANNELS) return 10;
    return std::max(PFX_RUNTIME[channel].morph_length, 1) * 10;
}

// Takes effect on a running morph too, since the ticks are worked out anew at each step: at 50
// elapsed ticks, raising the length from 10 to 20 moves the morph from the middle back to a
// quarter.
void pfx_morph_length_set(int32_t channel, int32_t length) {
    if (channel < 0 || channel >= PFX_CHANNELS) return;
    PFX_RUNTIME[channel].morph_length = std::max(length, 1);
}

void combo_select(int32_t channel, int32_t slot) {
    if (channel < 0 || channel >= PFX_CHANNELS || slot < 0 || slot >= COMBO_SLOT_COUNT) return;
    PfxRuntime& r = PFX_RUNTIME[channel];
    PfxSettings* s = PFX_CHANNEL[channel];
    const PfxSettings* target = COMBO_SLOTS[slot].settings;
    if (!s || !target) return;
    if (!r.autochange_fade) {
        combo_copy_to_channel(channel, slot);
        return;
    }
    // The steps overwrite the channel's settings, so the start values must be kept apart.
    // Selecting again during a morph snapshots the half-blended state, and the new morph goes on
    // from there without a jump.
    std::memcpy(&r.morph_snapshot, s, sizeof *s);
    r.morph_running = 1;
    r.morph_target = slot;
    r.morph_elapsed = 0;
    r.morph_pos = 0;
    s->fade_level = 0;
    // Where the combo's own scroll will have taken its position by the end of the morph.
    const int64_t T = pfx_morph_ticks(channel), slow = 256 - int64_t{target->shift_delay};
    // slow is the speed in 256ths. With shift_x 2 and T 50, a shift_delay of 0 adds 2 * 256 * 50 /
    // 256 = 100 pixels, one of 128 adds 50, and one of 256 adds none. The 64-bit slow keeps the
    // products from overflowing before the wrap.
    r.morph_end_pos_x = wrap(target->pos_x + target->shift_x * slow * T / 256, FRAME_WIDTH);
    r.morph_end_pos_y = wrap(target->pos_y + T * target->shift_y * slow / 256, FRAME_HEIGHT);
}

void pfx_morph_step(int32_t channel) {
    if (channel < 0 || channel >= PFX_CHANNELS) return;
    PfxRuntime& r = PFX_RUNTIME[channel];
    PfxSettings* out = PFX_CHANNEL[channel];
    const PfxSettings* target = r.morph_target >= 0 && r.morph_target < COMBO_SLOT_COUNT
                                    ? COMBO_SLOTS[r.morph_target].settings
                                    : nullptr;
    if (!out || !target) return;
    const int32_t T = pfx_morph_ticks(channel);
    // morph_elapsed can lie beyond T, for instance after the length was shortened; clamping it
    // stops the slides at the target's values.
    const PfxMorph m{&r.morph_snapshot, target, out, std::clamp(r.morph_elapsed, 0, T), T};
    // Read at each step, so switching the deluxe fade during a morph changes the rules from the
    // next step on.
    const bool delux = r.autochange_fade_delux != 0;
    for (const Row& row : ROWS) apply(m, row, delux);
    // The scroll position is not in ROWS because it ends at the position worked out in
    // combo_select, not at the target's own field.
    out->pos_x = pfx_morph_lerp(m.a->pos_x, r.morph_end_pos_x, m.t, T);
    out->pos_y = pfx_morph_lerp(m.a->pos_y, r.morph_end_pos_y, m.t, T);
    // The generators' values reach 0 at the middle, the very step in which the SWITCH_BYTE rows
    // flip the generator selectors. With T 100, a jitter going from 40 to 20 is 20 at t = 25, 0 at
    // 50 and 10 at 75.
    for (int g = 0; g < PFX_GENERATORS; ++g) {
        const Generator &from = m.a->gen[g], &to = target->gen[g];
        Generator& gen = out->gen[g];
        gen.jitter = pfx_morph_dip(from.jitter, to.jitter, m.t, T);
        gen.radius = pfx_morph_dip(from.radius, to.radius, m.t, T);
        gen.speed = pfx_morph_dip(from.speed, to.speed, m.t, T);
        gen.interval = pfx_morph_dip(from.interval, to.interval, m.t, T);
    }
    for (int e = 0; e < PFX_EFFECT_COUNT; ++e) {
        out->pipeline[e].x = pfx_morph_lerp(m.a->pipeline[e].x, target->pipeline[e].x, m.t, T);
        out->pipeline[e].y = pfx_morph_lerp(m.a->pipeline[e].y, target->pipeline[e].y, m.t, T);
    }
    // Raised at every step, as the pipeline positions above may have moved.
    PFX_PIPELINE_CHANGED = 1;
}

// Does not test morph_running: call it only while that is set, or the old snapshot is blended over
// the channel again.
bool pfx_morph_tick(ModuleCall* call) {
    const int32_t channel = call->layer;
    if (channel < 0 || channel >= PFX_CHANNELS || !PFX_CHANNEL[channel]) return false;
    PfxRuntime& r = PFX_RUNTIME[channel];
    PfxSettings* s = PFX_CHANNEL[channel];
    // If the target slot has been emptied, the morph is given up: the channel keeps the values
    // blended so far and the tick goes on as usual.
    if (r.morph_target < 0 || r.morph_target >= COMBO_SLOT_COUNT || !COMBO_SLOTS[r.morph_target].settings) {
        r.morph_running = 0;
        return false;
    }
    const int32_t T = pfx_morph_ticks(channel);
    // Either the position drives the time or the time drives the position, both on a 0..255 scale
    // over T. With T 100, an external position of 127 gives 49 elapsed ticks; without one, 50
    // elapsed ticks give position 127.
    if (r.morph_pos_external)
        r.morph_elapsed = static_cast<int32_t>(int64_t{r.morph_pos} * T / 255);
    else
        r.morph_pos = static_cast<int32_t>(std::clamp<int64_t>(int64_t{r.morph_elapsed} * 255 / T, 0, 255));
    if (r.autochange_fade_delux) s->fade_level = r.morph_pos;
    // Stepping before the time advances makes the first tick show the snapshot's end of the blend,
    // t = 0.
    pfx_morph_step(channel);
    r.morph_elapsed += call->time_ms;
    // A morph with an external position does not end here, even at 255; its elapsed time is worked
    // out from the position again in the next tick.
    if (r.morph_elapsed < T || r.morph_pos_external) return false;
    combo_copy_to_channel(channel, r.morph_target);
    // These must follow the copy, so that the scroll goes on from where the morph brought it and
    // not from the combo's stored position.
    s->pos_x = r.morph_end_pos_x;
    s->pos_y = r.morph_end_pos_y;
    s->fade_level = 0;
    r.morph_running = 0;
    r.morph_pos = 0;
    return true;
}

} // namespace tv
