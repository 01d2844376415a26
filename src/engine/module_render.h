// Rendering a channel: the row's module draws into the slot's frame, the channel's posteffects run over
// it, then the module gets the after-posteffects command. Runs on the thread that renders the channel.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Renders a channel with its posteffects; a null slot means MIX_FRAME. A channel outside 0..3 only
// clears the frame.
void module_render_layer(int32_t channel, FrameSlot* slot);
// The module's render command only: no posteffects, no after-posteffects command.
void module_render_plain(int32_t channel, FrameSlot* slot);

} // namespace tv
