// The blend rules of the combo morph: how one parameter moves from the snapshot's value (a) to the
// target combo's (b) at tick t of a morph of T ticks. Levels slide, switches and variants flip at the
// middle (t >= T/2), effects that appear or disappear fade in or out. All divisions are integer
// divisions; the intermediate products are 64-bit.
#pragma once

#include <cstdint>

#include "posteffects/pfx_keywords.h"
#include "posteffects/pfx_settings.h"

namespace tv {

// One step: the snapshot, the target and the record written, at tick t of T (T > 0).
struct PfxMorph {
    const PfxSettings* a;
    const PfxSettings* b;
    PfxSettings* out;
    int32_t t;
    int32_t T;
    bool first_half() const { return t < T / 2; }
};

// a + (b - a) x t / T.
int32_t pfx_morph_lerp(int32_t a, int32_t b, int32_t t, int32_t T);
// Down from a to 0 over the first half, then up from 0 to b.
int32_t pfx_morph_dip(int32_t a, int32_t b, int32_t t, int32_t T);
// The fade direction of an effect whose switch goes from ca to cb: 0 unchanged, 1 out, 2 in.
uint8_t pfx_morph_fade_dir(int32_t ca, int32_t cb);

// A level with neutral value g standing in for a switched-off side; the switch stays on while either is.
void pfx_morph_level(const PfxMorph& m, PfxField sw, PfxField level, int32_t g);
// The level slides, the switch flips at the middle.
void pfx_morph_level_mid(const PfxMorph& m, PfxField sw, PfxField level);
// The level slides, the switch stays on while either is, and the fade direction tells which side is on.
void pfx_morph_level_dir(const PfxMorph& m, PfxField sw, PfxField level, PfxField fade);
// Switch and value flip together at the middle.
void pfx_morph_switch_mid(const PfxMorph& m, PfxField sw, PfxField value);
// The value flips at the middle.
void pfx_morph_switch_byte(const PfxMorph& m, PfxField value);
// As switch_mid when both switches agree; else the side that is on holds, with its fade direction.
void pfx_morph_switch_onoff(const PfxMorph& m, PfxField sw, PfxField value, PfxField fade);
// A switch that stays on while either side is, with its fade direction.
void pfx_morph_onoff_dir(const PfxMorph& m, PfxField sw, PfxField fade);
// An effect with a level and a variant (a byte or an int): the level rule while the variant need not
// change; when both sides are on with levels and different variants, the level dips to g with the
// snapshot's variant and rises from g with the target's.
void pfx_morph_typed(const PfxMorph& m, PfxField sw, PfxField level, PfxField variant, int32_t g);
// COUNTOUR: the typed rule over the second half only, staggered when the effect appears or disappears.
void pfx_morph_countour(const PfxMorph& m, int32_t g);

} // namespace tv
