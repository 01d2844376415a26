// Stand-ins for the parts of the posteffects that are not built yet. Each does nothing visible and
// logs once, per stage, that the stage is not built yet: no input changes a setting, no combo is loaded,
// no morph or autochange runs.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

// Key and controller changes of single settings.
void pfx_input(ModuleCall* call);
// One tick of the combo morph running on the call's channel; true when the morph ended in this tick
// (the tick then ends before the generators).
bool pfx_morph_tick(ModuleCall* call);
// One tick of the call's channel's autochange.
void pfx_autochange_tick(ModuleCall* call);

// The combo slots: all cleared, and loaded from the combo files.
void combo_clear_all();
void combo_load_all();
// One combo command line (the call's line) for the posteffects of the call's row.
void combo_command(ModuleCall* call);
// The number of stored combos, and the slot of the n-th of them (counted from 1), or -1.
int32_t combo_stored_count();
int32_t combo_stored_slot(int32_t n);

} // namespace tv
