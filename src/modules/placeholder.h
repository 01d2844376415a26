// The dispatch of a module that is not built yet: it answers every command with an empty state and
// fails initialisation, so the host never counts it as loaded.
#pragma once

#include <cstdint>

#include "modules/module_table.h"

namespace tv {

void module_placeholder_dispatch(uint8_t command, ModuleCall* call);

} // namespace tv
