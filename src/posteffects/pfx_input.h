// Live control of one channel's posteffects: keyboard shortcuts switch effects and step their types,
// the pointer steers ZOOM2X, controller knobs turn levels, and the outline controller sets the
// COUNTOUR step. Every change goes into the channel's settings record of the call.
#pragma once

#include "base/module_call.h"

namespace tv {

// Posteffects command 3: the input event in the call's arg field for the channel in its layer field.
void pfx_input(ModuleCall* call);

} // namespace tv
