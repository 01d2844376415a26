// tembrik: one picture that keeps flowing into itself. A feedback buffer, scaled down a little and
// centred on a black canvas, is blended back into itself once per whole zoom step; every 128 zoom
// units the buffer starts again from the loaded picture, which init fits to the frame.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

struct TembrikState {
    float zoom; // 0 <= zoom < 128, growing with time
};

// The module-wide buffers, all of the frame size, shared by every row.
struct TembrikBuffers {
    Picture base;     // the picture as loaded and fitted; never changed
    Picture feedback; // the buffer that is shown and blended into itself
    Picture scaled;   // the feedback scaled down; its size fields follow each step
    Picture canvas;   // black margins around the scaled buffer
    int32_t last_step;
};
extern TembrikBuffers TEMBRIK;

void tembrik_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over st, the module's state template.
void tembrik_panel(ModuleCall* call, TembrikState* st);

// The scaled buffer's size at a whole zoom step (0..127) for a frame of width x height.
void tembrik_step_size(int32_t step, int32_t width, int32_t height, int32_t* w, int32_t* h);

} // namespace tv
