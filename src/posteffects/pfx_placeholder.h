// Stand-ins for the posteffects until they are built: the dispatch answers an empty working copy and
// changes no picture; the combo loading loads nothing. Each logs once that it is not built yet.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

void pfx_dispatch(uint8_t command, ModuleCall* call);
void combo_load_all();

} // namespace tv
