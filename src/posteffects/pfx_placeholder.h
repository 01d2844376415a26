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

} // namespace tv
