// render: the show's own recent pictures fed back into a channel. While a row runs the module the
// mixer keeps its last eight finished frames (the composed mix or the output picture, by the store
// point); the row's frame shows the one so many frames back.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

struct RenderState {
    int32_t skip_next;  // the next render leaves the frame as it is
    int32_t render_pos; // frames back from the newest stored frame, 0..7
    uint8_t clear;      // clear the frame at the next render
};

void render_dispatch(uint8_t command, ModuleCall* call);
// Command 11: the panel, the edited row's preview.
void render_panel(ModuleCall* call);

} // namespace tv
