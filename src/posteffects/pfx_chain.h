// The channel chain: once per frame a channel's picture passes through the effects of the table whose
// checks are true, in the order of their boxes in the pipeline editor.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "posteffects/pfx_settings.h"

namespace tv {

// Runs the chain of the call's settings (layer_state) over the call's frame slot, with the buffers of
// the call's channel (layer). With allfx off nothing runs unless the call comes for a further chain
// (next_layer set). A screenshot request first keeps the incoming picture. With plusfx set, the call's
// next_layer names channel plusfx_pos, whose chain the channel render then runs over the same picture.
void pfx_render(ModuleCall* call);

// -1, 0 or 1 as effect a's box lies above, level with or below effect b's.
int32_t pfx_order_compare(const PfxSettings* s, int32_t a, int32_t b);
// Sorts the record's order by the boxes' heights; effects at the same height keep their order.
void pfx_order_sort(PfxSettings* s);

} // namespace tv
