// The posteffects' dispatch: the engine drives the channels' posteffects like one more module, with
// the channel's settings record in the call record's layer_state and the channel in layer. Every
// command answers the working copy PFX_EDIT as the state, its size, and the working copy's
// screenshot byte as the posteffects status.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

// The module commands the posteffects answer; 7, 8 and those above 10 do nothing.
enum PfxCommand : uint8_t {
    PFXCMD_INIT = MODCMD_INIT,
    PFXCMD_RESET = MODCMD_RESET,
    PFXCMD_TICK = MODCMD_TICK,
    PFXCMD_INPUT = MODCMD_INPUT,
    PFXCMD_RENDER = MODCMD_RENDER,
    PFXCMD_SAVE = MODCMD_SAVE,
    PFXCMD_PARSE = MODCMD_PARSE,
    PFXCMD_RELEASE = MODCMD_RELEASE,
    PFXCMD_SWAP01 = MODCMD_SWAP_AB,
};

void pfx_dispatch(uint8_t command, ModuleCall* call);

// Builds what the effects need, once at start-up, yielding between the expensive stages.
void pfx_init();
// The defaults into the working copy; for a channel 0..3 also its runtime record is cleared and its
// offset map, feedback frame and merge frame are emptied.
void pfx_reset(int32_t channel);
// Releases the triangulation and frees the posteffects' buffers; the generator switch goes off.
void pfx_release();
// Frees every buffer, map and table the initialisation allocated.
void pfx_release_buffers();
// The tick of the call record's channel with its elapsed 20-ms ticks: the combo morph, or else the SHIFT
// scroll and the autochange; then the generators step.
void pfx_tick(ModuleCall* call);

} // namespace tv
