// Effects that move pixels around the frame: ROTATE 90, FLIP, MIRROR, MIRROR SMOOTH, ZOOM2X, ZOOM,
// SHIFT, STRETCH and TILE. Each takes the channel chain's call record.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "posteffects/pfx_settings.h"

namespace tv {

void pfx_fx_rotate_90(ModuleCall* call);
void pfx_fx_flip(ModuleCall* call);
void pfx_fx_mirror(ModuleCall* call);
void pfx_fx_mirror_smooth(ModuleCall* call);
void pfx_fx_zoom2x(ModuleCall* call);
void pfx_fx_zoom(ModuleCall* call);
void pfx_fx_shift(ModuleCall* call);
void pfx_fx_stretch(ModuleCall* call);
void pfx_fx_tile(ModuleCall* call);

// The SHIFT scroll of one tick of ticks 20-ms steps: the position moves by the speeds slowed by
// shift_delay and is brought once back into the frame.
void pfx_shift_scroll(PfxSettings* s, int32_t ticks);

} // namespace tv
