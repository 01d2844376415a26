// Stand-ins for the posteffects until they are built: the dispatch answers an empty working copy and
// changes no picture; the combo loading loads nothing and a combo command does nothing. Each logs
// once that it is not built yet.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

void pfx_dispatch(uint8_t command, ModuleCall* call);
void combo_load_all();
// One combo command line (the call's line) for the posteffects of the call's row.
void combo_command(ModuleCall* call);
// The number of stored combos, and the slot of the n-th of them (counted from 1), or -1.
int32_t combo_stored_count();
int32_t combo_stored_slot(int32_t n);

} // namespace tv
