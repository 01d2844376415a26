// What the mixer asks of the layers above it: the rows' modules and the channels' posteffects, which
// it ticks and renders, and the key routing. The engine installs these at start-up; until then each
// does nothing.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

struct MixerHooks {
    // The compose's tick: every row's module, the tools, the overcontrol module and the channels'
    // posteffects, with the frame's elapsed milliseconds and its whole 20-ms steps.
    void (*tick)(int32_t elapsed, int32_t t20);
    // The first channel row whose module asks for the exclusive view, or -1.
    int32_t (*exclusive_row)();
    // Renders a channel into the slot's frame (null: MIX_FRAME); with plain only the module's render,
    // without posteffects and the after-posteffects command.
    void (*render_channel)(int32_t channel, FrameSlot* slot, uint8_t plain);
    // Channel 3's posteffects over the slot's frame (over the mix, when master_with_fx is off).
    void (*master_pfx)(FrameSlot* slot);
    // Routes the current input event to the current row's module and posteffects.
    void (*keys_route)();
    // Starts the logo module again from its first state (the logo show was switched on).
    void (*logo_restart)();
    // Runs part(index, parts, context) for index 0 .. parts - 1, on the engine thread and the idle
    // render workers at once; returns when all have run.
    void (*split_rows)(void (*part)(int32_t index, int32_t parts, void* context), void* context);
    // Ticks the logo module by the frame's whole 20-ms steps and renders it into MIX_FRAME.
    void (*logo_frame)(int32_t t20);
};
extern MixerHooks MIXER_HOOKS;

// What the mixer asks of the posteffects, which install these at start-up; until then each does
// nothing.
struct MixerPfxHooks {
    // Copies a channel's posteffect settings onto another channel.
    void (*copy_settings)(int32_t from, int32_t to);
    // Asks the posteffects panel to show the channels' settings again.
    void (*panel_refresh)();
};
extern MixerPfxHooks MIXER_PFX_HOOKS;

// Back to the hooks that do nothing.
void mixer_hooks_clear();

// The posteffects' part of copying a channel: its settings record onto the other channel's.
void mixer_pfx_copy_settings(int32_t from, int32_t to);
void mixer_pfx_panel_refresh();

} // namespace tv
