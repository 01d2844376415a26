// -krond-: a container of small title effects, the plugs 0..22, that forwards the module commands to
// the plug selected on the row. Plug 1 is lava (a picture cut into 16-pixel columns that slide, a
// trace over them and a text built up of boxes), plug 7 china (a tall text picture in 32-pixel
// columns scrolling up and down, orange traces and a logo flickering in after a key); the other
// numbers do nothing. The row's state is its plug number; each plug's state is module-wide, under a
// lock of the plug's own. The container ticks in whole 20-ms steps.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t KROND_PLUGS = 23;
constexpr int32_t KROND_PLUG_LAVA = 1;
constexpr int32_t KROND_PLUG_CHINA = 7;
constexpr int32_t KROND_COLUMNS = 80;
constexpr int32_t KROND_CELL_ROWS = 45;

struct KrondState {
    int32_t plug; // -1 none
};

struct LavaState {
    int32_t offset[KROND_COLUMNS]; // each 16-pixel column's row into the lava picture (read mod 720)
    uint8_t scatter;               // pending scatter request, 0 none
    uint8_t slide;                 // per-tick slide divisor, 0 off
    uint8_t text;                  // 1: the text builds up
    uint8_t last_scatter;
    uint8_t boxes[KROND_CELL_ROWS][KROND_COLUMNS]; // box level of each 16 x 16 cell, 0..2
};

struct ChinaColumn {
    float y, v;
};

struct ChinaState {
    ChinaColumn down[KROND_COLUMNS];
    ChinaColumn up[KROND_COLUMNS];
    uint8_t shows[KROND_COLUMNS]; // 0: the first text picture, 1: the second
    uint8_t drop, flip;           // pending keys Q and W
    uint8_t speed_down, speed_up; // 1..3
    uint8_t phase;                // tick counter 0..3
    uint8_t glitch;               // logo flicker, counting down from 200
    uint8_t glitch_shows;
};

extern LavaState KROND_LAVA;
extern ChinaState KROND_CHINA;
// "krond\lava\": lava, text (the 80 x 45 cell mask), box, box_; "krond\china\": text1_, text2_, morvax.
extern Picture LAVA_BACKDROP, LAVA_TEXT, LAVA_BOX, LAVA_BOX_HALF;
extern Picture CHINA_TEXT1, CHINA_TEXT2, CHINA_LOGO;

void krond_dispatch(uint8_t command, ModuleCall* call);

// The plugs: the same commands as a module, the row's frame and input in the call record.
void krond_lava_dispatch(uint8_t command, ModuleCall* call);
void krond_china_dispatch(uint8_t command, ModuleCall* call);

} // namespace tv
