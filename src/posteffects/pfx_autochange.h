// Autochange: a channel steps by itself through the combos marked for it, one every autochange_time
// seconds, upward, downward, back and forth or at random, in the posteffects tick while no morph runs.
#pragma once

#include "base/module_call.h"

namespace tv {

// The autochange's part of the tick of the call's channel (elapsed 20-ms ticks in its time field).
void pfx_autochange_tick(ModuleCall* call);

} // namespace tv
