// Putting a combo on a channel, at once or by a morph over the channel's morph length, and the morph's
// step in the posteffects tick. During a morph every parameter moves from the channel's settings at the
// start (the snapshot) towards the combo's by its own blend rule; the SHIFT scroll and the autochange
// wait until it ends with an exact copy of the combo.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

// The combo in the slot (0..450) onto the channel: copied at once, or, with the channel's
// autochange_fade on, by a morph starting now from the channel's current settings.
void combo_select(int32_t channel, int32_t slot);
// The morph's part of the tick of the call's channel (elapsed 20-ms ticks in its time field): true when
// the morph ended in this tick, which then ends before the generators step.
bool pfx_morph_tick(ModuleCall* call);
// One interpolation step of the channel's running morph into its settings.
void pfx_morph_step(int32_t channel);
// The morph length in units of 10 ticks (200 ms); a length below 1 is taken as 1.
void pfx_morph_length_set(int32_t channel, int32_t length);
// The ticks of the channel's morph: its length (at least 1) x 10.
int32_t pfx_morph_ticks(int32_t channel);

} // namespace tv
