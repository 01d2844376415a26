// Effects that keep pictures from one point of the chain, or from one frame, for use at another:
// SCREENSHOT, MERGE IN, MERGE OUT, MERGE SWAP, FEEDBACK IN, FEEDBACK OUT, GAPPER, DIFFERENCE and
// FADER SNAP. They use the channel's kept frames (screenshot, merge, feedback and the gapper pair).
#pragma once

#include <cstdint>

#include "base/frames.h"
#include "base/module_call.h"

namespace tv {

void pfx_fx_screenshot(ModuleCall* call);
void pfx_fx_merge_in(ModuleCall* call);
void pfx_fx_merge_out(ModuleCall* call);
void pfx_fx_merge_swap(ModuleCall* call);
void pfx_fx_feedback_in(ModuleCall* call);
void pfx_fx_feedback_out(ModuleCall* call);
void pfx_fx_gapper(ModuleCall* call);
void pfx_fx_difference(ModuleCall* call);
void pfx_fx_fader_snap(ModuleCall* call);

// The blend modes of MERGE OUT and FEEDBACK OUT, by their number (0 "cross" .. 9 "lumacutinv"): frame
// a blended towards frame b at level v (0..255) for the channel. "offset" builds its result in the
// channel's scratch frame and leaves a as it was; it returns true then, and the caller takes the scratch.
bool pfx_blend_mode(int32_t mode, int32_t channel, uint32_t* a, const uint32_t* b, int32_t v);

} // namespace tv
