/*
 * Computes one field, or a switch with its level, variant and fade direction, for a given tick of
 * the morph. The rules keep no state: they read the two sides, never the output, so a step gives
 * the same result whatever steps came before, and the position may also jump or run backwards.
 * Levels go through pfx_morph_lerp or quotient, flips through first_half, and effects present on
 * one side through pfx_morph_fade_dir. COUNTOUR reuses the typed rule on a shorter time span.
 */
#include "posteffects/pfx_morph_rules.h"

#include <algorithm>

namespace tv {

namespace {

// x / y in 64 bits, kept within the 32-bit range; 0 for a zero divisor.
int32_t quotient(int64_t x, int64_t y) {
    // Half of a very short span can be 0, as T / 2 is for T = 1; the slide then stays at its start
    // value.
    if (y == 0) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(x / y, INT32_MIN, INT32_MAX));
}

int32_t get(const PfxSettings* s, PfxField f) {
    return pfx_field_get(s, f);
}

// The level slide with g for a side whose switch is off.
void level_values(const PfxMorph& m, PfxField sw, PfxField level, int32_t g, int32_t t, int32_t T) {
    const int32_t ca = get(m.a, sw), cb = get(m.b, sw);
    // With g 64, an effect off in the snapshot and at level 100 in the target starts from 64 and
    // is at 82 halfway.
    const int32_t a = ca ? get(m.a, level) : g, b = cb ? get(m.b, level) : g;
    pfx_field_set(m.out, level, pfx_morph_lerp(a, b, t, T));
    pfx_field_set(m.out, sw, ca ? ca : cb);
}

// The typed rule at tick t of T (the whole morph, or COUNTOUR's second half).
void typed(const PfxMorph& m, PfxField sw, PfxField level, PfxField variant, int32_t g, int32_t t,
           int32_t T) {
    const int32_t ca = get(m.a, sw), cb = get(m.b, sw);
    const int32_t a = get(m.a, level), b = get(m.b, level);
    const int32_t va = get(m.a, variant), vb = get(m.b, variant);
    // A dip is needed only if two visible variants must be exchanged. Otherwise the level slides
    // directly, and the variant is the target's from the start if the target is on with a level
    // other than 0, else the snapshot's to the end.
    if (!ca || !cb || va == vb || a == 0 || b == 0) {
        level_values(m, sw, level, g, t, T);
        const int32_t b_level = cb ? b : g;
        pfx_field_set(m.out, variant, b_level != 0 && cb ? vb : va);
        return;
    }
    // The variant changes just when the level stands at g, which hides the jump. From 100 to 60
    // with g 0 and T 100, the level is 50 at t = 25, 0 at 50 and 30 at 75.
    const int32_t h = T / 2;
    if (t < h) {
        pfx_field_set(m.out, level, a + quotient((int64_t{g} - a) * t, h));
        pfx_field_set(m.out, variant, va);
    } else {
        pfx_field_set(m.out, level, g + quotient((int64_t{b} - g) * (t - h), h));
        pfx_field_set(m.out, variant, vb);
    }
    pfx_field_set(m.out, sw, ca);
}

} // namespace

int32_t pfx_morph_lerp(int32_t a, int32_t b, int32_t t, int32_t T) {
    // The difference is taken in 64 bits because two 32-bit values can lie further apart than 32
    // bits hold. From 20 to 80 at t = 25 of 100 gives 35.
    return static_cast<int32_t>(
        std::clamp<int64_t>(a + int64_t{quotient((int64_t{b} - a) * t, T)}, INT32_MIN, INT32_MAX));
}

int32_t pfx_morph_dip(int32_t a, int32_t b, int32_t t, int32_t T) {
    const int32_t h = T / 2;
    if (t < h) return a - quotient(int64_t{a} * t, h);
    return quotient(int64_t{b} * (t - h), h);
}

uint8_t pfx_morph_fade_dir(int32_t ca, int32_t cb) {
    // Compares on with off, not the values: a switch going from 1 to 2 counts as unchanged.
    if ((ca != 0) == (cb != 0)) return 0;
    return ca ? 1 : 2;
}

void pfx_morph_level(const PfxMorph& m, PfxField sw, PfxField level, int32_t g) {
    level_values(m, sw, level, g, m.t, m.T);
}

void pfx_morph_level_mid(const PfxMorph& m, PfxField sw, PfxField level) {
    // Unlike pfx_morph_level, no neutral value stands in: the stored level of a switched-off side
    // takes part in the slide.
    pfx_field_set(m.out, level, pfx_morph_lerp(get(m.a, level), get(m.b, level), m.t, m.T));
    pfx_field_set(m.out, sw, m.first_half() ? get(m.a, sw) : get(m.b, sw));
}

void pfx_morph_level_dir(const PfxMorph& m, PfxField sw, PfxField level, PfxField fade) {
    const int32_t ca = get(m.a, sw), cb = get(m.b, sw);
    pfx_field_set(m.out, level, pfx_morph_lerp(get(m.a, level), get(m.b, level), m.t, m.T));
    pfx_field_set(m.out, sw, ca ? ca : cb);
    pfx_field_set(m.out, fade, pfx_morph_fade_dir(ca, cb));
}

void pfx_morph_switch_mid(const PfxMorph& m, PfxField sw, PfxField value) {
    const PfxSettings* side = m.first_half() ? m.a : m.b;
    pfx_field_set(m.out, sw, get(side, sw));
    pfx_field_set(m.out, value, get(side, value));
}

void pfx_morph_switch_byte(const PfxMorph& m, PfxField value) {
    pfx_field_set(m.out, value, get(m.first_half() ? m.a : m.b, value));
}

void pfx_morph_switch_onoff(const PfxMorph& m, PfxField sw, PfxField value, PfxField fade) {
    const int32_t ca = get(m.a, sw), cb = get(m.b, sw);
    const uint8_t dir = pfx_morph_fade_dir(ca, cb);
    if (dir == 0) {
        pfx_morph_switch_mid(m, sw, value);
    } else {
        // The value comes from the side that is on for the whole morph, so the effect does not
        // change its type while it fades.
        const PfxSettings* side = dir == 1 ? m.a : m.b;
        pfx_field_set(m.out, sw, get(side, sw));
        pfx_field_set(m.out, value, get(side, value));
    }
    pfx_field_set(m.out, fade, dir);
}

void pfx_morph_onoff_dir(const PfxMorph& m, PfxField sw, PfxField fade) {
    const int32_t ca = get(m.a, sw), cb = get(m.b, sw);
    const uint8_t dir = pfx_morph_fade_dir(ca, cb);
    pfx_field_set(m.out, sw, dir == 2 ? cb : ca);
    pfx_field_set(m.out, fade, dir);
}

void pfx_morph_typed(const PfxMorph& m, PfxField sw, PfxField level, PfxField variant, int32_t g) {
    typed(m, sw, level, variant, g, m.t, m.T);
}

void pfx_morph_countour(const PfxMorph& m, int32_t g) {
    const PfxField sw = PFX_FIELD(countour), level = PFX_FIELD(countour_step),
                   variant = PFX_FIELD(countour_type);
    // The second half as a morph of its own; the snapshot's values hold through the first.
    const int32_t span = m.T / 2, t = std::clamp(m.t - m.T / 2, 0, span), quarter = span / 2;
    const int32_t ca = get(m.a, sw), cb = get(m.b, sw);
    if (!ca && cb) {
        // Switched on: off at the neutral level until the last quarter, then rising to the target's.
        const bool rising = t >= quarter;
        pfx_field_set(m.out, sw, rising ? cb : ca);
        pfx_field_set(m.out, level,
                      rising ? g + quotient((int64_t{get(m.b, level)} - g) * (t - quarter), span - quarter)
                             : g);
        pfx_field_set(m.out, variant, get(rising ? m.b : m.a, variant));
    } else if (ca && !cb) {
        // Switched off: falling to the neutral level over the third quarter, then off.
        const bool falling = t < quarter;
        const int32_t a = get(m.a, level);
        pfx_field_set(m.out, sw, falling ? ca : cb);
        pfx_field_set(m.out, level, falling ? a + quotient((int64_t{g} - a) * t, quarter) : g);
        pfx_field_set(m.out, variant, get(falling ? m.a : m.b, variant));
    } else {
        typed(m, sw, level, variant, g, t, span);
    }
}

} // namespace tv
