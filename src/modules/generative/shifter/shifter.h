// shifter: a feedback loop over whatever its channel frame already holds. Each frame it can fade the
// picture through the blend table, scroll it with wrap-around, displace it through a twirl map, shift
// it by a per-pixel offset picture and run a fire filter over it.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

struct ShifterState {
    float pos_x, pos_y;   // scroll position, kept inside the frame
    int32_t pad_x, pad_y; // extra scroll offset (-64..64)
    int32_t pad_damp;     // 0..64: the offset is scaled by (64 - pad_damp) / 64
    float step_x, step_y; // scroll step per tick
    int32_t pulse_x, pulse_y;
    int32_t fade_speed, fade_satur; // their sum is the fade's blend-table row
    int32_t drag_x, drag_y;
    uint8_t wrap, hold, mode, clear_once, clear_count, clear_left;
    uint8_t twirl, twirl_hold, shift, fire;
};

extern ShifterState SHIFTER_TEMPLATE;

// The pictures (8-bit) and the twirl map built from them at initialisation: one source index per frame
// pixel.
extern Picture SHIFTER_TWIRL_X, SHIFTER_TWIRL_Y, SHIFTER_SHIFT;
extern int32_t* SHIFTER_TWIRL_MAP;

void shifter_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over the template state into the call record; the release frees its preview.
void shifter_panel(ShifterState* st, ModuleCall* call);
void shifter_panel_release();

// Loads the pictures and builds the twirl map for the frame size; the release frees them again and
// lets go of the drag latch.
void shifter_init();
void shifter_release();
void shifter_drag_release();
void shifter_tick(ShifterState* st);
void shifter_input(ModuleCall* call, ShifterState* st);
// One frame on the row's channel frame; the row's spare frame takes the moved pictures, exchanged in.
void shifter_render(FrameSlot* slot, int32_t row, ShifterState* st);
// The fire filter in place: every colour byte from the four pixels below it, a quarter each.
void shifter_fire(uint32_t* frame);

} // namespace tv
