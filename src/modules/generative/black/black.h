// black: fills its channel with one colour, black unless a row's levels say otherwise. Parameter
// lines, keys and knobs set the levels of the module's template, which a row takes when the module is
// attached to it; attaching first resets the template to black.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "modules/colour_levels.h"

namespace tv {

extern ColourLevels BLACK_TEMPLATE;

void black_dispatch(uint8_t command, ModuleCall* call);

} // namespace tv
