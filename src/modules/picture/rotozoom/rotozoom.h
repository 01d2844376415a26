// rotozoom: two pictures of the module's picture table, each repeated endlessly across the plane,
// turned (fixed, spinning and swinging) and zoomed (fixed and swinging), blended by an alpha that
// can swing too, through the ten blend kernels the picture pairs share.
//
// The table holds the pictures of rotozoom\list.txt (registered under "rotozoom"; grey pictures are
// made 32-bit at load) and, after every module is loaded, the other modules' 32-bit pictures, 128
// at most.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "modules/picture/pic_table.h"

namespace tv {

constexpr int32_t ROTOZOOM_MAX_PICTURES = 128;

// The turn and zoom of one picture (keys "ans1", "ans2" and so on).
struct RotozoomPicture {
    int32_t p;    // table index
    int32_t x, y; // offsets handed to the tiler
    int32_t adir; // reverse the turn (a byte)
    int32_t ans;  // fixed angle, 256 a turn
    int32_t anp;  // period of a full spin, ms, 0 none
    int32_t ant;  // period of the angle swing, ms
    int32_t ana;  // amplitude of the angle swing, radians x 128
    int32_t zms;  // zoom, 128 = 1
    int32_t zmt;  // period of the zoom swing, ms
    int32_t zma;  // amplitude of the zoom swing, 256 = 1
};

struct RotozoomState {
    int32_t blend;  // blend kernel 0..9
    int32_t alfa;   // alpha of picture 1 over picture 2
    int32_t alfa_t; // alpha swing period, ms
    int32_t alfa_a; // alpha swing amplitude
    RotozoomPicture p[2];
};

void rotozoom_dispatch(uint8_t command, ModuleCall* call);
// Command 11: the panel over the state template.
void rotozoom_panel(ModuleCall* call, RotozoomState* st);

// The angle (radians) and zoom of one picture at the show time t.
void rotozoom_turn(const RotozoomPicture& p, int32_t t, double* angle, double* zoom);

namespace rotozoom {
extern PicTable table;
} // namespace rotozoom

} // namespace tv
